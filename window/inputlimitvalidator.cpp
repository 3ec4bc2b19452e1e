#include "inputlimitvalidator.h"

#include <QStringView>

namespace {

qsizetype CharacterCount(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()))
            ++count;
    }
    return count;
}

// UTF-16 length of the last character before position end (2 for a surrogate pair).
qsizetype LengthOfCharacterBefore(QStringView text, qsizetype end)
{
    if (end >= 2 && text[end - 1].isLowSurrogate() && text[end - 2].isHighSurrogate())
        return 2;
    return 1;
}

} // namespace

InputLimitValidator::InputLimitValidator(int maxCharacters, QObject *parent)
    : QValidator(parent), m_maxCharacters(maxCharacters)
{
}

QValidator::State InputLimitValidator::validate(QString &text, int &cursor) const
{
    qsizetype excess = CharacterCount(text) - m_maxCharacters;
    if (excess <= 0)
        return Acceptable;

    qsizetype end = qBound(qsizetype(0), qsizetype(cursor), text.size());
    while (excess > 0 && end > 0) {
        const qsizetype length = LengthOfCharacterBefore(text, end);
        text.remove(end - length, length);
        end -= length;
        --excess;
    }
    // Nothing left before the cursor to take: cut from the end instead.
    while (excess > 0) {
        const qsizetype length = LengthOfCharacterBefore(text, text.size());
        text.chop(length);
        --excess;
    }
    cursor = int(qMin(end, text.size()));
    return Acceptable;
}
