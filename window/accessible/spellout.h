// A text as a voice should spell it: each letter apart, so that it is not read as a word in some
// language of the voice's guessing.
#pragma once

#include <QString>
#include <QStringList>

inline QString SpellOut(const QString &text)
{
    QStringList letters;
    for (const QChar letter : text)
        letters << letter;
    return letters.join(u' ');
}
