#include "polybiussquare.h"

QString PolybiusSquare::RowText(int row) const
{
    QString text;
    for (int column = 0; column < Side; ++column)
        text += m_cells.at(row * Side + column);
    return text;
}
