/*
 * One QFocusFrame follows the application's focus among the given controls and is detached when
 * focus goes elsewhere.
 */
#include "focusmark.h"

#include <QApplication>
#include <QFocusFrame>

void ShowFocusMark(QWidget *window, const QList<QWidget *> &controls)
{
    auto *mark = new QFocusFrame(window);
    mark->setObjectName(QStringLiteral("FocusMark"));
    QObject::connect(qApp, &QApplication::focusChanged, mark,
                     [mark, controls](QWidget *, QWidget *now) {
                         mark->setWidget(controls.contains(now) ? now : nullptr);
                     });
    // The signal reports later changes only; focus already set is picked up here.
    if (controls.contains(window->focusWidget()))
        mark->setWidget(window->focusWidget());
}
