// The page's text handling: the browser's own case mapping and normalisation, which follow the
// Unicode version the browser ships.
#pragma once

#include "textplatform.h"

class BrowserTextPlatform final : public TextPlatform
{
public:
    char32_t UpperCase(char32_t character) const override;
    std::u16string Composed(std::u16string_view text) const override;
};
