// The program's look, the same on every platform: Qt's Fusion style with a palette of the
// program's own. The window paints nearly everything in its own colours; left to the platform, the
// picked step, the row under the pointer and the tooltips were all but unreadable on some (light
// blue on white under the Windows theme, grey tooltips under wine).
#pragma once

#include <QColor>

namespace WindowStyle {

// The picked step, with white text: 5.5 : 1 against that text and against the lists' white, in
// the hue of Fusion's own highlight.
inline const QColor Highlight { 0x26, 0x6E, 0x9C };
// Tooltips: black on a pale yellow, 20 : 1.
inline const QColor ToolTip { 0xFF, 0xFF, 0xDC };

} // namespace WindowStyle

// Sets the style and palette for the whole application. Before the window is made: the square's
// frame takes whatever style the application has when it is built.
void UseWindowStyle();
