// Works around Qt 6.4. What a screen reader learns of a plain text box, with each character where
// it is drawn. Qt 6.4 places a QPlainTextEdit's characters by the positions of their blocks'
// layouts, which that widget never sets, and from a scroll bar that counts lines: the first letters
// of many paragraphs land on one spot, those of blocks not yet laid out nowhere, and Orca's flat
// review runs them together. A character scrolled up out of view, or its line all but a sliver, has
// no place. And Qt 6.4 to 6.8 tell the box's nameless parts (viewport, scroll bar) under it, the
// viewport as taking the focus: they are not told. Everything else is Qt's own.
#pragma once

// Once is enough; the boxes made after it are told right.
void InstallPlainTextAccessible();
