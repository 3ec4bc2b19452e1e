// The square's numbering, letter lookup, and the generation of squares.
#include "coremodel.h"

#include "rows.h"

#include <set>

namespace {

// True only when each cell holds one letter of the 25 (A-Z without J) and none comes twice.
bool IsPermutationOfTheAlphabet(const PolybiusSquare &square)
{
    std::set<std::u16string> seen;
    for (int i = 0; i < PolybiusSquare::CellCount; ++i) {
        const std::u16string &cell = square.Cell(i);
        // An empty or longer cell ends the check before its first character counts, so a square
        // that was never generated fails here.
        if (cell.size() != 1 || cell[0] < u'A' || cell[0] > u'Z' || cell[0] == u'J')
            return false;
        seen.insert(cell);
    }
    // A repeated letter is kept once in the set. 25 different entries out of 25 allowed letters
    // therefore mean that none is missing.
    return seen.size() == std::size_t(PolybiusSquare::CellCount);
}

TEST(Square, Numbering)
{
    // Rows and columns count from 1, cells from 0: (3 - 1) x 5 + (2 - 1) = 11.
    EXPECT_EQ(PolybiusSquare::CellAt(3, 2), 11);
    EXPECT_EQ(PolybiusSquare::CellAt(1, 1), 0);
    EXPECT_EQ(PolybiusSquare::CellAt(5, 5), 24);
    // The way back: cell 14 is 2 x 5 + 4, so row 3 and column 5, written as 35.
    EXPECT_EQ(PolybiusSquare::CodeOf(14), 35);
    for (int i = 0; i < PolybiusSquare::CellCount; ++i) {
        const int code = PolybiusSquare::CodeOf(i);
        EXPECT_EQ(PolybiusSquare::CellAt(code / 10, code % 10), i) << "cell " << i;
    }
}

// The row and column expected here count from 0 while the digits of the code count from 1: R in
// cell 14 is row 2, column 4, code 35.
struct Location : Named
{
    std::u16string letter;
    int row;
    int column;
    int code;
};

using LocateLetter = RowSuite<Location>;

TEST_P(LocateLetter, FindsTheCell)
{
    ExampleModel m;
    // The positions in the rows hold for this square alone, so another one stops the test here.
    ASSERT_EQ(m.Letters(), ExampleSquare);
    m.model.SetCurrentLetter(GetParam().letter);
    m.model.LocateLetter();
    EXPECT_EQ(m.model.CurrentRow(), GetParam().row);
    EXPECT_EQ(m.model.CurrentColumn(), GetParam().column);
    EXPECT_EQ(m.model.CurrentCode(), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Square, LocateLetter,
                         testing::Values(Location { { "R_inside" }, u"R", 2, 4, 35 },
                                         Location { { "E_first_cell" }, u"E", 0, 0, 11 },
                                         Location { { "K_last_cell" }, u"K", 4, 4, 55 },
                                         Location { { "N_row_3_column_2" }, u"N", 2, 1, 32 }),
                         RowName);

struct Miss : Named
{
    std::u16string letter;
};

using LocateMiss = RowSuite<Miss>;

TEST_P(LocateMiss, LeavesTheFieldsAlone)
{
    ExampleModel m;
    // Primed with E, so that a lookup that folds case or trims, and so finds R, shows.
    m.model.SetCurrentLetter(u"E");
    m.model.LocateLetter();
    m.model.SetCurrentLetter(GetParam().letter);
    m.model.LocateLetter();
    // These are still E's values, from cell 0. Had "r" or " R" been taken for R, they would be 2,
    // 4 and 35.
    EXPECT_EQ(m.model.CurrentRow(), 0);
    EXPECT_EQ(m.model.CurrentColumn(), 0);
    EXPECT_EQ(m.model.CurrentCode(), 11);
}

INSTANTIATE_TEST_SUITE_P(Square, LocateMiss,
                         testing::Values(Miss { { "J_is_in_no_cell" }, u"J" },
                                         Miss { { "lower_case_is_not_folded" }, u"r" },
                                         Miss { { "empty_text" }, u"" },
                                         Miss { { "no_trimming" }, u" R" }),
                         RowName);

TEST(Square, CellsAreEmptyBeforeTheFirstGeneration)
{
    CoreModel m;
    for (int i = 0; i < PolybiusSquare::CellCount; ++i)
        EXPECT_TRUE(m.model.Square().Cell(i).empty());
    EXPECT_TRUE(m.model.LetterPool().empty());
}

struct FixedGenerator : Named
{
    std::vector<double> values;
    std::u16string letters;
};

using Generation = RowSuite<FixedGenerator>;

TEST_P(Generation, LaysOutTheLettersByTheRule)
{
    CoreModel m(GetParam().values);
    m.model.GenerateSquare();
    EXPECT_EQ(m.Letters(), GetParam().letters);
    // The last cell takes the one letter left in the pool, so 25 cells need 24 draws.
    EXPECT_EQ(m.random.DrawCount(), PolybiusSquare::CellCount - 1);
    EXPECT_TRUE(m.model.LetterPool().empty());
}

INSTANTIATE_TEST_SUITE_P(Square, Generation,
                         testing::Values(FixedGenerator { { "always_0_gives_alphabetical_order" },
                                                          { 0.0 },
                                                          u"ABCDEFGHIKLMNOPQRSTUVWXYZ" },
                                         // 0.999 x 100 rounds to 100: 100 mod 25 = 0 takes A, then
                                         // 100 mod 24 = 4 takes F.
                                         FixedGenerator { { "always_0_999_rounds_up_to_100" },
                                                          { 0.999 },
                                                          u"AFLQVBIRYHTEUMDCKSOXGNWPZ" }),
                         RowName);

struct Rounding : Named
{
    double u;
    std::u16string firstCell;
};

using RoundingHalfToEven = RowSuite<Rounding>;

// Which letter lands in cell 0 shows how u x 100 was rounded.
TEST_P(RoundingHalfToEven, PicksTheFirstCell)
{
    // The first value decides cell 0; the 0.0 after it serves the later draws.
    CoreModel m({ GetParam().u, 0.0 });
    m.model.GenerateSquare();
    EXPECT_EQ(m.model.Square().Cell(0), GetParam().firstCell);
    EXPECT_TRUE(IsPermutationOfTheAlphabet(m.model.Square()));
}

// 0.125, 0.375 and 0.625 are exact in binary, so times 100 they are true ties. Half up would turn
// 12.5 into 13 and give O; half down would turn 37.5 into 37, and 37 mod 25 = 12 gives N. Only
// half to even passes all three. A result of 100 wraps to position 0, hence A.
INSTANTIATE_TEST_SUITE_P(
        Square, RoundingHalfToEven,
        testing::Values(Rounding { { "r12_5_rounds_down_to_12" }, 0.125, u"N" }, // half up gives O
                        Rounding { { "r37_5_rounds_up_to_38_mod_25_is_13" }, 0.375, u"O" },
                        Rounding { { "r62_5_rounds_down_to_62_mod_25_is_12" }, 0.625, u"N" },
                        Rounding { { "r12_4_rounds_to_12" }, 0.124, u"N" },
                        Rounding { { "r12_6_rounds_to_13" }, 0.126, u"O" },
                        Rounding { { "r0_995_reaches_100" }, 0.995, u"A" },
                        Rounding { { "just_below_1" }, 0.9999999999999999, u"A" }),
        RowName);

TEST(Square, EveryGenerationIsAPermutation)
{
    // Values spread over [0, 1), each square drawing on from where the last one stopped.
    std::vector<double> values;
    // 997 is prime, so k x 389 mod 997 takes every value from 0 to 996 once, in scattered order.
    // The 40 squares draw 40 x 24 = 960 values, fewer than the 997 here, so no value has to serve
    // twice.
    for (int k = 0; k < 997; ++k)
        values.push_back(double((k * 389) % 997) / 997.0);
    CoreModel m(values);
    for (int run = 0; run < 40; ++run) {
        m.model.GenerateSquare();
        ASSERT_TRUE(IsPermutationOfTheAlphabet(m.model.Square())) << "square " << run;
        ASSERT_TRUE(m.model.LetterPool().empty());
    }
}

} // namespace
