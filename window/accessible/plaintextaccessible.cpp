#include "plaintextaccessible.h"

#include "platformlog.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

#include <optional>

namespace {

// Qt's own interface for the box, with the character geometry put right.
class PlainTextAccessible final : public QAccessibleInterface, public QAccessibleTextInterface
{
public:
    PlainTextAccessible(QPlainTextEdit *edit, QAccessibleInterface *qt)
        : m_edit(edit), m_qt(qt), m_qtText(qt->textInterface())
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

    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;

private:
    QPlainTextEdit *m_edit;
    QAccessibleInterface *m_qt; // Qt's cache keeps it and deletes it
    QAccessibleTextInterface *m_qtText;
};

// Where a position is laid out, taking the blocks as stacked one below the other from `from`'s
// top, the way QPlainTextEdit paints them. Lays the blocks on the way out if they are not yet.
std::optional<QRectF> StackedRect(const QTextBlock &from, int position)
{
    const QTextDocument *document = from.document();
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    const QTextBlock to = document->findBlock(position);
    if (!to.isValid())
        return std::nullopt;
    qreal top = 0;
    if (to.blockNumber() >= from.blockNumber()) {
        for (QTextBlock b = from; b.isValid() && b != to; b = b.next())
            top += b.isVisible() ? layout->blockBoundingRect(b).height() : 0;
    } else {
        for (QTextBlock b = to; b.isValid() && b != from; b = b.next())
            top -= b.isVisible() ? layout->blockBoundingRect(b).height() : 0;
    }
    layout->blockBoundingRect(to); // lays the block out
    const QTextLayout *lines = to.layout();
    const int relative = position - to.position();
    const QTextLine line = lines->lineForTextPosition(relative);
    if (!line.isValid())
        return std::nullopt;
    const qreal x = line.cursorToX(relative);
    qreal width = 0;
    if (relative + 1 <= line.textStart() + line.textLength())
        width = line.cursorToX(relative + 1) - x;
    if (width <= 0) // the line's end, a block's end
        width = QFontMetricsF(document->defaultFont()).averageCharWidth();
    return QRectF(lines->position().x() + x, top + lines->position().y() + line.y(), width,
                  line.height());
}

QRect PlainTextAccessible::characterRect(int offset) const
{
    if (offset < 0 || offset >= characterCount())
        return {};
    // Measured from the block at the top of the view, whose place Qt reports right.
    QTextCursor top = m_edit->cursorForPosition(QPoint(0, 0));
    top.movePosition(QTextCursor::StartOfBlock);
    const std::optional<QRectF> origin = StackedRect(top.block(), top.position());
    const std::optional<QRectF> at = StackedRect(top.block(), offset);
    if (!origin || !at)
        return {};
    const QPointF shown = m_edit->cursorRect(top).topLeft() + (at->topLeft() - origin->topLeft());
    const QRect inViewport = QRectF(shown, at->size()).toAlignedRect();
    return { m_edit->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size() };
}

int PlainTextAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint inViewport = m_edit->viewport()->mapFromGlobal(point);
    if (!m_edit->viewport()->rect().contains(inViewport))
        return -1;
    return m_edit->cursorForPosition(inViewport).position();
}

QAccessibleInterface *Factory(const QString &className, QObject *object)
{
    static bool askingQt = false;
    auto *edit = qobject_cast<QPlainTextEdit *>(object);
    if (askingQt || !edit || className != u"QPlainTextEdit")
        return nullptr;
    // Qt's interface comes from Qt's factory, reached by asking again with this one stood aside.
    // Qt's cache then holds both for the box, and finds the later one, this, from then on: so
    // Qt 6.4 to 6.8 behave, which promise neither that re-entry nor that cache.
    askingQt = true;
    QAccessibleInterface *qt = QAccessible::queryAccessibleInterface(object);
    askingQt = false;
    if (!qt || !qt->textInterface()) {
        qCWarning(lcPlatform) << "Qt gave the plain text box no text interface to wrap";
        return nullptr;
    }
    return new PlainTextAccessible(edit, qt);
}

} // namespace

void InstallPlainTextAccessible()
{
    QAccessible::installFactory(Factory);
}
