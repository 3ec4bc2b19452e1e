// A platform's text handling fixed for the rules' own tests: ASCII and Latin-1 letters, the few
// characters whose mapping the tests name, and only the compositions the tests use, so a test
// knows exactly what the platform answered.
#pragma once

#include "textplatform.h"

class FixedTextPlatform final : public TextPlatform
{
public:
    char32_t UpperCase(char32_t character) const override;
    std::u16string Composed(std::u16string_view text) const override;

    int ComposedCalls() const { return m_composedCalls; }

private:
    mutable int m_composedCalls = 0;
};
