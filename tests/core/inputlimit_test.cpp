// The input's limit: whole characters, at most so many, whatever edit put the text there.
#include "inputlimit.h"

#include "rows.h"

namespace {

const std::u16string kEmoji = u"😀"; // one character, two UTF-16 units

std::u16string Repeat(const std::u16string &text, int times)
{
    std::u16string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

// The cursors are offsets in UTF-16 units while the limit counts characters: forty emoji fit a
// limit of 40 with the cursor at 80.
struct Fit : Named
{
    std::u16string text;
    std::size_t cursor;
    std::size_t limit;
    std::u16string expected;
    std::size_t expectedCursor;
};

using FitToLimitCases = RowSuite<Fit>;

TEST_P(FitToLimitCases, CutsWholeCharactersBeforeTheCursor)
{
    // Text and cursor are copied because FitToLimit changes both in place, and the parameter is
    // const.
    std::u16string text = GetParam().text;
    std::size_t cursor = GetParam().cursor;
    FitToLimit(text, cursor, GetParam().limit);
    EXPECT_EQ(text, GetParam().expected);
    EXPECT_EQ(cursor, GetParam().expectedCursor);
}

// Exactly as long as the limit of 40 used with it, so one more character is one too many.
const std::u16string kForty = Repeat(u"a", 40);
// The two halves of the emoji above, placed singly to make the lone surrogates an edit can leave.
const char16_t kHigh = 0xD83D;
const char16_t kLow = 0xDE00;

// The paste has 9 characters for a limit of 6, so E, T and S go and the cursor moves from 7 to 4.
// With the cursor at 3, inside the emoji of "ab😀c", it first steps to 4; the one character in
// excess is then the whole emoji, which leaves the cursor at 2. In the case of lone halves the
// cursor starts at 4, and the halves at 3 and 1 each pull it back by one, to 2.
INSTANTIATE_TEST_SUITE_P(
        Core, FitToLimitCases,
        testing::Values(
                Fit { { "within_the_limit_untouched" }, u"abc", 1, 3, u"abc", 1 },
                Fit { { "a_41st_typed_at_the_end_goes" }, kForty + u"b", 41, 40, kForty, 40 },
                Fit { { "a_paste_keeps_its_beginning" }, u"xxPASTEyy", 7, 6, u"xxPAyy", 4 },
                Fit { { "nothing_before_the_cursor_cuts_the_end" }, u"abcdef", 0, 4, u"abcd", 0 },
                Fit { { "forty_emoji_are_forty_characters" },
                      Repeat(kEmoji, 40),
                      80,
                      40,
                      Repeat(kEmoji, 40),
                      80 },
                Fit { { "an_emoji_over_the_limit_goes_whole" },
                      kForty + kEmoji,
                      42,
                      40,
                      kForty,
                      40 },
                Fit { { "an_emoji_before_the_cursor_goes_whole" },
                      u"ab" + kEmoji + u"c",
                      4,
                      3,
                      u"abc",
                      2 },
                // A cursor between the halves stands after the whole character.
                Fit { { "a_cursor_inside_a_pair_never_splits_it" },
                      u"ab" + kEmoji + u"c",
                      3,
                      3,
                      u"abc",
                      2 },
                Fit { { "an_emoji_cut_from_the_end_goes_whole" }, u"ab" + kEmoji, 0, 2, u"ab", 0 },
                Fit { { "lone_halves_go_and_the_cursor_follows" },
                      std::u16string { u'a', kLow, u'b', kHigh, u'c' },
                      4,
                      40,
                      u"abc",
                      2 },
                Fit { { "a_pair_split_by_an_edit_goes" },
                      std::u16string { kHigh, u'x', kLow },
                      3,
                      40,
                      u"x",
                      1 },
                Fit { { "a_cursor_past_the_end_is_brought_back" }, u"abc", 9, 40, u"abc", 3 }),
        RowName);

} // namespace
