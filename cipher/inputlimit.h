// Keeps the input to whole characters, and to a number of them (code points, so an emoji counts
// once), whatever put the text there: typing, pasting, dropping, an input method or a screen
// reader.
#pragma once

#include <cstddef>
#include <string>

// Never refuses an edit: a text over the limit loses the characters just before the cursor (a
// UTF-16 offset), which are the tail of what was just inserted, so a long paste keeps its
// beginning; with nothing left before the cursor, the end goes. Halves of surrogate pairs that an
// edit by offset left behind are no characters, and go first. The cursor moves with the text.
void FitToLimit(std::u16string &text, std::size_t &cursor, std::size_t maxCharacters);
