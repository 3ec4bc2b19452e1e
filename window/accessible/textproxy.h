// Qt's own accessible interface for a text widget, passed through whole: a workaround overrides
// only the calls that Qt answers wrongly.
#pragma once

#include <QAccessible>

class TextAccessibleProxy : public QAccessibleInterface, public QAccessibleTextInterface
{
public:
    explicit TextAccessibleProxy(QAccessibleInterface *qt) : m_qt(qt), m_qtText(qt->textInterface())
    { }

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
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return m_qt->interface_cast(type);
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
    QAccessibleInterface *m_qt; // Qt's cache keeps it and deletes it
    QAccessibleTextInterface *m_qtText;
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
