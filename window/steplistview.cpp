#include "steplistview.h"

#include "accessible/pickedrowfocus.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalBlocker>

StepListView::StepListView(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
}

namespace {

class StepItem final : public QListWidgetItem
{
public:
    StepItem(const QString &text, std::function<QString(int)> describe, int row)
        : QListWidgetItem(text), m_describe(std::move(describe)), m_row(row)
    { }

    QVariant data(int role) const override
    {
        if (role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole)
            return m_describe(m_row);
        return QListWidgetItem::data(role);
    }

private:
    std::function<QString(int)> m_describe;
    int m_row;
};

} // namespace

void StepListView::SetSteps(const QStringList &entries, const std::function<QString(int)> &describe)
{
    clear();
    for (int row = 0; row < entries.size(); ++row)
        addItem(new StepItem(entries.at(row), describe, row));
}

void StepListView::ShowPickedRow(int row)
{
    if (row < 0 || row >= count()) {
        clearSelection();
        return;
    }
    const QModelIndex index = model()->index(row, 0);
    // The current row is where focus sits for a screen reader: only the focused list moves it.
    if (hasFocus())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    else
        selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

void StepListView::ScrollTogether(const QList<StepListView *> &lists)
{
    for (StepListView *from : lists) {
        connect(from->verticalScrollBar(), &QScrollBar::valueChanged, from, [lists](int value) {
            for (StepListView *to : lists)
                to->verticalScrollBar()->setValue(value);
        });
    }
}

void StepListView::keyPressEvent(QKeyEvent *event)
{
    // With no step picked, the current row is only where focus landed: the first Down picks the
    // first step rather than the one below it, and the first Up the last.
    const bool down = event->key() == Qt::Key_Down;
    const bool up = event->key() == Qt::Key_Up;
    if ((down || up) && event->modifiers() == Qt::NoModifier && count() > 0
        && selectedItems().isEmpty()) {
        // Focus may already sit on that row; moving onto it anew is what a screen reader speaks.
        selectionModel()->clearCurrentIndex();
        setCurrentRow(down ? 0 : count() - 1, QItemSelectionModel::ClearAndSelect);
        return;
    }
    QListWidget::keyPressEvent(event);
}

void StepListView::focusInEvent(QFocusEvent *event)
{
    const QList<QListWidgetItem *> picked = selectedItems();
#ifdef Q_OS_WIN
    // Qt's UI Automation tells focus on a list as focus on its current row, once the focus event
    // is over: the row is made current before that without a word, or a screen reader would be
    // told of the same row two or three times.
    const QSignalBlocker quiet(selectionModel());
#endif
    if (!picked.isEmpty())
        selectionModel()->setCurrentIndex(indexFromItem(picked.first()),
                                          QItemSelectionModel::NoUpdate);
    QListWidget::focusInEvent(event);
#ifndef Q_OS_WIN
    if (!picked.isEmpty())
        TellPickedRowFocusAfterList(this);
#endif
}

void StepListView::focusOutEvent(QFocusEvent *event)
{
    QListWidget::focusOutEvent(event);
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}
