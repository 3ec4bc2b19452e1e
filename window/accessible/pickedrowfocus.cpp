/*
 * Tells the focus on a list's picked row once more. The call is queued, so it runs after the focus
 * event that asked for it and looks at the list afresh.
 */
#include "pickedrowfocus.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QItemSelectionModel>
#include <QPointer>

namespace {

void TellPickedRowFocus(QAbstractItemView *view)
{
    const QModelIndex current = view->currentIndex();
    // By now the focus may have moved on or the row been unpicked. A valid current index also
    // means that there is a selection model to ask.
    if (!view->hasFocus() || !current.isValid() || !view->selectionModel()->isSelected(current))
        return;
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(view);
    QAccessibleTableInterface *table = list ? list->tableInterface() : nullptr;
    QAccessibleInterface *row = table ? table->cellAt(current.row(), 0) : nullptr;
    if (!row)
        return;
    QAccessibleEvent focus(view, QAccessible::Focus);
    // The event is the list's; the child index points it at the row.
    focus.setChild(list->indexOfChild(row));
    QAccessible::updateAccessibility(&focus);
}

} // namespace

void TellPickedRowFocusAfterList(QAbstractItemView *list)
{
    QMetaObject::invokeMethod(
            list,
            [view = QPointer<QAbstractItemView>(list)] {
                if (view)
                    TellPickedRowFocus(view);
            },
            Qt::QueuedConnection);
}
