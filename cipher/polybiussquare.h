// The 5 x 5 table of letters, cells 0 to 24 in row-major order, and its numbering.
#pragma once

#include <QString>

#include <array>

class PolybiusSquare
{
public:
    static constexpr int Side = 5;
    static constexpr int CellCount = Side * Side;

    // Rows and columns are 0-based here; the screen and the codes count them from 1.
    static constexpr int RowOf(int cell) { return cell / Side; }
    static constexpr int ColumnOf(int cell) { return cell % Side; }
    static constexpr int CellAt(int row1, int column1) { return (row1 - 1) * Side + column1 - 1; }
    static constexpr int CodeOf(int cell) { return (RowOf(cell) + 1) * 10 + ColumnOf(cell) + 1; }

    const QString &Cell(int cell) const { return m_cells.at(cell); }
    void SetCell(int cell, const QString &text) { m_cells.at(cell) = text; }

    // The five rows as five-letter texts, for showing and comparing a whole square at once.
    QString RowText(int row) const;

private:
    std::array<QString, CellCount> m_cells;
};
