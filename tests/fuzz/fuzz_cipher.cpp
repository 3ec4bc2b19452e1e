// Drives the rules with arbitrary input and checks after every step that the state stays sound.
// The first byte picks the text's encoding, the platform and the step to pick; the next 48 bytes
// the generator's values; the rest is the text. The ciphertext is decrypted again as an
// independent check of the encryption, and the input's limit is tried on the same text.
#include "ciphermodel.h"
#include "fixedtextplatform.h"
#include "inputlimit.h"
#include "randomsource.h"
#include "utf8.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Aborting makes a broken rule a crash, which the fuzzer reports along with its input. Unlike
// assert it stays active when NDEBUG is set, and the do-while lets it stand as one statement under
// an if without braces.
#define CHECK(condition)                                                                           \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "invariant broken: %s (line %d)\n", #condition, __LINE__);        \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// Plays the values round and round. The position is never reset, so a second square would draw on
// from where the first one stopped.
class BytesRandomSource final : public RandomSource
{
public:
    explicit BytesRandomSource(std::vector<double> values) : m_values(std::move(values))
    {
        // NextRandom takes the position modulo the list's size, which must not be zero.
        if (m_values.empty())
            m_values.push_back(0.0);
    }
    double NextRandom() override { return m_values[m_next++ % m_values.size()]; }
    // Ignoring the clock leaves the input as the only source of chance, so a failing input fails
    // again when replayed.
    void SeedRandomFromClock() override { }

private:
    std::vector<double> m_values;
    std::size_t m_next = 0;
};

// A platform whose capitals are anything at all, surrogates and values past Unicode included: the
// rules must keep to A-Z whatever a platform's tables say. Only a capital's own capital is itself,
// as in every real table; without that, no normalised text could stay as it is.
class WildTextPlatform final : public TextPlatform
{
public:
    char32_t UpperCase(char32_t c) const override
    {
        // The product wraps at 32 bits and the mask keeps 21, which reaches past the last code
        // point, 0x10FFFF: the character 1 gives 0x1779B1.
        return c >= U'A' && c <= U'Z' ? c : (c * 2654435761u) & 0x1FFFFF;
    }
    std::u16string Composed(std::u16string_view text) const override
    {
        return std::u16string(text);
    }
};

bool IsSquareLetter(char16_t c)
{
    return c >= u'A' && c <= u'Z' && c != u'J';
}

// Counts a surrogate pair as one character and a lone half as one too: D83D DE00 counts 1, the
// same halves swapped count 2.
std::size_t CharacterCount(const std::u16string &text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool secondHalf = text[i] >= 0xDC00 && text[i] <= 0xDFFF && i > 0
                && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF;
        if (!secondHalf)
            ++count;
    }
    return count;
}

// 25 cells with different letters out of 25 allowed ones use up the alphabet, so no separate
// search for a missing letter is needed. The pool must have been emptied along the way.
void CheckSquare(const CipherModel &model)
{
    bool seen[26] = {};
    for (int i = 0; i < PolybiusSquare::CellCount; ++i) {
        const std::u16string &cell = model.Square().Cell(i);
        CHECK(cell.size() == 1 && IsSquareLetter(cell[0]));
        CHECK(!seen[cell[0] - u'A']);
        seen[cell[0] - u'A'] = true;
    }
    CHECK(model.LetterPool().empty());
}

void CheckNormalised(const std::u16string &text, std::size_t inputCharacters)
{
    for (const char16_t c : text)
        CHECK(IsSquareLetter(c));
    // Normalising may drop a character but must not make two letters out of one.
    CHECK(text.size() <= inputCharacters);
}

// Bifid decryption: the codes of the cipher letters, written one after the other, are the row
// digits of the text followed by its column digits.
std::u16string Decrypt(const CipherModel &model, const std::u16string &cipherText)
{
    // With the example square, GY has the codes 31 and 51, so the digits are 3 1 5 1. The first
    // half gives rows 3 1, the second columns 5 1: 35 is R, 11 is E, and the text was RE.
    std::vector<int> digits;
    for (const char16_t c : cipherText) {
        for (int i = 0; i < PolybiusSquare::CellCount; ++i) {
            if (model.Square().Cell(i) == std::u16string(1, c)) {
                digits.push_back(PolybiusSquare::CodeOf(i) / 10);
                digits.push_back(PolybiusSquare::CodeOf(i) % 10);
            }
        }
    }
    const std::size_t n = cipherText.size();
    std::u16string text;
    // Reads 2n digits, so each cipher letter must be in the square; one that is not would leave
    // the list short. CheckSteps makes sure of that before it calls this function.
    for (std::size_t i = 0; i < n; ++i)
        text += model.Square().Cell(PolybiusSquare::CellAt(digits[i], digits[n + i]));
    return text;
}

std::u16string Joined(const StepList &list)
{
    std::u16string text;
    for (const std::u16string &entry : list.Entries())
        text += entry;
    return text;
}

