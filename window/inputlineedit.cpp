/*
 * Keys, pastes and input method commits are measured by Fitting before QLineEdit sees them, and
 * only the part that fits goes on. Whatever is cut or refused ends in TellFull, which stays silent
 * while m_toldFull is set. A text change or loss of focus clears that flag.
 */
#include "inputlineedit.h"

#include "accessible/announcement.h"
#include "inputlimitvalidator.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

InputLineEdit::InputLineEdit(int maxCharacters, QWidget *parent)
    : QLineEdit(parent), m_maxCharacters(maxCharacters)
{
    // Still needed for what arrives as a whole new text: a screen reader's edits.
    setValidator(new InputLimitValidator(maxCharacters, this));
    connect(this, &QLineEdit::textChanged, this, [this] { m_toldFull = false; });
}

void InputLineEdit::TellFull()
{
    if (m_toldFull)
        return;
    m_toldFull = true;
    AnnounceInputFull(this, m_maxCharacters);
}

QString InputLineEdit::Fitting(const QString &added) const
{
    // Counted in code points, not UTF-16 units. The selection is left out because the new text
    // replaces it: with a limit of 10, 9 characters and 2 of them selected, 7 are kept and 3 fit.
    const qsizetype kept =
            QStringView(text()).toUcs4().size() - QStringView(selectedText()).toUcs4().size();
    const qsizetype room = qMax(qsizetype(0), m_maxCharacters - kept);
    // Halves of a surrogate pair are no characters and go; U+FFFD itself is one and stays.
    QString fitting;
    qsizetype characters = 0;
    for (qsizetype i = 0; i < added.size() && characters < room; ++i) {
        if (added[i].isHighSurrogate() && i + 1 < added.size() && added[i + 1].isLowSurrogate()) {
            fitting += added[i];
            fitting += added[++i];
            ++characters;
        } else if (!added[i].isSurrogate()) {
            fitting += added[i];
            ++characters;
        }
    }
    return fitting;
}

void InputLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (!isReadOnly() && event->matches(QKeySequence::Paste)) {
        const QString pasted = QGuiApplication::clipboard()->text();
        const QString fitting = Fitting(pasted);
        // An empty insert would still delete the selection. Inserting comes before telling, since
        // textChanged clears m_toldFull.
        if (!pasted.isEmpty())
            insert(fitting);
        if (fitting != pasted)
            TellFull();
        event->accept();
        return;
    }
    // Ctrl and Ctrl+Shift make shortcuts, whatever text the key event carries.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool shortcut = modifiers == Qt::ControlModifier
            || modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    const QString typed = event->text();
    // Backspace and other control characters are not printable, so they still reach QLineEdit when
    // the box is full.
    if (!isReadOnly() && !shortcut && !typed.isEmpty() && typed.at(0).isPrint()
        && Fitting(typed).isEmpty()) {
        event->accept(); // refused whole, as a plain length limit refuses it
        TellFull();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void InputLineEdit::inputMethodEvent(QInputMethodEvent *event)
{
    const QString fitting = Fitting(event->commitString());
    if (fitting == event->commitString()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // The copy keeps the preedit, its attributes and the replacement range; only the committed
    // text is shortened.
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    cut.setCommitString(fitting, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&cut);
    event->accept();
    TellFull();
}

void InputLineEdit::focusOutEvent(QFocusEvent *event)
{
    // Coming back to a full box lets the next refused key be told again.
    m_toldFull = false;
    QLineEdit::focusOutEvent(event);
}
