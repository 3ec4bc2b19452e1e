// Everything one run of the program holds: the square, the input and output texts, the four step
// lists, the letter pool and the working fields, with the procedures that change them. A view
// only mirrors this state; its listener is told of every change.
#pragma once

#include "polybiussquare.h"
#include "steplist.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class RandomSource;
class TextPlatform;

// What a view hears of the state; each call names the part that changed.
class CipherModelListener
{
public:
    virtual void SquareChanged() { }
    virtual void Text2Changed(int /*index*/) { }
    // The entries of List1(index) were replaced; its selection is then empty.
    virtual void List1Changed(int /*index*/) { }
    virtual void SelectedStepChanged() { }

protected:
    ~CipherModelListener() = default;
};

class CipherModel
{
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

    CipherModel(RandomSource &random, const TextPlatform &text);
    CipherModel(const CipherModel &) = delete;
    CipherModel &operator=(const CipherModel &) = delete;

    // One listener at a time: the view. Null is none.
    void SetListener(CipherModelListener *listener);

    const PolybiusSquare &Square() const { return m_square; }
    const std::u16string &Text2(int index) const { return m_text2.at(std::size_t(index)); }
    const StepList &List1(int index) const { return m_list1.at(StepSlot(index)); }
    // The row picked in all four lists at once (StepList::NoRow for none).
    int SelectedStep() const { return m_list1.front().SelectedRow(); }
    const std::vector<std::u16string> &LetterPool() const { return m_letterPool; }

    const std::u16string &CurrentLetter() const { return m_currentLetter; }
    int CurrentRow() const { return m_currentRow; }
    int CurrentColumn() const { return m_currentColumn; }
    std::int16_t CurrentCode() const { return m_currentCode; }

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
    // are refused. The input box keeps its own text within MaxInputLength (FitToLimit).
    void SetInputText(std::u16string text);
    void SelectStep(int row);
    void SetCurrentLetter(std::u16string letter) { m_currentLetter = std::move(letter); }

    void SeedRandomFromClock();
    void LocateLetter();
    void GenerateSquare();
    void NormalizeInput();
    void EncryptText();
    void ClearAll();

private:
    void SetText2(int index, std::u16string text);
    StepList &StepListAt(int index) { return m_list1.at(StepSlot(index)); }
    void ClearStepLists();
    void AnnounceStepLists();

    RandomSource &m_random;
    const TextPlatform &m_text;
    CipherModelListener *m_listener;
    PolybiusSquare m_square;
    std::array<std::u16string, 2> m_text2;
    std::array<StepList, StepListCount> m_list1;
    std::vector<std::u16string> m_letterPool;

    std::u16string m_currentLetter;
    int m_currentRow = 0;
    int m_currentColumn = 0;
    std::int16_t m_currentCode = 0;
};
