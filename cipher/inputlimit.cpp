/*
 * Lone surrogates are dropped first, so that the count and the cuts that follow meet whole
 * characters only. The excess then goes one character at a time, backwards from the cursor and,
 * once nothing is left there, from the end of the text.
 */
#include "inputlimit.h"

#include "utf16.h"

#include <algorithm>

namespace {

// UTF-16 length of the character that ends at end (2 for a surrogate pair).
std::size_t LengthOfCharacterBefore(std::u16string_view text, std::size_t end)
{
    return end >= 2 && Utf16::IsLowSurrogate(text[end - 1]) && Utf16::IsHighSurrogate(text[end - 2])
            ? 2
            : 1;
}

} // namespace

void FitToLimit(std::u16string &text, std::size_t &cursor, std::size_t maxCharacters)
{
    // Runs backwards, so that an erasure leaves the offsets still to be visited unchanged.
    for (std::size_t i = text.size(); i-- > 0;) {
        const bool surrogate = Utf16::IsHighSurrogate(text[i]) || Utf16::IsLowSurrogate(text[i]);
        if (surrogate && !Utf16::IsPairedAt(text, i)) {
            text.erase(i, 1);
            if (cursor > i)
                --cursor;
        }
    }

    const std::size_t count = Utf16::CharacterCount(text);
    if (count <= maxCharacters) {
        cursor = std::min(cursor, text.size());
        return;
    }
    std::size_t excess = count - maxCharacters;
    std::size_t end = std::min(cursor, text.size());
    // A cursor inside a pair stands after the whole character.
    if (end > 0 && end < text.size() && Utf16::IsPairedAt(text, end)
        && Utf16::IsLowSurrogate(text[end]))
        ++end;
    while (excess > 0 && end > 0) {
        const std::size_t length = LengthOfCharacterBefore(text, end);
        text.erase(end - length, length);
        end -= length;
        --excess;
    }
    // Some excess is left here only when nothing stands before end. It never exceeds the character
    // count, so the text still has a character to give.
    while (excess > 0) {
        text.erase(text.size() - LengthOfCharacterBefore(text, text.size()));
        --excess;
    }
    cursor = std::min(end, text.size());
}