// Compares the four step lists with the two texts. The counts come first because the loop over the
// rows reads entries by position.
void CheckSteps(const CipherModel &model)
{
    const std::u16string &text = model.Text2(CipherModel::InputText);
    const std::u16string &cipherText = model.Text2(CipherModel::OutputText);
    const int n = int(text.size());
    for (int index = CipherModel::FirstStepList; index <= CipherModel::LastStepList; ++index)
        CHECK(model.List1(index).Count() == n);
    CHECK(cipherText.size() == text.size());
    CHECK(Joined(model.List1(1)) == text);
    CHECK(Joined(model.List1(4)) == cipherText);
    for (int row = 0; row < n; ++row) {
        for (const int index : { 2, 3 }) {
            const std::u16string &number = model.List1(index).Entry(row);
            CHECK(number.size() == 2 && number[0] >= u'1' && number[0] <= u'5' && number[1] >= u'1'
                  && number[1] <= u'5');
        }
    }
    // Has to come before Decrypt, which relies on every letter having a cell.
    CheckNormalised(cipherText, text.size());
    CHECK(Decrypt(model, cipherText) == text);
}

std::u16string DecodeText(std::uint8_t mode, const std::uint8_t *data, std::size_t size)
{
    std::u16string text;
    // Bit 0 reads the bytes as raw UTF-16 units, so lone surrogates turn up easily; an odd last
    // byte is dropped.
    if (mode & 1) {
        text.resize(size / 2);
        if (!text.empty())
            std::memcpy(text.data(), data, text.size() * sizeof(char16_t));
        return text;
    }
    // The result is ignored on purpose: whatever was decoded before a malformed byte is still a
    // usable text.
    FromUtf8(std::string_view(reinterpret_cast<const char *>(data), size), text);
    return text;
}

// The limit keeps whole characters, no more than the limit, and only ever cuts.
void CheckLimit(const std::u16string &input, std::size_t cursorSeed)
{
    std::u16string text = input;
    // Gives 0 to size + 1, so the cursor is also tried one place past the end.
    std::size_t cursor = cursorSeed % (input.size() + 2);
    FitToLimit(text, cursor, CipherModel::MaxInputLength);
    CHECK(CharacterCount(text) <= std::size_t(CipherModel::MaxInputLength));
    CHECK(cursor <= text.size());
    // Each half of a surrogate pair must still have its partner, which shows that the cut did not
    // fall inside a character.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF)
            CHECK(i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF);
        if (u >= 0xDC00 && u <= 0xDFFF)
            CHECK(i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF);
    }
    // Fitting a text that already fits must change neither the text nor the cursor.
    std::size_t again = cursor;
    std::u16string fitted = text;
    FitToLimit(fitted, again, CipherModel::MaxInputLength);
    CHECK(fitted == text && again == cursor);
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
    // Two bytes, low one first, make a value in [0, 1): 00 80 is 32768 / 65536 = 0.5. 24 values
    // are one for each draw of a square; a short input gives fewer, and they are then repeated.
    while (size >= 2 && values.size() < 24) {
        values.push_back(double(data[0] | (data[1] << 8)) / 65536.0);
        data += 2;
        size -= 2;
    }
    const std::u16string input = DecodeText(mode, data, size);
    const std::size_t inputCharacters = CharacterCount(input);
    // Dividing by a power of two loses nothing, so this gets back the exact 16-bit number as the
    // cursor's seed.
    CheckLimit(input, values.empty() ? 0 : std::size_t(values[0] * 65536.0));

    FixedTextPlatform fixedText;
    WildTextPlatform wildText;
    const TextPlatform &text = (mode & 2) ? static_cast<const TextPlatform &>(wildText) : fixedText;
    BytesRandomSource random(values);
    CipherModel model(random, text);
    // The cells are empty until a square is generated, so this comes before any encryption.
    model.GenerateSquare();
    CheckSquare(model);

    model.SetInputText(input);
    model.NormalizeInput();
    const std::u16string normalised = model.Text2(CipherModel::InputText);
    CheckNormalised(normalised, inputCharacters);
    // Normalising a normalised text must leave it alone.
    model.NormalizeInput();
    CHECK(model.Text2(CipherModel::InputText) == normalised);

    // Starts again from the raw text: encrypting has to normalise by itself and reach the same
    // result.
    model.SetInputText(input);
    model.EncryptText();
    CHECK(model.Text2(CipherModel::InputText) == normalised);
    CheckSteps(model);
    const std::u16string cipherText = model.Text2(CipherModel::OutputText);
    const std::vector<std::u16string> pairs = model.List1(3).Entries();

    // The upper six bits give -1 to 62, so no row, real rows and rows past the end are all tried.
    // As an unsigned number -1 is larger than any size, so for it only NoRow passes.
    const int row = int(mode >> 2) - 1;
    model.SelectStep(row);
    const int selected = model.SelectedStep();
    CHECK(selected == StepList::NoRow || (selected == row && std::size_t(row) < normalised.size()));
    for (int index = CipherModel::FirstStepList; index <= CipherModel::LastStepList; ++index)
        CHECK(model.List1(index).SelectedRow() == selected);

    // The input now holds the normalised text, and a row may be selected; neither may change the
    // outcome.
    model.EncryptText();
    CHECK(model.Text2(CipherModel::OutputText) == cipherText);
    CHECK(model.List1(3).Entries() == pairs);
    CheckSteps(model);

    model.ClearAll();
    // Clearing empties the texts and the lists but must keep the square.
    CheckSquare(model);
    CHECK(model.Text2(CipherModel::InputText).empty());
    CHECK(model.Text2(CipherModel::OutputText).empty());
    for (int index = CipherModel::FirstStepList; index <= CipherModel::LastStepList; ++index)
        CHECK(model.List1(index).Count() == 0
              && model.List1(index).SelectedRow() == StepList::NoRow);
    return 0;
}
