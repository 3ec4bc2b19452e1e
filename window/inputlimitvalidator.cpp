/*
 * Hands text and caret to FitToLimit, writes both back and accepts the result, so an edit is
 * corrected in place.
 */
#include "inputlimitvalidator.h"

#include "inputlimit.h"

#include <algorithm>

InputLimitValidator::InputLimitValidator(int maxCharacters, QObject *parent)
    : QValidator(parent), m_maxCharacters(maxCharacters)
{ }

QValidator::State InputLimitValidator::validate(QString &text, int &cursor) const
{
    std::u16string fitted = text.toStdU16String();
    // A negative caret would wrap to a huge std::size_t.
    std::size_t position = std::size_t(std::max(cursor, 0));
    FitToLimit(fitted, position, std::size_t(m_maxCharacters));
    if (fitted.size() != std::size_t(text.size()))
        text = QString::fromStdU16String(fitted);
    cursor = int(position);
    return Acceptable;
}
