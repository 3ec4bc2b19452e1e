// Drives the cipher state with arbitrary input and checks after every step that it stays sound.
// The first byte picks the text's encoding, the next 48 bytes the generator's values, the rest
// is the text; the ciphertext is decrypted again as an independent check of the encryption.
#include "ciphermodel.h"
#include "randomsource.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

#define CHECK(condition)                                                                           \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "invariant broken: %s (line %d)\n", #condition, __LINE__);        \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

class BytesRandomSource final : public RandomSource
{
public:
    explicit BytesRandomSource(std::vector<double> values) : m_values(std::move(values))
    {
        if (m_values.empty())
            m_values.push_back(0.0);
    }
    double NextRandom() override { return m_values[m_next++ % m_values.size()]; }
    void SeedRandomFromClock() override { }

private:
    std::vector<double> m_values;
    std::size_t m_next = 0;
};

bool IsSquareLetter(QChar c)
{
    return c >= u'A' && c <= u'Z' && c != u'J';
}

void CheckSquare(const CipherModel &model)
{
    bool seen[26] = {};
    for (int i = 0; i < PolybiusSquare::CellCount; ++i) {
        const QString &cell = model.Square().Cell(i);
        CHECK(cell.size() == 1 && IsSquareLetter(cell[0]));
        CHECK(!seen[cell[0].unicode() - u'A']);
        seen[cell[0].unicode() - u'A'] = true;
    }
    CHECK(model.LetterPool().isEmpty());
}

void CheckNormalised(const QString &text, qsizetype inputCharacters)
{
    for (const QChar c : text)
        CHECK(IsSquareLetter(c));
    CHECK(text.size() <= inputCharacters);
}

// Bifid decryption: the codes of the cipher letters, written one after the other, are the row
// digits of the text followed by its column digits.
QString Decrypt(const CipherModel &model, const QString &cipherText)
{
    QString digits;
    for (const QChar c : cipherText) {
        for (int i = 0; i < PolybiusSquare::CellCount; ++i) {
            if (model.Square().Cell(i) == c)
                digits += QString::number(PolybiusSquare::CodeOf(i));
        }
    }
    const qsizetype n = cipherText.size();
    QString text;
    for (qsizetype i = 0; i < n; ++i) {
        const int row = digits[i].digitValue();
        const int column = digits[n + i].digitValue();
        text += model.Square().Cell(PolybiusSquare::CellAt(row, column));
    }
    return text;
}

void CheckSteps(const CipherModel &model)
{
    const QString &text = model.Text2(CipherModel::InputText);
    const QString &cipherText = model.Text2(CipherModel::OutputText);
    const int n = int(text.size());
    for (int index = CipherModel::FirstStepList; index <= CipherModel::LastStepList; ++index)
        CHECK(model.List1(index).Count() == n);
    CHECK(cipherText.size() == n);
    CHECK(model.List1(1).Entries().join(QString()) == text);
    CHECK(model.List1(4).Entries().join(QString()) == cipherText);
    for (int row = 0; row < n; ++row) {
        for (const int index : { 2, 3 }) {
            const QString &number = model.List1(index).Entry(row);
            CHECK(number.size() == 2 && number[0] >= u'1' && number[0] <= u'5' && number[1] >= u'1'
                  && number[1] <= u'5');
        }
    }
    CheckNormalised(cipherText, n);
    CHECK(Decrypt(model, cipherText) == text);
}

QString DecodeText(std::uint8_t mode, const std::uint8_t *data, std::size_t size)
{
    if (mode & 1) {
        std::vector<char16_t> units(size / 2);
        if (!units.empty())
            std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
        return QString::fromUtf16(units.data(), qsizetype(units.size()));
    }
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0];
    ++data;
    --size;

    std::vector<double> values;
    while (size >= 2 && values.size() < 24) {
        values.push_back(double(data[0] | (data[1] << 8)) / 65536.0);
        data += 2;
        size -= 2;
    }
    const QString input = DecodeText(mode, data, size);
    const qsizetype inputCharacters = input.toUcs4().size();

    BytesRandomSource random(values);
    CipherModel model(random);
    model.GenerateSquare();
    CheckSquare(model);

    model.SetInputText(input);
    model.NormalizeInput();
    const QString normalised = model.Text2(CipherModel::InputText);
    CheckNormalised(normalised, inputCharacters);
    model.NormalizeInput();
    CHECK(model.Text2(CipherModel::InputText) == normalised);

    model.SetInputText(input);
    model.EncryptText();
    CHECK(model.Text2(CipherModel::InputText) == normalised);
    CheckSteps(model);
    const QString cipherText = model.Text2(CipherModel::OutputText);
    const QStringList pairs = model.List1(3).Entries();

    const int row = int(mode >> 1) - 1;
    model.SelectStep(row);
    const int selected = model.SelectedStep();
    CHECK(selected == StepList::NoRow || (selected == row && row < normalised.size()));
    for (int index = CipherModel::FirstStepList; index <= CipherModel::LastStepList; ++index)
        CHECK(model.List1(index).SelectedRow() == selected);

    model.EncryptText();
    CHECK(model.Text2(CipherModel::OutputText) == cipherText);
    CHECK(model.List1(3).Entries() == pairs);
    CheckSteps(model);

    model.ClearAll();
    CheckSquare(model);
    CHECK(model.Text2(CipherModel::InputText).isEmpty());
    CHECK(model.Text2(CipherModel::OutputText).isEmpty());
    for (int index = CipherModel::FirstStepList; index <= CipherModel::LastStepList; ++index)
        CHECK(model.List1(index).Count() == 0
              && model.List1(index).SelectedRow() == StepList::NoRow);
    return 0;
}
