/*
 * Puts the caret where a screen reader's edit of the input box ended. Each of the three edits is
 * passed to Qt's own editable interface through Edited, which compares the box's text before and
 * after and then moves the caret; other calls go on to TextAccessibleProxy.
 */
#include "inputaccessible.h"

#include "inputlineedit.h"
#include "textproxy.h"

#include <QAccessible>
#include <QLineEdit>

namespace {

// Qt's own interface for the box, with the edits by offset leaving the caret where they ended.
class InputAccessible final : public TextAccessibleProxy, public QAccessibleEditableTextInterface
{
public:
    InputAccessible(QLineEdit *box, QAccessibleInterface *qt)
        : TextAccessibleProxy(qt), m_box(box), m_qtEditable(qt->editableTextInterface())
    { }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast has to name this base: the result travels as a bare pointer, and the bases lie
        // at different addresses within the object.
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return TextAccessibleProxy::interface_cast(type);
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
        // An edit that changed nothing, or a read-only box, leaves the caret alone. Inserting 3
        // letters at 4 asks for caret 7; if the box then holds only 5 characters, qBound makes it
        // 5.
        const QString before = m_box->text();
        edit();
        if (m_box->text() != before && !m_box->isReadOnly())
            m_box->setCursorPosition(qBound(0, end, int(m_box->text().size())));
    }

    QLineEdit *m_box;
    QAccessibleEditableTextInterface *m_qtEditable;
};

} // namespace

void InstallInputAccessible()
{
    QAccessible::installFactory(
            WrappingFactory<InputLineEdit, InputAccessible, QAccessible::TextInterface,
                            QAccessible::EditableTextInterface>);
}
