#include "menukeys.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QShortcut>
#include <QTimer>

namespace {

void StartOnFirstItem(QMenu *menu)
{
    if (!menu->isVisible() || menu->activeAction())
        return;
    for (QAction *action : menu->actions()) {
        if (action->isVisible() && action->isEnabled() && !action->isSeparator()) {
            menu->setActiveAction(action);
            return;
        }
    }
}

// Watches the whole application: the menus are made by the controls as they are asked for.
class KeyboardMenuStart final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ContextMenu
            && static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
            // The menu opens while the event is handled; a control that has none shows nothing,
            // and a later menu is not this key's.
            m_fromKeyboard = true;
            QTimer::singleShot(0, this, [this] { m_fromKeyboard = false; });
        } else if (event->type() == QEvent::Show && m_fromKeyboard) {
            if (auto *menu = qobject_cast<QMenu *>(watched)) {
                m_fromKeyboard = false;
                // Once the menu has told that it opened: its item is then heard as the focus in it.
                QTimer::singleShot(0, menu, [menu] { StartOnFirstItem(menu); });
            }
        }
        return false;
    }

private:
    bool m_fromKeyboard = false;
};

} // namespace

void UseContextMenuKeys(QWidget *window)
{
    auto *shiftF10 = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), window);
    // As Qt sends the Menu key's: to the focused control, at its caret or current row. Windows then
    // gives Qt the key itself instead of a menu request of its own, so it opens one menu.
    QObject::connect(shiftF10, &QShortcut::activated, window, [window] {
        QWidget *control = window->focusWidget();
        if (!control || !control->isEnabled())
            return;
        const QPoint at = control->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, at, control->mapToGlobal(at));
        QApplication::sendEvent(control, &event);
    });
    qApp->installEventFilter(new KeyboardMenuStart(window));
}
