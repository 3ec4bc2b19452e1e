/*
 * Joins Side cells starting at row * Side: row 1 reads cells 5 to 9.
 */
#include "polybiussquare.h"

std::u16string PolybiusSquare::RowText(int row) const
{
    std::u16string text;
    for (int column = 0; column < Side; ++column)
        text += Cell(row * Side + column);
    return text;
}
