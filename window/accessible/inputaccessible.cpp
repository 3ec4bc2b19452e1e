#include "inputaccessible.h"

#include "platformlog.h"

#include <QAccessible>
#include <QLineEdit>

namespace {

// Qt's own interface for the box, with the edits by offset leaving the caret where they ended.
class InputAccessible final : public QAccessibleInterface, public QAccessibleEditableTextInterface
{
public:
    InputAccessible(QLineEdit *box, QAccessibleInterface *qt)
        : m_box(box), m_qt(qt), m_qtEditable(qt->editableTextInterface())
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
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return m_qt->interface_cast(type);
    }

    void deleteText(int startOffset, int endOffset) override
    {
        Edited([&] { m_qtEditable->deleteText(startOffset, endOffset); }, startOffset);
    }
    void insertText(int offset, const QString &text) override
    {
        Edited([&] { m_qtEditable->insertText(offset, text); }, offset + int(text.size()));
    }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        Edited([&] { m_qtEditable->replaceText(startOffset, endOffset, text); },
               startOffset + int(text.size()));
    }

private:
    // What the limit cut, the caret cannot follow: it stops at the end of what is left.
    template<typename Edit>
    void Edited(Edit edit, int end)
    {
        const QString before = m_box->text();
        edit();
        if (m_box->text() != before && !m_box->isReadOnly())
            m_box->setCursorPosition(qBound(0, end, int(m_box->text().size())));
    }

    QLineEdit *m_box;
    QAccessibleInterface *m_qt; // Qt's cache keeps it and deletes it
    QAccessibleEditableTextInterface *m_qtEditable;
};

QAccessibleInterface *Factory(const QString &className, QObject *object)
{
    static bool askingQt = false;
    auto *box = qobject_cast<QLineEdit *>(object);
    if (askingQt || !box || className != u"InputLineEdit")
        return nullptr;
    // Qt's interface comes from Qt's factory, asked again with this one stood aside, as for the
    // explanation's box (plaintextaccessible.cpp).
    askingQt = true;
    QAccessibleInterface *qt = QAccessible::queryAccessibleInterface(object);
    askingQt = false;
    if (!qt || !qt->editableTextInterface()) {
        qCWarning(lcPlatform) << "Qt gave the input box no editable text interface to wrap";
        return nullptr;
    }
    return new InputAccessible(box, qt);
}

} // namespace

void InstallInputAccessible()
{
    QAccessible::installFactory(Factory);
}
