// The input box. A line edit whose validator cuts what is over the limit loses its whole undo
// history at each cut, so text that cannot fit is cut before it reaches the box. A pupil who
// cannot see the box is told when it is full, once for each run of refused keys.
#pragma once

#include <QLineEdit>

class InputLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    InputLineEdit(int maxCharacters, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // The beginning of `added` that fits in place of the selection, in whole characters.
    QString Fitting(const QString &added) const;
    // Once until the text changes, or the focus leaves.
    void TellFull();

    int m_maxCharacters;
    bool m_toldFull = false;
};
