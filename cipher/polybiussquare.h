// The 5 x 5 table of letters, cells 0 to 24 in row-major order, and its numbering.
#pragma once

#include <array>
#include <string>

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

    const std::u16string &Cell(int cell) const { return m_cells.at(std::size_t(cell)); }
    void SetCell(int cell, std::u16string text) { m_cells.at(std::size_t(cell)) = std::move(text); }

    // The five rows as five-letter texts, for showing and comparing a whole square at once.
    std::u16string RowText(int row) const;

private:
    std::array<std::u16string, CellCount> m_cells;
};
