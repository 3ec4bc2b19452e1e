// Qt's own accessible interface for a text widget, passed through whole: a workaround overrides
// only the calls that Qt answers wrongly.
#pragma once

#include "accessibleproxy.h"

// Passes each text call to Qt's interface for the same widget, and offers itself as the text
// interface, so that a subclass's overrides are what a screen reader reaches. Qt's object calls
// its own methods and not those here: overriding characterCount alone leaves the forwarded
// textAtOffset as it was, so a subclass that changes the text must override each call that depends
// on it.
class TextAccessibleProxy : public AccessibleProxy, public QAccessibleTextInterface
{
public:
    // The interface given must have a text interface, as the pointer is used unchecked.
    explicit TextAccessibleProxy(QAccessibleInterface *qt)
        : AccessibleProxy(qt), m_qtText(qt->textInterface())
    { }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Handing out Qt's own pointer here would bypass the overrides.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return AccessibleProxy::interface_cast(type);
    }

    void selection(int index, int *start, int *end) const override
    {
        m_qtText->selection(index, start, end);
    }
    int selectionCount() const override { return m_qtText->selectionCount(); }
    void addSelection(int start, int end) override { m_qtText->addSelection(start, end); }
    void removeSelection(int index) override { m_qtText->removeSelection(index); }
    void setSelection(int index, int start, int end) override
    {
        m_qtText->setSelection(index, start, end);
    }
    int cursorPosition() const override { return m_qtText->cursorPosition(); }
    void setCursorPosition(int position) override { m_qtText->setCursorPosition(position); }
    // Shares its name with the text asked for by QAccessible::Text and hides that one from
    // unqualified calls in a subclass; m_qt->text(t) still reaches Qt's.
    QString text(int start, int end) const override { return m_qtText->text(start, end); }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *start,
                             int *end) const override
    {
        return m_qtText->textBeforeOffset(offset, type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *start,
                            int *end) const override
    {
        return m_qtText->textAfterOffset(offset, type, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *start,
                         int *end) const override
    {
        return m_qtText->textAtOffset(offset, type, start, end);
    }
    int characterCount() const override { return m_qtText->characterCount(); }
    void scrollToSubstring(int start, int end) override { m_qtText->scrollToSubstring(start, end); }
    QString attributes(int offset, int *start, int *end) const override
    {
        return m_qtText->attributes(offset, start, end);
    }
    QRect characterRect(int offset) const override { return m_qtText->characterRect(offset); }
    int offsetAtPoint(const QPoint &point) const override { return m_qtText->offsetAtPoint(point); }

protected:
    // Belongs to the interface passed to the constructor: not to be deleted by itself, and good
    // only as long as that one lives.
    QAccessibleTextInterface *m_qtText;
};
