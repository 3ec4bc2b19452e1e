// A model over the scripted random source and the fixed text handling, as the rules' tests use it.
#pragma once

#include "ciphermodel.h"
#include "fixedtextplatform.h"
#include "scriptedrandomsource.h"

#include <string>

struct CoreModel
{
    explicit CoreModel(std::vector<double> values = { 0.0 }) : random(std::move(values)) { }

    ScriptedRandomSource random;
    FixedTextPlatform text;
    CipherModel model { random, text };

    std::u16string Letters() const
    {
        std::u16string letters;
        for (int row = 0; row < PolybiusSquare::Side; ++row)
            letters += model.Square().RowText(row);
        return letters;
    }
};

// A model whose first square is the one of the worked example.
struct ExampleModel : CoreModel
{
    ExampleModel() : CoreModel(ScriptedRandomSource::ValuesForSquare(ExampleSquare))
    {
        model.GenerateSquare();
    }

    std::u16string Encrypt(const std::u16string &input)
    {
        model.SetInputText(input);
        model.EncryptText();
        return model.Text2(CipherModel::OutputText);
    }
};
