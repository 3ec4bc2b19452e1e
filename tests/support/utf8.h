// UTF-8 to UTF-16 for tests' own inputs; no Qt, so that the rules' tests and the fuzz target share
// it.
#pragma once

#include <string>
#include <string_view>

inline void AppendCodePoint(std::u16string &text, char32_t c)
{
    if (c < 0x10000) {
        text += char16_t(c);
    } else {
        c -= 0x10000;
        text += char16_t(0xD800 + (c >> 10));
        text += char16_t(0xDC00 + (c & 0x3FF));
    }
}

// False at the first byte that starts no character; what came before it is in text.
inline bool FromUtf8(std::string_view bytes, std::u16string &text)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = lead < 0x80 ? 1
                : lead >= 0xF8                 ? 0
                : lead >= 0xF0                 ? 4
                : lead >= 0xE0                 ? 3
                : lead >= 0xC0                 ? 2
                                               : 0;
        if (length == 0 || i + length > bytes.size())
            return false;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (next & 0x3F);
        }
        if (c > 0x10FFFF)
            return false;
        AppendCodePoint(text, c);
        i += length;
    }
    return true;
}
