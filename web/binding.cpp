// The page's one way into the rules: a C interface over one CipherModel, for page.js. Texts go in
// through a buffer the page fills with UTF-16 units and come out as a pointer into the model's
// own strings, whose length the next call of bifid_length() gives. Every index from the page is
// checked here, so that nothing the page sends can stop the module.
#include "browserrandomsource.h"
#include "browsertextplatform.h"
#include "ciphermodel.h"
#include "inputlimit.h"
#include "utf16.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#define BIFID_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

// What changed since the page last asked, one bit for each part it draws.
enum Change : unsigned {
    SquareChange = 1,
    InputChange = 2,
    OutputChange = 4,
    ListsChange = 8,
    SelectionChange = 16,
};

class Changes final : public CipherModelListener
{
public:
    unsigned Take()
    {
        const unsigned taken = m_changes;
        m_changes = 0;
        return taken;
    }

    void SquareChanged() override { m_changes |= SquareChange; }
    void Text2Changed(int index) override
    {
        m_changes |= index == CipherModel::InputText ? InputChange : OutputChange;
    }
    void List1Changed(int) override { m_changes |= ListsChange; }
    void SelectedStepChanged() override { m_changes |= SelectionChange; }

private:
    unsigned m_changes = 0;
};

struct Lesson
{
    BrowserRandomSource random;
    BrowserTextPlatform text;
    CipherModel model { random, text };
    Changes changes;
    std::u16string input;
    std::size_t length = 0;
    bool inputWasCut = false;
};

Lesson &TheLesson()
{
    static Lesson lesson;
    return lesson;
}

const char16_t *Give(const std::u16string &text)
{
    TheLesson().length = text.size();
    return text.data();
}

const std::u16string &Nothing()
{
    static const std::u16string empty;
    return empty;
}

} // namespace

// The window's load: a seeded generator and the first square.
BIFID_EXPORT(bifid_start) void bifid_start()
{
    Lesson &lesson = TheLesson();
    lesson.model.SetListener(&lesson.changes);
    lesson.model.SeedRandomFromClock();
    lesson.model.GenerateSquare();
}

// Room for units UTF-16 units of the input box's text, which the page writes there.
BIFID_EXPORT(bifid_input_buffer) char16_t *bifid_input_buffer(std::size_t units)
{
    std::u16string &input = TheLesson().input;
    input.assign(units, u'\0');
    return input.data();
}

namespace {

// Whole characters, as the limit counts them: the halves of a pair once, a lone half not at all
// (the limit drops those first).
std::size_t WholeCharacters(std::u16string_view text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool half = Utf16::IsHighSurrogate(text[i]) || Utf16::IsLowSurrogate(text[i]);
        if (!half || (Utf16::IsPairedAt(text, i) && Utf16::IsHighSurrogate(text[i])))
            ++count;
    }
    return count;
}

} // namespace

// The input box's own part: its text in the buffer kept within the limit, as the desktop's box
// keeps it; returns where the cursor (a UTF-16 offset) is then.
BIFID_EXPORT(bifid_fit_input) std::size_t bifid_fit_input(std::size_t cursor)
{
    Lesson &lesson = TheLesson();
    lesson.inputWasCut = WholeCharacters(lesson.input) > std::size_t(CipherModel::MaxInputLength);
    cursor = std::min(cursor, lesson.input.size());
    FitToLimit(lesson.input, cursor, CipherModel::MaxInputLength);
    return cursor;
}

// The buffer's text handed to the model as the input box's.
BIFID_EXPORT(bifid_set_input) void bifid_set_input()
{
    Lesson &lesson = TheLesson();
    lesson.model.SetInputText(lesson.input);
}

// Whether the last text fitted was over the limit: the page then says the box is full.
BIFID_EXPORT(bifid_input_was_cut) bool bifid_input_was_cut()
{
    return TheLesson().inputWasCut;
}

BIFID_EXPORT(bifid_max_input_length) int bifid_max_input_length()
{
    return CipherModel::MaxInputLength;
}

// The two buttons and a pick in any step list.
BIFID_EXPORT(bifid_encrypt) void bifid_encrypt()
{
    TheLesson().model.EncryptText();
}

BIFID_EXPORT(bifid_clear) void bifid_clear()
{
    TheLesson().model.ClearAll();
}

BIFID_EXPORT(bifid_select_step) void bifid_select_step(int row)
{
    TheLesson().model.SelectStep(row);
}

// The parts changed since the last call (the Change bits above).
BIFID_EXPORT(bifid_changes) unsigned bifid_changes()
{
    return TheLesson().changes.Take();
}

// Reading the state: each text call returns its units and sets bifid_length().
BIFID_EXPORT(bifid_length) std::size_t bifid_length()
{
    return TheLesson().length;
}

BIFID_EXPORT(bifid_text2) const char16_t *bifid_text2(int index)
{
    if (index != CipherModel::InputText && index != CipherModel::OutputText)
        return Give(Nothing());
    return Give(TheLesson().model.Text2(index));
}

BIFID_EXPORT(bifid_cell) const char16_t *bifid_cell(int cell)
{
    if (cell < 0 || cell >= PolybiusSquare::CellCount)
        return Give(Nothing());
    return Give(TheLesson().model.Square().Cell(cell));
}

BIFID_EXPORT(bifid_step_count) int bifid_step_count()
{
    return TheLesson().model.List1(CipherModel::FirstStepList).Count();
}

BIFID_EXPORT(bifid_entry) const char16_t *bifid_entry(int index, int row)
{
    if (index < CipherModel::FirstStepList || index > CipherModel::LastStepList)
        return Give(Nothing());
    const StepList &list = TheLesson().model.List1(index);
    if (row < 0 || row >= list.Count())
        return Give(Nothing());
    return Give(list.Entry(row));
}

BIFID_EXPORT(bifid_selected_step) int bifid_selected_step()
{
    return TheLesson().model.SelectedStep();
}
