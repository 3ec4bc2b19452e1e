// The program as its own main starts it (built in here under another name), and then its windows of
// their own: a tooltip and a context menu are not children that take the window's font from it,
// so they show it only if the program gave it to the whole application.
#include "cipherwindow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>

#include <cstdio>

// Starts the program through ProgramMain, opens tooltips and context menus in it and compares
// their fonts with CipherWindow::WindowFont(). ProbeOnceRunning is called while the application
// object is being built and queues Probe, which therefore runs in the event loop, when the window
// is expected to exist. Probe drives the controls by object name, Check counts into passes and
// failures, and the exit code handed to the event loop is 0 when nothing failed.
int ProgramMain(int argc, char *argv[]);

namespace {

int passes = 0;
int failures = 0;

// A null `shown` counts as a failure, so a popup that did not open cannot pass unnoticed.
void Check(const QString &what, QWidget *shown)
{
    const QFont expected = CipherWindow::WindowFont();
    QString problem;
    if (!shown)
        problem = QStringLiteral("nothing was shown");
    else if (shown->font().family() != expected.family()
             || shown->font().pointSizeF() != expected.pointSizeF()
             || shown->font().weight() != expected.weight())
        problem = QStringLiteral("shown in %1").arg(shown->font().toString());
    if (problem.isEmpty()) {
        std::printf("PASS   : %s\n", qPrintable(what));
        ++passes;
    } else {
        std::printf("FAIL!  : %s: %s\n", qPrintable(what), qPrintable(problem));
        ++failures;
    }
}

// The visible window of its own of the given class, under `parent`.
QWidget *ShownWindow(QWidget *parent, const char *className)
{
    // A popup menu is a window and still a QObject child of its control, so findChildren reaches
    // it.
    for (QWidget *widget : parent->findChildren<QWidget *>()) {
        if (widget->isWindow() && widget->isVisible() && widget->inherits(className))
            return widget;
    }
    return nullptr;
}

QWidget *ToolTipOver(QWidget *widget, QPoint at)
{
    // Sending the event directly does without the hover delay.
    QHelpEvent event(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    QWidget *tip = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->inherits("QTipLabel"))
            tip = window;
    }
    // The label is deleted later, not here, so Check may still read its font.
    QToolTip::hideText();
    return tip;
}

// The two differ for a text edit: its viewport receives the event, but the menu is a child of the
// edit.
QWidget *ContextMenuOf(QWidget *owner, QWidget *receiver)
{
    const QPoint at = receiver->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, receiver->mapToGlobal(at));
    QApplication::sendEvent(receiver, &event);
    QWidget *menu = ShownWindow(owner, "QMenu");
    if (menu)
        menu->close();
    // A menu set to delete itself on close does so through deleteLater, so the pointer holds until
    // the event loop runs again.
    return menu;
}

void Probe()
{
    CipherWindow *window = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<CipherWindow *>(widget))
            window = found;
    }
    if (!window) {
        std::printf("FAIL!  : the program showed no window\n");
        QCoreApplication::exit(1);
        return;
    }
    auto *cell = window->findChild<QLabel *>(QStringLiteral("Label3(0)"));
    Check(QStringLiteral("a square cell's tooltip"), ToolTipOver(cell, cell->rect().center()));

    auto *input = window->findChild<QLineEdit *>(QStringLiteral("Text2(0)"));
    input->setText(QStringLiteral("Rodina"));
    // The step lists are filled by this click; item(0) below needs a row to exist.
    window->findChild<QPushButton *>(QStringLiteral("Command1(0)"))->click();
    auto *list = window->findChild<QListWidget *>(QStringLiteral("List1(2)"));
    Check(QStringLiteral("a step row's tooltip"),
          ToolTipOver(list->viewport(), list->visualItemRect(list->item(0)).center()));

    Check(QStringLiteral("the input box's context menu"), ContextMenuOf(input, input));
    auto *explanation = window->findChild<QPlainTextEdit *>(QStringLiteral("Text1(0)"));
    Check(QStringLiteral("the explanation's context menu"),
          ContextMenuOf(explanation, explanation->viewport()));

    std::printf("%d passed, %d failed\n", passes, failures);
    std::fflush(stdout);
    QCoreApplication::exit(failures == 0 ? 0 : 1);
}

void ProbeOnceRunning()
{
    QTimer::singleShot(0, qApp, &Probe);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(ProbeOnceRunning)

int main(int argc, char *argv[])
{
    return ProgramMain(argc, argv);
}
