// Keeps a line edit to whole characters, and to a number of them (code points, so an emoji counts
// once), whatever puts the text there: typing, pasting, dropping, an input method or a screen
// reader.
#pragma once

#include <QValidator>

class InputLimitValidator final : public QValidator
{
    Q_OBJECT

public:
    explicit InputLimitValidator(int maxCharacters, QObject *parent = nullptr);

    // Never refuses: a text over the limit loses the characters just before the cursor, which is
    // the tail of what was just inserted, so a long paste keeps its beginning.
    State validate(QString &text, int &cursor) const override;

private:
    int m_maxCharacters;
};
