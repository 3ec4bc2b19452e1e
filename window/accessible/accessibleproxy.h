// Qt's own accessible interface for a widget, passed through whole: a workaround overrides only
// the calls that Qt answers wrongly.
#pragma once

#include "platformlog.h"

#include <QAccessible>
#include <QLatin1StringView>

#include <type_traits>

class AccessibleProxy : public QAccessibleInterface
{
public:
    explicit AccessibleProxy(QAccessibleInterface *qt) : m_qt(qt) { }

    bool isValid() const override { return m_qt->isValid(); }
    QObject *object() const override { return m_qt->object(); }
    QWindow *window() const override { return m_qt->window(); }
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        return m_qt->relations(match);
    }
    QAccessibleInterface *focusChild() const override { return m_qt->focusChild(); }
    QAccessibleInterface *childAt(int x, int y) const override { return m_qt->childAt(x, y); }
    QAccessibleInterface *parent() const override { return m_qt->parent(); }
    QAccessibleInterface *child(int index) const override { return m_qt->child(index); }
    int childCount() const override { return m_qt->childCount(); }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return m_qt->indexOfChild(child);
    }
    QString text(QAccessible::Text t) const override { return m_qt->text(t); }
    void setText(QAccessible::Text t, const QString &text) override { m_qt->setText(t, text); }
    QRect rect() const override { return m_qt->rect(); }
    QAccessible::Role role() const override { return m_qt->role(); }
    QAccessible::State state() const override { return m_qt->state(); }
    QColor foregroundColor() const override { return m_qt->foregroundColor(); }
    QColor backgroundColor() const override { return m_qt->backgroundColor(); }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return m_qt->interface_cast(type);
    }

protected:
    QAccessibleInterface *m_qt; // Qt's cache keeps it and deletes it
};

// Qt's own interface for `object`, asked for from a factory that would otherwise be asked again.
// Qt's cache then holds both for the object, and finds the later one, the factory's, from then on:
// so Qt 6.4 to 6.8 behave, which promise neither that re-entry nor that cache.
inline QAccessibleInterface *QtsOwnAccessible(QObject *object, bool &asking)
{
    asking = true;
    QAccessibleInterface *qt = QAccessible::queryAccessibleInterface(object);
    asking = false;
    return qt;
}

// A factory for `Widget`'s own class (not its subclasses, which Qt asks for under their own
// names): Qt's own interface for it in a `Wrapper`, built from the widget and Qt's interface or
// from Qt's alone. Where Qt's lacks an interface the wrapper passes on, Qt's is left alone.
template<typename Widget, typename Wrapper, QAccessible::InterfaceType... Needs>
QAccessibleInterface *WrappingFactory(const QString &className, QObject *object)
{
    static bool askingQt = false;
    auto *widget = qobject_cast<Widget *>(object);
    if (askingQt || !widget || className != QLatin1StringView(Widget::staticMetaObject.className()))
        return nullptr;
    QAccessibleInterface *qt = QtsOwnAccessible(object, askingQt);
    if (!qt || (... || !qt->interface_cast(Needs))) {
        qCWarning(lcPlatform) << "Qt gave" << className
                              << "no interface for its workaround to wrap";
        return nullptr;
    }
    if constexpr (std::is_constructible_v<Wrapper, Widget *, QAccessibleInterface *>)
        return new Wrapper(widget, qt);
    else
        return new Wrapper(qt);
}
