/*
 * Answers two of a step list's texts itself: the help is the widget's own "What's This" text, read
 * at each call, and the accelerator is empty. The rest is asked of Qt.
 */
#include "steplistaccessible.h"

#include "accessibleproxy.h"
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

} // namespace

void InstallStepListAccessible()
{
    QAccessible::installFactory(
            WrappingFactory<StepListView, StepListAccessible, QAccessible::TableInterface>);
}
