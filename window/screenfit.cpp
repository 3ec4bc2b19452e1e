#include "screenfit.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

Q_LOGGING_CATEGORY(lcScreen, "bifid.screen")

namespace {

QString Pixels(QSize size, qreal ratio)
{
    return QStringLiteral("%1 × %2")
            .arg(qRound(size.width() * ratio))
            .arg(qRound(size.height() * ratio));
}

// Looks when the window is first shown: its screen and scale are known then.
class FirstShowCheck final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto *window = static_cast<QWidget *>(watched);
        const QScreen *screen = window->screen();
        const QRect free = screen ? screen->availableGeometry() : QRect();
        const QSize needed = window->frameGeometry().size();
        if (!free.isEmpty() && (needed.width() > free.width() || needed.height() > free.height())) {
            const qreal ratio = window->devicePixelRatioF();
            qCWarning(lcScreen).noquote()
                    << "the window," << Pixels(needed, ratio)
                    << "pixels, is larger than the free part of the screen,"
                    << Pixels(free.size(), ratio)
                    << "pixels: part of it is out of sight. A smaller QT_SCALE_FACTOR fits (see "
                       "README.md).";
        }
        deleteLater();
        window->removeEventFilter(this);
        return false;
    }
};

} // namespace

void TellWhenWindowDoesNotFit(QWidget *window)
{
    window->installEventFilter(new FirstShowCheck(window));
}
