/*
 * Collects Qt's accessibility events as text for tests to compare. Qt calls a plain function
 * without any context, so Record finds the living recorder through one file-wide pointer, which
 * the constructor sets and the destructor resets. Each event is described while it is being
 * delivered, as the event and its object need not outlive the call. Events() then only filters
 * what was stored.
 */
#include "accessibilityrecorder.h"

#include <QMetaEnum>

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

AccessibilityRecorder *recording = nullptr;

QPlatformAccessibility *Platform()
{
    return QGuiApplicationPrivate::platformIntegration()->accessibility();
}

QString Describe(QAccessibleEvent *event)
{
    QObject *object = event->object();
    const QString owner = object->objectName().isEmpty()
            ? QString::fromLatin1(object->metaObject()->className())
            : object->objectName();
    // A negative child means that the event concerns the object itself.
    if (event->child() < 0)
        return owner;
    QAccessibleInterface *target = event->accessibleInterface();
    if (!target)
        return QStringLiteral("%1 child %2").arg(owner).arg(event->child());
    if (QAccessibleTableCellInterface *cell = target->tableCellInterface())
        return QStringLiteral("%1 row %2").arg(owner).arg(cell->rowIndex());
    return QStringLiteral("%1 item %2").arg(owner, target->text(QAccessible::Name));
}

} // namespace

AccessibilityRecorder::AccessibilityRecorder()
{
    // There is one pointer and one update handler, so two recorders must not live at once.
    Q_ASSERT(!recording);
    // Set before the handler is installed, so the first event already finds its recorder.
    recording = this;
    QAccessible::installUpdateHandler(&AccessibilityRecorder::Record);
    Platform()->setActive(true);
}

AccessibilityRecorder::~AccessibilityRecorder()
{
    Platform()->setActive(false);
    QAccessible::installUpdateHandler(nullptr);
    recording = nullptr;
}

QStringList AccessibilityRecorder::Events(const QList<QAccessible::Event> &types) const
{
    const QMetaEnum names = QMetaEnum::fromType<QAccessible::Event>();
    QStringList events;
    for (const auto &[type, where] : m_events) {
        if (types.contains(type))
            events << QLatin1StringView(names.valueToKey(type)) + u' ' + where;
    }
    return events;
}

void AccessibilityRecorder::Record(QAccessibleEvent *event)
{
    if (recording)
        recording->m_events.append({ event->type(), Describe(event) });
}
