#include "announcement.h"

#include "polybiussquare.h"
#include "spellout.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace {

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

Announcement last;

void Send(QWidget *window, const QString &message)
{
    QAccessibleAnnouncementEvent event(window, message);
    QAccessible::updateAccessibility(&event);
    last = { message, window, last.number + 1 };
}

Announcement Told()
{
    return last;
}

#else // Qt 6.4: no announcement, so a notification shown for a moment

class Notification final : public QAccessibleInterface
{
public:
    Notification(QWidget *window, QString message) : m_window(window), m_message(std::move(message))
    { }

    bool isValid() const override { return !m_window.isNull(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_window ? m_window->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_window.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? m_message : QString();
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    QPointer<QWidget> m_window;
    QString m_message;
};

QAccessible::Id lastId = 0;

// A screen reader asks for a message's words only when it comes to the message, which after quick
// presses is once the next ones are out: a message gone by then is heard as an empty
// notification. So the last few stay, more than a pupil presses while one is read.
constexpr qsizetype KeptMessages = 16;

void Keep(QAccessible::Id id)
{
    static QList<QAccessible::Id> kept; // oldest first
    kept.append(id);
    while (kept.size() > KeptMessages)
        QAccessible::deleteAccessibleInterface(kept.takeFirst());
}

void Send(QWidget *window, const QString &message)
{
    auto *notification = new Notification(window, message);
    lastId = QAccessible::registerAccessibleInterface(notification);
    QAccessibleEvent shown(notification, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    Keep(lastId);
}

// As a screen reader reads it back from the notification; what is not one tells nothing.
Announcement Told()
{
    QAccessibleInterface *told = lastId ? QAccessible::accessibleInterface(lastId) : nullptr;
    if (!told || told->role() != QAccessible::Notification)
        return {};
    return { told->text(QAccessible::Name), told->parent() ? told->parent()->object() : nullptr,
             lastId };
}

#endif

// Presses can come faster than a screen reader reads, and Orca 43 drops messages while it is far
// behind: after quick presses it told a square that was no longer shown, or the same ciphertext
// twice. So a message waits until the presses have paused, and only the latest of a burst goes
// out, saying what the window holds then. Waiting for the event loop alone is not enough: the
// presses of a burst come a tenth of a second apart, each handled long before the next arrives.
constexpr int QuickPressMs = 400;

class Hold final : public QObject
{
public:
    explicit Hold(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QStringLiteral("AnnouncementHold"));
        m_timer.setSingleShot(true);
        m_timer.setInterval(QuickPressMs);
        connect(&m_timer, &QTimer::timeout, this, [this] { Send(m_window, m_held); });
    }

    void Tell(const QString &message)
    {
        m_held = message;
        m_timer.start();
    }
    bool Holding() const { return m_timer.isActive(); }

private:
    QWidget *m_window;
    QTimer m_timer;
    QString m_held;
};

Hold *HoldOf(QWidget *window)
{
    return dynamic_cast<Hold *>(window->findChild<QObject *>(QStringLiteral("AnnouncementHold"),
                                                             Qt::FindDirectChildrenOnly));
}

// Told in the window of the control pressed, whether or not that window is still the active one
// (under wine the desktop now and then takes the activation for a moment).
void Tell(QWidget *from, const QString &message)
{
    QWidget *window = from ? from->window() : nullptr;
    if (!window)
        return;
    Hold *hold = HoldOf(window);
    if (!hold)
        hold = new Hold(window);
    hold->Tell(message);
}

} // namespace

void AnnounceCipherText(QWidget *from, const QString &cipherText)
{
    Tell(from,
         cipherText.isEmpty() ? QStringLiteral("криптиран текст: няма латински букви")
                              : QStringLiteral("криптиран текст: %1").arg(SpellOut(cipherText)));
}

QString SquareAsTold(const PolybiusSquare &square)
{
    QStringList rows;
    for (int row = 0; row < PolybiusSquare::Side; ++row)
        rows << QStringLiteral("ред %1: %2")
                        .arg(row + 1)
                        .arg(SpellOut(QString::fromStdU16String(square.RowText(row))));
    return rows.join(QStringLiteral("; "));
}

void AnnounceCleared(QWidget *from, const PolybiusSquare &square)
{
    Tell(from, QStringLiteral("полетата са празни, нов квадрат: %1").arg(SquareAsTold(square)));
}

void AnnounceInputFull(QWidget *from, int maxCharacters)
{
    Tell(from, QStringLiteral("полето е пълно: най-много %1 знака").arg(maxCharacters));
}

Announcement LastAnnouncement()
{
    return Told();
}

bool AnnouncementWaiting()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (const Hold *hold = HoldOf(window); hold && hold->Holding())
            return true;
    }
    return false;
}
