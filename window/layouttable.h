// The window's layout table: every colour, edge and size has one name here, and the window is
// built from these alone. Pixels at 96 dpi; Qt scales them with the font on other screens.
#pragma once

#include <QColor>
#include <QRect>

#include <array>

namespace Layout {

inline constexpr QSize Client { 504, 424 };

// Colours, by what they mark.
inline const QColor Window { 0xC0, 0xC0, 0xFF }; // the window and the inside of the frame
inline const QColor Caption { 0xFF, 0xC0, 0x80 }; // the title line and the input's caption
inline const QColor Cipher { 0xFF, 0x00, 0xFF }; // what belongs to the ciphertext
inline const QColor Number { 0x80, 0x80, 0xFF }; // row and column numbers, the plain headers
inline const QColor Cell { 0xFF, 0x80, 0x00 }; // the square's cells
inline const QColor Encrypt { 0x00, 0xFF, 0x00 };
inline const QColor Clear { 0xFF, 0x00, 0x00 };

inline constexpr QRect Title { 88, 0, 313, 25 };
inline constexpr QRect InputCaption { 8, 32, 153, 25 };
inline constexpr QRect OutputCaption { 8, 64, 153, 25 };
inline constexpr QRect InputBox { 160, 32, 337, 27 };
inline constexpr QRect OutputBox { 160, 64, 337, 27 };

// The square's frame, and inside it (relative to the frame) the numbers and the cells: cell i
// sits at row i / 5 and column i % 5 of a 24-pixel grid.
inline constexpr QRect Frame { 8, 96, 161, 177 };
inline constexpr int GridLeft = 32;
inline constexpr int GridTop = 48;
inline constexpr int GridPitch = 24;
inline constexpr int CellSide = 20;
inline constexpr int ColumnNumberTop = 24;
inline constexpr int RowNumberLeft = 8;

// The four step columns: a header over each list, both on the same left edge.
inline constexpr std::array<int, 4> StepColumnLeft { 176, 232, 288, 344 };
inline constexpr int StepColumnWidth = 49;
inline constexpr int HeaderTop = 104;
inline constexpr int HeaderHeight = 25;
inline constexpr int ListTop = 128;
inline constexpr int ListHeight = 137;

inline constexpr QRect EncryptButton { 408, 120, 89, 33 };
inline constexpr QRect ClearButton { 408, 232, 89, 33 };
inline constexpr QRect Explanation { 8, 280, 489, 137 };

constexpr QRect CellRect(int row, int column)
{
    return { GridLeft + GridPitch * column, GridTop + GridPitch * row, CellSide, CellSide };
}
constexpr QRect HeaderRect(int column)
{
    return { StepColumnLeft[std::size_t(column)], HeaderTop, StepColumnWidth, HeaderHeight };
}
constexpr QRect ListRect(int column)
{
    return { StepColumnLeft[std::size_t(column)], ListTop, StepColumnWidth, ListHeight };
}

} // namespace Layout
