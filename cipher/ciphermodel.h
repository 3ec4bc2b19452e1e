// Everything one run of the program holds: the square, the input and output texts, the four step
// lists, the letter pool and the working fields, with the procedures that change them. The
// window only mirrors this state; it is told of every change through the signals below.
#pragma once

#include "polybiussquare.h"
#include "steplist.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>

class RandomSource;

class CipherModel : public QObject
{
    Q_OBJECT

public:
    static constexpr int InputText = 0; // Text2(0)
    static constexpr int OutputText = 1; // Text2(1)
    // The step lists are List1(1) .. List1(4), as the window names them (List1(0) is the letter
    // pool, never shown); StepSlot is the one place that turns such an index into a position.
    static constexpr int FirstStepList = 1;
    static constexpr int LastStepList = 4;
    static constexpr int StepListCount = LastStepList - FirstStepList + 1;
    static constexpr std::size_t StepSlot(int index) { return std::size_t(index - FirstStepList); }
    static constexpr int MaxInputLength = 40;

    explicit CipherModel(RandomSource &random, QObject *parent = nullptr);

    const PolybiusSquare &Square() const { return m_square; }
    const QString &Text2(int index) const { return m_text2.at(index); }
    const StepList &List1(int index) const { return m_list1.at(StepSlot(index)); }
    // The row picked in all four lists at once (StepList::NoRow for none).
    int SelectedStep() const { return m_list1.front().SelectedRow(); }
    const QStringList &LetterPool() const { return m_letterPool; }

    const QString &CurrentLetter() const { return m_currentLetter; }
    int CurrentRow() const { return m_currentRow; }
    int CurrentColumn() const { return m_currentColumn; }
    qint16 CurrentCode() const { return m_currentCode; }

    // Where a step of the lists comes from, for telling it in words (all counted from 1): the
    // letter's row and column in the square, and the places in the digit string (row digits, then
    // column digits) of the two digits that form its pair.
    struct StepOrigin
    {
        int row;
        int column;
        int firstDigit;
        int secondDigit;
    };
    StepOrigin OriginOfStep(int step) const;

    // What the learner does to the state directly: edit the input box, pick a step. A step is
    // one row of all four lists, so they are only ever picked together; rows that do not exist
    // are refused.
    void SetInputText(const QString &text);
    void SelectStep(int row);
    void SetCurrentLetter(const QString &letter) { m_currentLetter = letter; }

    void SeedRandomFromClock();
    void LocateLetter();
    void GenerateSquare();
    void NormalizeInput();
    void EncryptText();
    void ClearAll();

signals:
    void squareChanged();
    void text2Changed(int index);
    // The entries of List1(index) were replaced; its selection is then empty.
    void list1Changed(int index);
    void selectedStepChanged();

private:
    void SetText2(int index, const QString &text);
    StepList &StepListAt(int index) { return m_list1.at(StepSlot(index)); }
    void ClearStepLists();
    void AnnounceStepLists();

    RandomSource &m_random;
    PolybiusSquare m_square;
    std::array<QString, 2> m_text2;
    std::array<StepList, StepListCount> m_list1;
    QStringList m_letterPool;

    QString m_currentLetter;
    int m_currentRow = 0;
    int m_currentColumn = 0;
    qint16 m_currentCode = 0;
};
