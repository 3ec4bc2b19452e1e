// Encryption with its four step lists, clearing, the selected step, and what a view is told.
#include "coremodel.h"

#include "rows.h"

#include <array>

namespace {

using Entries = std::vector<std::u16string>;

// Runs the entries together without a separator, so that a list of single letters can be compared
// with a whole text.
std::u16string Joined(const Entries &entries)
{
    std::u16string text;
    for (const std::u16string &entry : entries)
        text += entry;
    return text;
}

TEST(Encrypt, WorkedExample)
{
    ExampleModel m;
    // The letters have the codes 35 25 33 23 32 53. Their row digits 323235, followed by their
    // column digits 553323, give 323235553323, which is read back in pairs as 32 32 35 55 33 23: N
    // N R K D I.
    EXPECT_EQ(m.Encrypt(u"Rodina"), u"NNRKDI");
    const CipherModel &model = m.model;
    EXPECT_EQ(model.Text2(CipherModel::InputText), u"RODINA");
    EXPECT_EQ(model.List1(1).Entries(), (Entries { u"R", u"O", u"D", u"I", u"N", u"A" }));
    EXPECT_EQ(model.List1(2).Entries(), (Entries { u"35", u"25", u"33", u"23", u"32", u"53" }));
    EXPECT_EQ(model.List1(3).Entries(), (Entries { u"32", u"32", u"35", u"55", u"33", u"23" }));
    EXPECT_EQ(model.List1(4).Entries(), (Entries { u"N", u"N", u"R", u"K", u"D", u"I" }));
    // The working fields hold the last pair read back and the last letter located.
    EXPECT_EQ(model.CurrentLetter(), u"I");
    // Row 2 and column 3 come from the last pair, 23, which is I; the code 53 further down belongs
    // to A, the last letter of the input.
    EXPECT_EQ(model.CurrentRow(), 2);
    EXPECT_EQ(model.CurrentColumn(), 3);
    EXPECT_EQ(model.CurrentCode(), 53);
}

// One case over the example square: the text as typed, what the input field must hold afterwards,
// and the encrypted text.
struct Encryption : Named
{
    std::u16string input;
    std::u16string normalised;
    std::u16string output;
};

using Encrypt = RowSuite<Encryption>;

TEST_P(Encrypt, FillsTheListsInStep)
{
    ExampleModel m;
    EXPECT_EQ(m.Encrypt(GetParam().input), GetParam().output);
    EXPECT_EQ(m.model.Text2(CipherModel::InputText), GetParam().normalised);
    // Each letter kept gives one row in each list, so "Rodina, 21!" makes six rows and not eleven,
    // and a text without Latin letters makes none.
    for (int index = 1; index <= 4; ++index)
        EXPECT_EQ(std::size_t(m.model.List1(index).Count()), GetParam().normalised.size());
    EXPECT_EQ(Joined(m.model.List1(1).Entries()), GetParam().normalised);
    EXPECT_EQ(Joined(m.model.List1(4).Entries()), GetParam().output);

    // Again without clearing: the square and the normalised text are the same.
    const Entries pairs = m.model.List1(3).Entries();
    // The input field now holds the normalised text, so this run starts from RODINA where the
    // first started from "Rodina, 21!", and has to arrive at the same pairs.
    EXPECT_EQ(m.Encrypt(m.model.Text2(CipherModel::InputText)), GetParam().output);
    EXPECT_EQ(m.model.List1(3).Entries(), pairs);
}

// A single letter has one row digit followed by one column digit, so R, 35, reads back as 35. JOIN
// becomes IOIN with the codes 23 25 23 32: rows 2223 and columns 3532 give 22 23 35 32, which is
// LIRN.
INSTANTIATE_TEST_SUITE_P(
        Core, Encrypt,
        testing::Values(
                Encryption { { "punctuation_and_digits_around_the_example" },
                             u"Rodina, 21!",
                             u"RODINA",
                             u"NNRKDI" },
                Encryption { { "one_letter_encrypts_to_itself" }, u"r", u"R", u"R" },
                Encryption { { "J_is_encrypted_as_I" }, u"JOIN", u"IOIN", u"LIRN" },
                Encryption { { "empty" }, u"", u"", u"" },
                Encryption { { "digits_and_blanks_only" }, u" 1 2 3 ", u"", u"" },
                Encryption { { "Cyrillic_only" }, u"Родина", u"", u"" },
                // Worked out by hand over the example square: the longest text the box takes.
                Encryption { { "forty_letters" },
                             u"The quick brown fox jumps over the lazy dog twice",
                             u"THEQUICKBROWNFOXIUMPSOVERTHELAZYDOGTWICE",
                             u"VHSOAIGCCYSVWEOFNWNQSEDXXBOKDCOEBQIGRPUV" }),
        RowName);

TEST(Encrypt, ReplacesEarlierSteps)
{
    ExampleModel m;
    m.Encrypt(u"Rodina");
    // A row is picked before the second run, so that the loop below can tell a dropped selection
    // from one that was never made.
    m.model.SelectStep(3);
    EXPECT_EQ(m.Encrypt(u"ab"), u"KW");
    for (int index = 1; index <= 4; ++index) {
        EXPECT_EQ(m.model.List1(index).Count(), 2);
        EXPECT_EQ(m.model.List1(index).SelectedRow(), StepList::NoRow);
    }
    // The one square generated in ExampleModel's constructor accounts for all 24 draws.
    EXPECT_EQ(m.random.DrawCount(), 24); // encryption never draws a new square
}

TEST(Encrypt, OriginOfAStep)
{
    ExampleModel m;
    m.Encrypt(u"Rodina");
    // D is 33; its pair 35 is made of digits 5 and 6 of "323235553323".
    const CipherModel::StepOrigin origin = m.model.OriginOfStep(2);
    EXPECT_EQ(origin.row, 3);
    EXPECT_EQ(origin.column, 3);
    // Steps count from 0 and digits from 1, so the pair of step n is made of digits 2n + 1 and 2n
    // + 2.
    EXPECT_EQ(origin.firstDigit, 5);
    EXPECT_EQ(origin.secondDigit, 6);
}

// What a view that follows the listener shows: it copies a part of the state only when told that
// part changed, so a change the model does not tell leaves it showing the old state.
class Mirror final : public CipherModelListener
{
public:
    // Copies nothing from the model on attaching, so it has to be attached before the changes it
    // is meant to show. The members are already built when the body runs, so a call from the model
    // finds them ready.
    explicit Mirror(CipherModel &model) : m_model(model) { model.SetListener(this); }
    // Detaches itself because the model is declared before the mirror in the test and so outlives
    // it; the model must not keep a pointer to a destroyed listener.
    ~Mirror() { m_model.SetListener(nullptr); }

