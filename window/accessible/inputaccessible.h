// Works around Qt 6.4. A screen reader's edits of the input box by offset (insert, replace,
// delete) reach Qt's line edit as a whole new text, which puts the caret at its end: after an
// insert in the middle, or one that the limit cut, the next letter typed would land at the end
// and not after what was inserted. Here the caret goes where the edit ended; everything else is
// Qt's own.
#pragma once

// Once is enough; the boxes made after it are told right.
void InstallInputAccessible();
