/*
 * Corrects what a screen reader is told of a line edit: characters without attributes become one
 * run, and a box marked by TellLetterByLetter is told spelt. Spelt decides on each call which of
 * the two texts is in force. Told turns the box's offsets into those of the spelt text and Shown
 * turns them back, so that Qt's own interface is asked in the box's terms.
 */
#include "lineeditaccessible.h"

#include "spellout.h"
#include "textproxy.h"

#include <QLineEdit>

namespace {

constexpr char LetterByLetter[] = "tellLetterByLetter";

class LineEditAccessible final : public TextAccessibleProxy
{
public:
    using TextAccessibleProxy::TextAccessibleProxy;

    QString text(QAccessible::Text t) const override
    {
        const QString qt = m_qt->text(t);
        return t == QAccessible::Value && Spelt() ? SpeltText() : qt;
    }

    // Qt's run of 3 to 3 at offset 3 of a six-letter box becomes 0 to 6. An offset outside the
    // text keeps what Qt gave, turned by Told.
    QString attributes(int offset, int *start, int *end) const override
    {
        const QString attributes = m_qtText->attributes(Shown(offset), start, end);
        *start = Told(*start);
        *end = Told(*end);
        const int count = characterCount();
        if ((Spelt() || (attributes.isEmpty() && *start >= *end)) && offset >= 0
            && offset < count) {
            *start = 0;
            *end = count;
        }
        return attributes;
    }

    // The rest is the spelt text's: offsets told are the box's doubled, a letter at each even one.
    int characterCount() const override
    {
        // Six letters have five spaces between them, 2 × 6 - 1 = 11, which must match the length
        // of what SpellOut makes; an empty box stays 0 and not -1.
        const int count = m_qtText->characterCount();
        return Spelt() && count > 0 ? 2 * count - 1 : count;
    }
    QString text(int start, int end) const override
    {
        if (!Spelt())
            return m_qtText->text(start, end);
        start = qBound(0, start, characterCount());
        end = qBound(start, end, characterCount());
        return SpeltText().mid(start, end - start);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *start,
                             int *end) const override
    {
        // Named by its class, Qt's general version is called and not the proxy's forwarding one.
        // It works from the text and characterCount given here, so its offsets are already told
        // ones.
        return Spelt() ? QAccessibleTextInterface::textBeforeOffset(offset, type, start, end)
                       : m_qtText->textBeforeOffset(offset, type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *start,
                            int *end) const override
    {
        return Spelt() ? QAccessibleTextInterface::textAfterOffset(offset, type, start, end)
                       : m_qtText->textAfterOffset(offset, type, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *start,
                         int *end) const override
    {
        return Spelt() ? QAccessibleTextInterface::textAtOffset(offset, type, start, end)
                       : m_qtText->textAtOffset(offset, type, start, end);
    }
    void selection(int index, int *start, int *end) const override
    {
        // The end is worked out first, as it is compared with the box's own start. Box offsets 1
        // to 3 of NNRKDI are told as 2 to 5: 2 × 3 = 6, less the space. An end at 6 is capped at
        // 11, which is odd and stays.
        m_qtText->selection(index, start, end);
        // From its first letter to its last, without the space after.
        *end = *end > *start ? Told(*end) - (Spelt() && Told(*end) % 2 == 0 ? 1 : 0) : Told(*end);
        *start = Told(*start);
    }
    void addSelection(int start, int end) override
    {
        m_qtText->addSelection(Shown(start), Shown(end));
    }
    void setSelection(int index, int start, int end) override
    {
        m_qtText->setSelection(index, Shown(start), Shown(end));
    }
    int cursorPosition() const override { return Told(m_qtText->cursorPosition()); }
    void setCursorPosition(int position) override { m_qtText->setCursorPosition(Shown(position)); }
    void scrollToSubstring(int start, int end) override
    {
        m_qtText->scrollToSubstring(Shown(start), Shown(end));
    }
    // A space told stands where the letter before it is drawn.
    QRect characterRect(int offset) const override
    {
        // Shown would not do, as it rounds up to a boundary: offset 5, a space, belongs to letter
        // 2, where Shown gives 3.
        return m_qtText->characterRect(Spelt() ? offset / 2 : offset);
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return Told(m_qtText->offsetAtPoint(point));
    }

private:
    // Read anew on each call, so a box may be marked after its interface was made.
    bool Spelt() const { return object() && object()->property(LetterByLetter).toBool(); }
    QString SpeltText() const { return SpellOut(m_qtText->text(0, m_qtText->characterCount())); }
    // The box's offset as told, and an offset told as the box's: a space goes with the boundary
    // after its letter. Negative offsets (none) pass as they are.
    int Told(int shown) const
    {
        // Caret 2 is told as 4; caret 6, at the end of six letters, as 11 and not 12, since no
        // space follows the last letter.
        return Spelt() && shown > 0 ? qMin(2 * shown, characterCount()) : shown;
    }
    // Told offsets 3 and 4 both give 2, so a caret set before or after a space lands in the same
    // place.
    int Shown(int told) const { return Spelt() && told > 0 ? (told + 1) / 2 : told; }
};

} // namespace

void InstallLineEditAccessible()
{
    QAccessible::installFactory(
            WrappingFactory<QLineEdit, LineEditAccessible, QAccessible::TextInterface>);
}

void TellLetterByLetter(QLineEdit *box)
{
    box->setProperty(LetterByLetter, true);
}
