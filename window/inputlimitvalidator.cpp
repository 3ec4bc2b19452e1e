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
{ }

QValidator::State InputLimitValidator::validate(QString &text, int &cursor) const
{
    // Edits by offset (a screen reader's delete, say) can split a surrogate pair; the halves left
    // behind are no characters, so they go.
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const bool paired =
                (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                || (text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate());
        if (text[i].isSurrogate() && !paired) {
            text.remove(i, 1);
            if (cursor > i)
                --cursor;
        }
    }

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
