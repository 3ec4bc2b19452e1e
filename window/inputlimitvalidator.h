// Keeps a line edit within the input's limit (the rules' FitToLimit), whatever puts the text there:
// typing, pasting, dropping, an input method or a screen reader.
#pragma once

#include <QValidator>

class InputLimitValidator final : public QValidator
{
    Q_OBJECT

public:
    explicit InputLimitValidator(int maxCharacters, QObject *parent = nullptr);

    // Never refuses: what is over the limit is cut, so a long paste keeps its beginning.
    State validate(QString &text, int &cursor) const override;

private:
    int m_maxCharacters;
};