    // The square, the two texts, then each list with its selected row after an @, all from the
    // mirror's own copies.
    std::u16string Shown() const
    {
        std::u16string shown = m_square + u" | " + m_text2[0] + u" | " + m_text2[1];
        for (int i = 0; i < 4; ++i)
            shown += u" | " + m_list1[std::size_t(i)] + u"@" + Number(m_step[std::size_t(i)]);
        return shown;
    }

    // Reads the same parts straight from the model. The layout has to match that of Shown exactly,
    // since the test compares the two texts.
    static std::u16string Held(const CipherModel &model)
    {
        std::u16string shown = SquareOf(model) + u" | " + model.Text2(0) + u" | " + model.Text2(1);
        for (int index = 1; index <= 4; ++index)
            shown +=
                    u" | " + ListOf(model, index) + u"@" + Number(model.List1(index).SelectedRow());
        return shown;
    }

private:
    void SquareChanged() override { m_square = SquareOf(m_model); }
    void Text2Changed(int index) override { m_text2.at(std::size_t(index)) = m_model.Text2(index); }
    // Lists are numbered from 1 and the arrays from 0; at() throws on an index outside 1 to 4. The
    // selected row is copied with the entries, so a replaced list shows its new selection without
    // a separate SelectedStepChanged.
    void List1Changed(int index) override
    {
        m_list1.at(std::size_t(index - 1)) = ListOf(m_model, index);
        m_step.at(std::size_t(index - 1)) = m_model.List1(index).SelectedRow();
    }
    // Takes the selected rows of all four lists but not their entries, so entries that changed
    // without a List1Changed still show up as a difference.
    void SelectedStepChanged() override
    {
        for (int index = 1; index <= 4; ++index)
            m_step.at(std::size_t(index - 1)) = m_model.List1(index).SelectedRow();
    }

    // Writes a single digit, which is enough for rows 0 to 9; the view test picks rows 2 and 5.
    // Every negative row reads as -1.
    static std::u16string Number(int n)
    {
        return n < 0 ? u"-1" : std::u16string(1, char16_t(u'0' + n));
    }
    static std::u16string SquareOf(const CipherModel &model)
    {
        std::u16string rows;
        for (int row = 0; row < PolybiusSquare::Side; ++row)
            rows += (row ? u" " : u"") + model.Square().RowText(row);
        return rows;
    }
    static std::u16string ListOf(const CipherModel &model, int index)
    {
        std::u16string list;
        for (const std::u16string &entry : model.List1(index).Entries())
            list += (list.empty() ? u"" : u",") + entry;
        return list;
    }

