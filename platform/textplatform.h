// What the rules need of a platform's text handling; each platform answers with its own Unicode
// tables, and tests hand in fixed ones.
#pragma once

#include <string>
#include <string_view>

class TextPlatform
{
public:
    virtual ~TextPlatform() = default;

    // One character's capital, itself a single character (the simple case mapping): positions and
    // lengths hold, so "ß" and "ﬁ" stay as they are rather than becoming "SS" and "FI".
    virtual char32_t UpperCase(char32_t character) const = 0;
    // The text in Normalization Form C: "é" typed as e and a combining accent is then one letter.
    virtual std::u16string Composed(std::u16string_view text) const = 0;
};
