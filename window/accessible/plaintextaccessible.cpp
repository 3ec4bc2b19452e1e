#include "plaintextaccessible.h"

#include "textproxy.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

#include <optional>

namespace {

// Qt's own interface for the box, with the character geometry put right.
class PlainTextAccessible final : public TextAccessibleProxy
{
public:
    PlainTextAccessible(QPlainTextEdit *edit, QAccessibleInterface *qt)
        : TextAccessibleProxy(qt), m_edit(edit)
    { }

    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;

    // The parts of the box (its viewport, the scroll bar and their frames) have no name, and Qt
    // tells the viewport as taking the keyboard focus that only the box takes: the box is told as
    // one whole, whose text is all there is to read.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

private:
    QPlainTextEdit *m_edit;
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
    const QRectF drawn(shown, at->size());
    // Scrolled up out of view, a line is drawn nowhere, or no more than a sliver of it (Qt 6.8
    // leaves the last row of the line above in view). Orca's flat review takes any place in the
    // window as shown, and would read such a line with whatever is drawn beside its place, above
    // the box; it takes a line as in view once its middle is. Below the view they keep their
    // places, below the box: Orca finds the lines in view by halving, and takes a character that
    // has no place for one above them.
    if (drawn.center().y() < 0)
        return {};
    const QRect inViewport = drawn.toAlignedRect();
    return { m_edit->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size() };
}

int PlainTextAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint inViewport = m_edit->viewport()->mapFromGlobal(point);
    if (!m_edit->viewport()->rect().contains(inViewport))
        return -1;
    return m_edit->cursorForPosition(inViewport).position();
}

} // namespace

void InstallPlainTextAccessible()
{
    QAccessible::installFactory(
            WrappingFactory<QPlainTextEdit, PlainTextAccessible, QAccessible::TextInterface>);
}
