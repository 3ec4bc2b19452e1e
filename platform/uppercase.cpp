/*
 * Decodes to code points before mapping, so a surrogate pair is upper-cased as one character.
 */
#include "uppercase.h"

#include <QList>

QString UpperCaseEachCharacter(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (const char32_t c : text.toUcs4())
        result += QChar::fromUcs4(QChar::toUpper(c));
    return result;
}