    CipherModel &m_model;
    std::u16string m_square;
    std::array<std::u16string, 2> m_text2;
    std::array<std::u16string, 4> m_list1;
    std::array<int, 4> m_step { -1, -1, -1, -1 };
};

TEST(Encrypt, AViewIsToldOfEveryChange)
{
    // A CoreModel, because ExampleModel generates its square in its constructor, before a mirror
    // could be attached to hear of it.
    CoreModel m(ScriptedRandomSource::ValuesForSquare(ExampleSquare));
    Mirror mirror(m.model);
    m.model.GenerateSquare();
    // Compared after each change and not just at the end, since a later notification could cover
    // up a missing one.
    EXPECT_EQ(mirror.Shown(), Mirror::Held(m.model));
    m.model.SetInputText(u"Rodina");
    EXPECT_EQ(mirror.Shown(), Mirror::Held(m.model));
    m.model.EncryptText();
    EXPECT_EQ(mirror.Shown(), Mirror::Held(m.model));
    m.model.SelectStep(2);
    EXPECT_EQ(mirror.Shown(), Mirror::Held(m.model));
    m.model.EncryptText(); // the pick goes with the rows it belonged to
    EXPECT_EQ(mirror.Shown(), Mirror::Held(m.model));
    // The last encryption dropped the earlier pick, so a row is picked again to give ClearAll a
    // selection to drop.
    m.model.SelectStep(5);
    m.random.SetValues({ 0.0 });
    m.model.ClearAll();
    EXPECT_EQ(mirror.Shown(), Mirror::Held(m.model));
    // Spelled out as well, because the comparison above would also hold if the model had cleared
    // nothing and the mirror agreed with it.
    EXPECT_EQ(mirror.Shown(), u"ABCDE FGHIK LMNOP QRSTU VWXYZ |  |  | @-1 | @-1 | @-1 | @-1");
}

// With 0.0 as the scripted value the new square is the plain alphabet without J. There RODINA has
// the codes 42 34 14 24 33 11: rows 431231 and columns 244431 give the pairs 43 12 31 24 44 31,
// which is SBLITL.
TEST(Encrypt, ClearAllEmptiesAndBringsANewSquare)
{
    ExampleModel m;
    m.Encrypt(u"Rodina");
    m.model.SelectStep(0);
    m.random.SetValues({ 0.0 });

    m.model.ClearAll();
    EXPECT_EQ(m.model.Square().RowText(0), u"ABCDE");
    EXPECT_TRUE(m.model.Text2(CipherModel::InputText).empty());
    EXPECT_TRUE(m.model.Text2(CipherModel::OutputText).empty());
    for (int index = 1; index <= 4; ++index) {
        EXPECT_EQ(m.model.List1(index).Count(), 0);
        EXPECT_EQ(m.model.List1(index).SelectedRow(), StepList::NoRow);
    }
    // Clearing leaves the working fields as the last encryption left them.
    EXPECT_EQ(m.model.CurrentLetter(), u"I");
    EXPECT_EQ(m.model.CurrentCode(), 53);

    // The same text now encrypts over the new square.
    EXPECT_EQ(m.Encrypt(u"Rodina"), u"SBLITL");
}

// The row asked for while row 4 is selected, and the row selected afterwards; a refused pick
// therefore expects 4.
struct Pick : Named
{
    int row;
    int expected;
};

using SelectStep = RowSuite<Pick>;

// A step is one row of all four lists: they are picked together or not at all.
TEST_P(SelectStep, PicksAllFourListsOrNone)
{
    ExampleModel m;
    m.Encrypt(u"Rodina");
    // Starts from a selected row, so that a refused pick, which leaves 4, differs from an accepted
    // -1, which leaves nothing selected.
    m.model.SelectStep(4);
    m.model.SelectStep(GetParam().row);
    EXPECT_EQ(m.model.SelectedStep(), GetParam().expected);
    for (int index = 1; index <= 4; ++index)
        EXPECT_EQ(m.model.List1(index).SelectedRow(), GetParam().expected);
}

// Rodina fills rows 0 to 5, so 6 is the first row past the end. 255 is what -1 turns into when
// squeezed into eight unsigned bits, and must not pass for no row.
INSTANTIATE_TEST_SUITE_P(Core, SelectStep,
                         testing::Values(Pick { { "a_row_of_the_lists" }, 2, 2 },
                                         Pick { { "the_last_row" }, 5, 5 },
                                         Pick { { "no_row" }, -1, -1 },
                                         Pick { { "past_the_end_refused" }, 6, 4 },
                                         Pick { { "below_no_row_refused" }, -2, 4 },
                                         Pick { { "wrap_of_no_row_refused" }, 255, 4 }),
                         RowName);

// Even row 0 is past the end of an empty list, so the pick is refused.
TEST(SelectStep, EmptyListsSelectNothing)
{
    ExampleModel m;
    m.model.SelectStep(0);
    for (int index = 1; index <= 4; ++index)
        EXPECT_EQ(m.model.List1(index).SelectedRow(), StepList::NoRow);
}

} // namespace
