// What a screen reader is told, recorded offscreen. Qt sends its accessibility events only while
// the platform says that a screen reader listens, which the offscreen platform never does: the
// recorder says so for as long as it lives, and keeps each event as a short text.
#pragma once

#include <QAccessible>
#include <QStringList>

class AccessibilityRecorder
{
public:
    AccessibilityRecorder();
    ~AccessibilityRecorder();
    AccessibilityRecorder(const AccessibilityRecorder &) = delete;
    AccessibilityRecorder &operator=(const AccessibilityRecorder &) = delete;

    // The events of the given types since the last Clear(), oldest first, each as its type and
    // where it is: "Focus List1(2) row 1" (a row of a list), "Focus QMenu item Копиране" (an item
    // of a menu), "PopupMenuStart QMenu" (the object alone, by name or else by class).
    QStringList Events(const QList<QAccessible::Event> &types) const;
    void Clear() { m_events.clear(); }

private:
    static void Record(QAccessibleEvent *event);

    QList<std::pair<QAccessible::Event, QString>> m_events;
};
