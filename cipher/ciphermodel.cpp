#include "ciphermodel.h"

#include "randomsource.h"
#include "uppercase.h"

#include <QList>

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

} // namespace

CipherModel::CipherModel(RandomSource &random, QObject *parent) : QObject(parent), m_random(random)
{ }

void CipherModel::SetText2(int index, const QString &text)
{
    if (m_text2.at(index) == text)
        return;
    m_text2.at(index) = text;
    emit text2Changed(index);
}

void CipherModel::SetInputText(const QString &text)
{
    SetText2(InputText, text);
}

void CipherModel::SelectStep(int row)
{
    // The lists always hold the same number of rows, so either all four take the row or none.
    bool changed = false;
    for (StepList &list : m_list1)
        changed = list.SetSelectedRow(row) || changed;
    if (changed)
        emit selectedStepChanged();
}

CipherModel::StepOrigin CipherModel::OriginOfStep(int step) const
{
    const int code = List1(2).Entry(step).toInt();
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
            m_currentCode = qint16(PolybiusSquare::CodeOf(i));
        }
    }
}

void CipherModel::GenerateSquare()
{
    m_letterPool.clear();
    for (char16_t k = 0; k <= 25; ++k) {
        const QString letter(QChar(char16_t(u'A' + k)));
        if (letter != u"J")
            m_letterPool.append(letter);
    }

    for (int i = 0; i < PolybiusSquare::CellCount - 1; ++i) {
        const int m = int(m_letterPool.size());
        const double u = m_random.NextRandom();
        // The square depends on this exact rule: u x 100 rounded half to even (the default
        // floating-point rounding), giving 0..100, then reduced mod the letters left.
        const int r = int(std::nearbyint(u * 100.0)) % m;
        m_square.SetCell(i, m_letterPool.at(r));
        m_letterPool.removeAt(r);
    }
    m_square.SetCell(PolybiusSquare::CellCount - 1, m_letterPool.at(0));
    m_letterPool.clear();
    emit squareChanged();
}

void CipherModel::NormalizeInput()
{
    // Composed first: "é" typed as e and a combining accent is the one letter it shows, and goes
    // as a whole, as the precomposed "é" does, rather than leaving its E behind.
    const QString upper =
            UpperCaseEachCharacter(m_text2[InputText].normalized(QString::NormalizationForm_C));
    QString result;
    for (const char32_t c : QStringView(upper).toUcs4()) {
        if (c >= U'A' && c <= U'Z')
            result += c == U'J' ? QChar(u'I') : QChar(char16_t(c));
    }
    SetText2(InputText, result);
}

void CipherModel::EncryptText()
{
    NormalizeInput();
    ClearStepLists();

    const QString text = m_text2[InputText];
    const int n = int(text.size()); // only letters A-Z remain, one UTF-16 unit each

    for (int i = 0; i < n; ++i) {
        m_currentLetter = text.at(i);
        LocateLetter();
        StepListAt(1).Append(m_currentLetter);
        StepListAt(2).Append(QString::number(m_currentCode));
    }

    // Row digits of all letters, then their column digits; the codes are read back from the list.
    QString digits;
    for (int i = 0; i < n; ++i)
        digits += QString::number(RowDigit(StepListAt(2).Entry(i).toInt()));
    for (int i = 0; i < n; ++i)
        digits += QString::number(ColumnDigit(StepListAt(2).Entry(i).toInt()));

    QString cipherText;
    for (int i = 0; i < n; ++i) {
        const int p = QStringView(digits).mid(PairStart(i), 2).toInt();
        m_currentColumn = ColumnDigit(p);
        m_currentRow = RowDigit(p);
        m_currentLetter = m_square.Cell(PolybiusSquare::CellAt(m_currentRow, m_currentColumn));
        StepListAt(3).Append(QString::number(p));
        cipherText += m_currentLetter;
        StepListAt(4).Append(m_currentLetter);
    }

    AnnounceStepLists();
    SetText2(OutputText, cipherText);
}

void CipherModel::ClearAll()
{
    SetText2(InputText, QString());
    SetText2(OutputText, QString());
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
        emit list1Changed(index);
}
