// One column of the encryption steps on screen. Beyond a plain list: each row carries the words of
// its whole step, the first arrow key picks a step when none is picked yet, and only while the
// list has focus does it hold a current row, so that a screen reader hears focus in this list
// alone and not in its three neighbours.
#pragma once

#include <QListWidget>

#include <functional>

class StepListView : public QListWidget
{
    Q_OBJECT

public:
    explicit StepListView(QWidget *parent = nullptr);

    // Replaces the rows; describe(k) gives row k's tooltip and accessible description, worked out
    // only when a tooltip or a screen reader asks for it, not for every row of every list at each
    // press.
    void SetSteps(const QStringList &entries, const std::function<QString(int)> &describe);
    // Shows `row` (-1: none) as the picked step and scrolls it into view.
    void ShowPickedRow(int row);

    // Keeps the lists' top rows the same however one of them is scrolled.
    static void ScrollTogether(const QList<StepListView *> &lists);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
