#include "fixedtextplatform.h"

char32_t FixedTextPlatform::UpperCase(char32_t c) const
{
    if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 0x20;
    if (c == 0x131) // dotless i
        return U'I';
    return c;
}

std::u16string FixedTextPlatform::Composed(std::u16string_view text) const
{
    ++m_composedCalls;
    // e + combining acute is é, and the Kelvin sign is K: the two compositions the tests rely on.
    std::u16string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'e' && i + 1 < text.size() && text[i + 1] == 0x301) {
            result += char16_t(0xE9);
            ++i;
        } else if (text[i] == 0x212A) {
            result += u'K';
        } else {
            result += text[i];
        }
    }
    return result;
}
