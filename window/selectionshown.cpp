#include "selectionshown.h"

#include <QAbstractItemView>
#include <QStyledItemDelegate>

namespace {

// A selected item is painted as if its view had the focus. Setting the inactive palette alone
// would not do: a themed Windows style takes the selection's look from the theme, by that state.
class ShownSelectionDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->state & QStyle::State_Selected)
            option->state |= QStyle::State_Active;
    }
};

} // namespace

void ShowSelectionWithoutFocus(QAbstractItemView *view)
{
    view->setItemDelegate(new ShownSelectionDelegate(view));
}
