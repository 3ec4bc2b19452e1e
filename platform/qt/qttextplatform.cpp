#include "qttextplatform.h"

#include <QString>

char32_t QtTextPlatform::UpperCase(char32_t character) const
{
    // QChar's own mapping is the simple one; QString::toUpper would lengthen "ß" to "SS".
    return QChar::toUpper(character);
}

std::u16string QtTextPlatform::Composed(std::u16string_view text) const
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()))
            .normalized(QString::NormalizationForm_C)
            .toStdU16String();
}
