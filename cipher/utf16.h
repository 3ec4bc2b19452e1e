// Reading a UTF-16 text character by character (code points), so that a character outside the
// Basic Multilingual Plane counts once and is never split.
#pragma once

#include <cstddef>
#include <string_view>

namespace Utf16 {

constexpr bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

constexpr bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// True when the unit at i is half of a surrogate pair that is whole.
constexpr bool IsPairedAt(std::u16string_view text, std::size_t i)
{
    if (IsHighSurrogate(text[i]))
        return i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
    if (IsLowSurrogate(text[i]))
        return i > 0 && IsHighSurrogate(text[i - 1]);
    return false;
}

struct Character
{
    char32_t codePoint;
    std::size_t length; // in UTF-16 units: 2 for a pair, else 1
};

// The character that starts at i; a lone surrogate is read as itself, a character of its own.
constexpr Character CharacterAt(std::u16string_view text, std::size_t i)
{
    if (IsHighSurrogate(text[i]) && IsPairedAt(text, i)) {
        const char32_t high = text[i] - 0xD800u;
        const char32_t low = text[i + 1] - 0xDC00u;
        return { 0x10000u + (high << 10) + low, 2 };
    }
    return { text[i], 1 };
}

// Calls f with each character's code point, in order.
template<typename F>
constexpr void ForEachCharacter(std::u16string_view text, F &&f)
{
    for (std::size_t i = 0; i < text.size();) {
        const Character c = CharacterAt(text, i);
        f(c.codePoint);
        i += c.length;
    }
}

constexpr std::size_t CharacterCount(std::u16string_view text)
{
    std::size_t count = 0;
    ForEachCharacter(text, [&count](char32_t) { ++count; });
    return count;
}

} // namespace Utf16
