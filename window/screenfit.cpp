#include "screenfit.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <qpa/qplatformscreen.h>

Q_LOGGING_CATEGORY(lcScreen, "bifid.screen")

namespace {

// A window is first shown before its window manager has framed it, and Qt knows its frame only
// after that (offscreen, a border without a title bar): each edge is taken as at least what most
// window managers draw at 96 dpi.
constexpr QMargins LeastFrame { 1, 24, 1, 1 };

QString Pixels(QSize size)
{
    return QStringLiteral("%1 × %2").arg(size.width()).arg(size.height());
}

QSize InPixels(QSize size, qreal ratio)
{
    return { qRound(size.width() * ratio), qRound(size.height() * ratio) };
}

// The free part of the screen in its own pixels. Qt keeps a scaled screen in whole scaled
// pixels, rounded: 768 pixels at 2.25 are 341 of them, which make 767 again. The platform's own
// screen (Qt's platform interface, stable since Qt 5) holds the pixels themselves.
QSize FreePixels(const QScreen &screen, qreal ratio)
{
    if (const QPlatformScreen *platform = screen.handle())
        return platform->availableGeometry().size();
    return InPixels(screen.availableGeometry().size(), ratio);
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
        if (const QScreen *screen = window->screen()) {
            const qreal ratio = window->devicePixelRatioF();
            const QRect inside = window->geometry();
            const QRect outside = window->frameGeometry();
            const QMargins frame(inside.left() - outside.left(), inside.top() - outside.top(),
                                 outside.right() - inside.right(),
                                 outside.bottom() - inside.bottom());
            const QString says = NotFitting(
                    { InPixels(inside.size(), ratio), frame * ratio, FreePixels(*screen, ratio) });
            if (!says.isEmpty())
                qCWarning(lcScreen).noquote() << says;
        }
        deleteLater();
        window->removeEventFilter(this);
        return false;
    }
};

} // namespace

QString NotFitting(const ScreenFit &fit)
{
    const QMargins frame(qMax(fit.frame.left(), LeastFrame.left()),
                         qMax(fit.frame.top(), LeastFrame.top()),
                         qMax(fit.frame.right(), LeastFrame.right()),
                         qMax(fit.frame.bottom(), LeastFrame.bottom()));
    const QSize needed = fit.window.grownBy(frame);
    if (fit.free.isEmpty()
        || (needed.width() <= fit.free.width() && needed.height() <= fit.free.height()))
        return {};
    return QStringLiteral("the window, %1 pixels with its title bar, is larger than the free part "
                          "of the screen, %2 pixels: part of it is out of sight. A smaller "
                          "QT_SCALE_FACTOR fits (see README.md).")
            .arg(Pixels(needed), Pixels(fit.free));
}

void TellWhenWindowDoesNotFit(QWidget *window)
{
#ifndef Q_OS_WASM // the page's own scaling fits the window to the browser
    window->installEventFilter(new FirstShowCheck(window));
#else
    Q_UNUSED(window);
#endif
}
