#include "lineeditaccessible.h"

#include "platformlog.h"
#include "textproxy.h"

#include <QLineEdit>

namespace {

class LineEditAccessible final : public TextAccessibleProxy
{
public:
    using TextAccessibleProxy::TextAccessibleProxy;

    QString attributes(int offset, int *start, int *end) const override
    {
        const QString attributes = m_qtText->attributes(offset, start, end);
        const int count = m_qtText->characterCount();
        if (attributes.isEmpty() && *start >= *end && offset >= 0 && offset < count) {
            *start = 0;
            *end = count;
        }
        return attributes;
    }
};

QAccessibleInterface *Factory(const QString &className, QObject *object)
{
    static bool askingQt = false;
    if (askingQt || className != u"QLineEdit" || !qobject_cast<QLineEdit *>(object))
        return nullptr;
    QAccessibleInterface *qt = QtsOwnAccessible(object, askingQt);
    if (!qt || !qt->textInterface()) {
        qCWarning(lcPlatform) << "Qt gave the line edit no text interface to wrap";
        return nullptr;
    }
    return new LineEditAccessible(qt);
}

} // namespace

void InstallLineEditAccessible()
{
    QAccessible::installFactory(Factory);
}
