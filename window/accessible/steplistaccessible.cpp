#include "steplistaccessible.h"

#include "accessibleproxy.h"
#include "platformlog.h"
#include "steplistview.h"

namespace {

class StepListAccessible final : public AccessibleProxy
{
public:
    using AccessibleProxy::AccessibleProxy;

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Help)
            return static_cast<const QWidget *>(object())->whatsThis();
        if (t == QAccessible::Accelerator)
            return {};
        return m_qt->text(t);
    }
};

QAccessibleInterface *Factory(const QString &className, QObject *object)
{
    static bool askingQt = false;
    if (askingQt || className != u"StepListView" || !qobject_cast<StepListView *>(object))
        return nullptr;
    QAccessibleInterface *qt = QtsOwnAccessible(object, askingQt);
    if (!qt || !qt->tableInterface()) {
        qCWarning(lcPlatform) << "Qt gave the step list no table interface to wrap";
        return nullptr;
    }
    return new StepListAccessible(qt);
}

} // namespace

void InstallStepListAccessible()
{
    QAccessible::installFactory(Factory);
}
