#include "selectionshown.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

namespace {

// A selected item is painted as if its view had the focus. Setting the inactive palette alone
// would not do: a themed Windows style takes the selection's look from the theme, by that state.
class ShownSelectionDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // A focused list's current row that is not picked: the styles' own mark for it is all but
        // invisible (Fusion's is 1.16 : 1 against white). It gets a ring in the picked step's
        // colour instead, 5.5 : 1 against the list, as plain as the boxes' focus mark.
        const bool current =
                (option.state & QStyle::State_HasFocus) && !(option.state & QStyle::State_Selected);
        if (!current) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem unmarked = option;
        unmarked.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, unmarked, index);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(Qt::NoPen);
        painter->setBrush(option.palette.brush(QPalette::Active, QPalette::Highlight));
        const QRect outer = option.rect;
        const QRect inner = outer.adjusted(CurrentRing, CurrentRing, -CurrentRing, -CurrentRing);
        painter->drawPath([&] {
            QPainterPath ring;
            ring.addRect(outer);
            ring.addRect(inner);
            return ring;
        }());
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->state & QStyle::State_Selected)
            option->state |= QStyle::State_Active;
    }

private:
    static constexpr int CurrentRing = 2; // pixels, as the boxes' mark
};

} // namespace

void ShowSelectionWithoutFocus(QAbstractItemView *view)
{
    view->setItemDelegate(new ShownSelectionDelegate(view));
}
