// The desktop's text handling, from Qt's Unicode tables.
#pragma once

#include "textplatform.h"

class QtTextPlatform final : public TextPlatform
{
public:
    char32_t UpperCase(char32_t character) const override;
    std::u16string Composed(std::u16string_view text) const override;
};
