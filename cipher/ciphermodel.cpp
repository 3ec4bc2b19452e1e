#include "ciphermodel.h"

#include "randomsource.h"
#include "textplatform.h"
#include "utf16.h"

#include <cmath>

namespace {

// A code, or a pair, is two digits: a row and a column, each from 1.
int RowDigit(int twoDigits)
{
    return twoDigits / 10;
}

int ColumnDigit(int twoDigits)
{
    return twoDigits % 10;
}

// Pair k is digits 2k and 2k + 1 (from 0) of the digit string.
int PairStart(int k)
{
    return 2 * k;
}

// Plain decimal, no sign, blanks or leading zeros: the form of every number in the lists.
std::u16string DecimalText(int value)
{
    std::u16string text;
    do {
        text.insert(text.begin(), char16_t(u'0' + value % 10));
        value /= 10;
    } while (value > 0);
    return text;
}

int DecimalValue(std::u16string_view digits)
{
    int value = 0;
    for (const char16_t digit : digits)
        value = value * 10 + (digit - u'0');
    return value;
}

// Told of every change when no view listens.
struct Nobody final : CipherModelListener
{ };
Nobody g_nobody;

} // namespace

CipherModel::CipherModel(RandomSource &random, const TextPlatform &text)
    : m_random(random), m_text(text), m_listener(&g_nobody)
{ }

void CipherModel::SetListener(CipherModelListener *listener)
{
    m_listener = listener ? listener : &g_nobody;
}

void CipherModel::SetText2(int index, std::u16string text)
{
    std::u16string &held = m_text2.at(std::size_t(index));
    if (held == text)
        return;
    held = std::move(text);
    m_listener->Text2Changed(index);
}

void CipherModel::SetInputText(std::u16string text)
{
    SetText2(InputText, std::move(text));
}

void CipherModel::SelectStep(int row)
{
    // The lists always hold the same number of rows, so either all four take the row or none.
    bool changed = false;
    for (StepList &list : m_list1)
        changed = list.SetSelectedRow(row) || changed;
    if (changed)
        m_listener->SelectedStepChanged();
}

CipherModel::StepOrigin CipherModel::OriginOfStep(int step) const
{
    const int code = DecimalValue(List1(2).Entry(step));
    return { RowDigit(code), ColumnDigit(code), PairStart(step) + 1, PairStart(step) + 2 };
}

void CipherModel::SeedRandomFromClock()
{
    m_random.SeedRandomFromClock();
}

void CipherModel::LocateLetter()
{
    // No early exit: every cell is compared, and the last match wins (there is only ever one).
    for (int i = 0; i < PolybiusSquare::CellCount; ++i) {
        if (m_square.Cell(i) == m_currentLetter) {
            m_currentRow = PolybiusSquare::RowOf(i);
            m_currentColumn = PolybiusSquare::ColumnOf(i);
            m_currentCode = std::int16_t(PolybiusSquare::CodeOf(i));
        }
    }
}

void CipherModel::GenerateSquare()
{
    m_letterPool.clear();
    for (char16_t k = 0; k <= 25; ++k) {
        const std::u16string letter(1, char16_t(u'A' + k));
        if (letter != u"J")
            m_letterPool.push_back(letter);
    }

    for (int i = 0; i < PolybiusSquare::CellCount - 1; ++i) {
        const int m = int(m_letterPool.size());
        const double u = m_random.NextRandom();
        // The square depends on this exact rule: u x 100 rounded half to even (the default
        // floating-point rounding), giving 0..100, then reduced mod the letters left.
        const int r = int(std::nearbyint(u * 100.0)) % m;
        m_square.SetCell(i, m_letterPool.at(std::size_t(r)));
        m_letterPool.erase(m_letterPool.begin() + r);
    }
    m_square.SetCell(PolybiusSquare::CellCount - 1, m_letterPool.at(0));
    m_letterPool.clear();
    m_listener->SquareChanged();
}

void CipherModel::NormalizeInput()
{
    // Composed first: "é" typed as e and a combining accent is the one letter it shows, and goes
    // as a whole, as the precomposed "é" does, rather than leaving its E behind.
    const std::u16string composed = m_text.Composed(m_text2[InputText]);
    std::u16string result;
    Utf16::ForEachCharacter(composed, [this, &result](char32_t character) {
        const char32_t c = m_text.UpperCase(character);
        if (c >= U'A' && c <= U'Z')
            result += c == U'J' ? u'I' : char16_t(c);
    });
    SetText2(InputText, std::move(result));
}

void CipherModel::EncryptText()
{
    NormalizeInput();
    ClearStepLists();

    const std::u16string text = m_text2[InputText];
    const int n = int(text.size()); // only letters A-Z remain, one UTF-16 unit each

    for (int i = 0; i < n; ++i) {
        m_currentLetter = std::u16string(1, text[std::size_t(i)]);
        LocateLetter();
        StepListAt(1).Append(m_currentLetter);
        StepListAt(2).Append(DecimalText(m_currentCode));
    }

    // Row digits of all letters, then their column digits; the codes are read back from the list.
    std::u16string digits;
    for (int i = 0; i < n; ++i)
        digits += DecimalText(RowDigit(DecimalValue(StepListAt(2).Entry(i))));
    for (int i = 0; i < n; ++i)
        digits += DecimalText(ColumnDigit(DecimalValue(StepListAt(2).Entry(i))));

    std::u16string cipherText;
    for (int i = 0; i < n; ++i) {
        const int p =
                DecimalValue(std::u16string_view(digits).substr(std::size_t(PairStart(i)), 2));
        m_currentColumn = ColumnDigit(p);
        m_currentRow = RowDigit(p);
        m_currentLetter = m_square.Cell(PolybiusSquare::CellAt(m_currentRow, m_currentColumn));
        StepListAt(3).Append(DecimalText(p));
        cipherText += m_currentLetter;
        StepListAt(4).Append(m_currentLetter);
    }

    AnnounceStepLists();
    SetText2(OutputText, std::move(cipherText));
}

void CipherModel::ClearAll()
{
    SetText2(InputText, {});
    SetText2(OutputText, {});
    ClearStepLists();
    AnnounceStepLists();
    GenerateSquare();
}

void CipherModel::ClearStepLists()
{
    for (StepList &list : m_list1)
        list.Clear();
}

void CipherModel::AnnounceStepLists()
{
    for (int index = FirstStepList; index <= LastStepList; ++index)
        m_listener->List1Changed(index);
}
