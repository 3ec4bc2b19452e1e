#include "browsertextplatform.h"

#include "browserimports.h"

char32_t BrowserTextPlatform::UpperCase(char32_t character) const
{
    return BrowserUpperCase(character);
}

std::u16string BrowserTextPlatform::Composed(std::u16string_view text) const
{
    // Composition never makes a text more than three times longer (Unicode's stated bound).
    std::u16string composed(3 * text.size(), u'\0');
    composed.resize(BrowserCompose(text.data(), text.size(), composed.data(), composed.size()));
    return composed;
}
