#include "announcement.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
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

void Send(QWidget *window, const QString &message)
{
    // The one before goes once this one is out, so that the two are told apart.
    const QAccessible::Id before = lastId;
    auto *notification = new Notification(window, message);
    lastId = QAccessible::registerAccessibleInterface(notification);
    QAccessibleEvent shown(notification, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    if (before)
        QAccessible::deleteAccessibleInterface(before);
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

void Announce(const QString &message)
{
    QWidget *focus = QApplication::focusWidget();
    QWidget *window = focus ? focus->window() : QApplication::activeWindow();
    if (!window)
        return;
    Send(window, message);
}

} // namespace

void AnnounceCipherText(const QString &cipherText)
{
    Announce(cipherText.isEmpty() ? QStringLiteral("криптиран текст: няма латински букви")
                                  : QStringLiteral("криптиран текст: %1").arg(cipherText));
}

void AnnounceCleared()
{
    Announce(QStringLiteral("полетата са празни, нов квадрат"));
}

Announcement LastAnnouncement()
{
    return Told();
}
