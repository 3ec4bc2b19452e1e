/*
 * Keeps a line edit from selecting its text as the focus arrives. The filter sends a plain focus
 * event in place of the one that would select, swallows that one, and selects later or not at all.
 */
#include "selectafterfocus.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {

class Filter final : public QObject
{
public:
    enum Then { Select, LeaveUnselected };
    Filter(QLineEdit *box, Then then) : QObject(box), m_then(then) { }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Focus by a shortcut makes Qt select too, so LeaveUnselected catches it as well; Select
        // lets it through.
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason
            && (m_then == Select || reason != Qt::ShortcutFocusReason))
            return false;
        auto *box = static_cast<QLineEdit *>(watched);
        // The box takes the focus as from anywhere else, without selecting, and selects after.
        QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
        // This event comes back through the same filter, which lets it pass because of its reason.
        QCoreApplication::sendEvent(box, &plain);
        if (m_then == LeaveUnselected)
            return true;
        // Runs from the event loop: the focus may have left by then, and a box destroyed meanwhile
        // cancels the call.
        QTimer::singleShot(0, box, [box] {
            if (box->hasFocus())
                box->selectAll();
        });
        return true;
    }

private:
    Then m_then;
};

} // namespace

void SelectAfterFocusIsTold(QLineEdit *box)
{
    box->installEventFilter(new Filter(box, Filter::Select));
}

void EnterWithoutSelecting(QLineEdit *box)
{
    box->installEventFilter(new Filter(box, Filter::LeaveUnselected));
}
