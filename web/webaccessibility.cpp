#include "webaccessibility.h"

#include "platformlog.h"

#include <QAccessible>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QWidget>
// Qt 6.8's private API: the platform's accessibility, which the mirror switches on (below).
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <map>

using emscripten::val;

namespace {

constexpr char RootId[] = "bifid-a11y";

// What a role becomes in the page: the element, its ARIA role, and whether the children of the
// control are mirrored into it too (a group's are; a list's rows are mirrored as its options).
struct Kind
{
    const char *tag = nullptr;
    const char *role = nullptr;
    bool descend = false;
};

Kind KindOf(QAccessibleInterface *iface)
{
    switch (iface->role()) {
    case QAccessible::EditableText:
        return iface->state().multiLine ? Kind { "textarea", "textbox", false }
                                        : Kind { "input", "textbox", false };
    case QAccessible::Button:
        return { "button", "button", false };
    case QAccessible::List:
        return { "div", "listbox", false };
    case QAccessible::ListItem:
        return { "div", "option", false };
    case QAccessible::StaticText:
        return { "div", "paragraph", false };
    case QAccessible::Grouping:
        return { "div", "group", true };
    default:
        return {};
    }
}

// One element of the mirror, with what was last written to it: an unchanged text is not written
// again, as each write is a call into the browser and may be spoken anew.
struct Mirror
{
    val element = val::undefined();
    QHash<QByteArray, QString> written;
    unsigned seen = 0;
};

class WebMirror
{
public:
    explicit WebMirror(QWidget *window);

    void Queue() { m_sync.start(); }
    void OnElementEvent(const val &event);

private:
    void Sync();
    void SyncChildren(QAccessibleInterface *parent, const val &container);
    void SyncNode(QAccessibleInterface *iface, const QString &key, const Kind &kind,
                  const val &container);
    void SyncOptions(QAccessibleInterface *list, const QString &key, Mirror &mirror);
    Mirror &Ensure(const QString &key, const Kind &kind, QAccessibleInterface *iface,
                   const val &container);
    void SetGeometry(Mirror &mirror, QAccessibleInterface *iface);
    void FollowFocus();
    void HideQtEnableButtons();
    void HideQtInputElement();
    void PlaceRoot();

    static void Set(Mirror &mirror, const char *attribute, const QString &value);
    static void SetProperty(Mirror &mirror, const char *property, const QString &value);
    static void SetFlag(Mirror &mirror, const char *property, bool on);

    QPointer<QWidget> m_window;
    QTimer m_sync;
    val m_document = val::global("document");
    val m_root = val::undefined();
    std::map<QString, Mirror> m_mirrors; // a map: an element's reference outlives an insertion
    unsigned m_generation = 0;
    QString m_focusKey;
    val m_focusHolder = val::undefined();
};

WebMirror *s_mirror = nullptr;

// Each missing piece of Qt's page is told once, not at every pass.
void WarnMissing(const char *what)
{
    static QSet<QByteArray> told;
    if (!told.contains(what)) {
        told.insert(what);
        qCWarning(lcPlatform) << "Qt's page has no" << what << "(relied on as Qt 6.8 makes it)";
    }
}

QString ElementId(const QString &key)
{
    return QString::fromLatin1(RootId) + u'-' + key;
}

WebMirror::WebMirror(QWidget *window) : m_window(window)
{
    // Events come in bursts (a refill of four lists is hundreds): one pass after the burst reads
    // the window as it now is.
    m_sync.setSingleShot(true);
    m_sync.setInterval(0);
    QObject::connect(&m_sync, &QTimer::timeout, [this] { Sync(); });

    m_root = m_document.call<val>("createElement", std::string("div"));
    m_root.set("id", std::string(RootId));
    val style = m_root["style"];
    // Over the window, read by a screen reader and never seen nor in the way of the pointer.
    style.set("position", std::string("absolute"));
    style.set("overflow", std::string("hidden"));
    style.set("opacity", std::string("0"));
    style.set("pointerEvents", std::string("none"));
    style.set("margin", std::string("0"));
    style.set("padding", std::string("0"));
    PlaceRoot();
    m_document.call<void>("addEventListener", std::string("focusin"),
                          val::module_property("bifidMirrorEvent"));
}

void WebMirror::PlaceRoot()
{
    // Beside Qt's shadow root, not in it: aria-activedescendant on Qt's focused input element (in
    // the page's body) must be able to name these elements. Qt 6.8 names that root's host.
    val host = m_document.call<val>("getElementById", std::string("qt-shadow-container"));
    if (host.isNull() || host.isUndefined()) {
        WarnMissing("#qt-shadow-container");
        return;
    }
    if (!m_root["parentNode"].strictlyEquals(host["parentNode"]))
        host["parentNode"].call<void>("insertBefore", m_root, host["nextSibling"]);
    val style = m_root["style"];
    style.set("left", std::to_string(host["offsetLeft"].as<int>()) + "px");
    style.set("top", std::to_string(host["offsetTop"].as<int>()) + "px");
    // The elements are placed in the window's own pixels; the page may show the window scaled.
    const double scale = m_window ? QHighDpiScaling::factor(m_window->screen()) : 1.0;
    style.set("width", std::to_string(host["offsetWidth"].as<double>() / scale) + "px");
    style.set("height", std::to_string(host["offsetHeight"].as<double>() / scale) + "px");
    style.set("transformOrigin", std::string("0 0"));
    style.set("transform", "scale(" + std::to_string(scale) + ")");
}

void WebMirror::Sync()
{
    if (!m_window)
        return;
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m_window);
    if (!window || !window->isValid())
        return;
    ++m_generation;
    m_focusKey.clear();
    PlaceRoot();
    SyncChildren(window, m_root);
    for (auto it = m_mirrors.begin(); it != m_mirrors.end();) {
        if (it->second.seen != m_generation) {
            it->second.element.call<void>("remove");
            it = m_mirrors.erase(it);
        } else {
            ++it;
        }
    }
    FollowFocus();
    HideQtEnableButtons();
    HideQtInputElement();
}

void WebMirror::SyncChildren(QAccessibleInterface *parent, const val &container)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface *child = parent->child(i);
        if (!child || !child->isValid() || child->state().invisible)
            continue;
        const Kind kind = KindOf(child);
        if (!kind.tag)
            continue;
        SyncNode(child, QString::number(QAccessible::uniqueId(child)), kind, container);
    }
}

void WebMirror::SyncNode(QAccessibleInterface *iface, const QString &key, const Kind &kind,
                         const val &container)
{
    Mirror &mirror = Ensure(key, kind, iface, container);
    const QAccessible::State state = iface->state();
    const QString name = iface->text(QAccessible::Name);
    const QString description = iface->text(QAccessible::Description);
    SetGeometry(mirror, iface);
    Set(mirror, "aria-description", description.isEmpty() ? QString() : description);
    if (state.focused)
        m_focusKey = key;

    switch (iface->role()) {
    case QAccessible::EditableText:
        Set(mirror, "aria-label", name);
        SetProperty(mirror, "value", iface->text(QAccessible::Value));
        SetFlag(mirror, "readOnly", state.readOnly);
        break;
    case QAccessible::List:
        Set(mirror, "aria-label", name);
        SyncOptions(iface, key, mirror);
        break;
    case QAccessible::Grouping:
        Set(mirror, "aria-label", name);
        break;
    default: // a button, a label, a row: its name is its text
        SetProperty(mirror, "textContent", name);
        break;
    }
    if (kind.descend)
        SyncChildren(iface, mirror.element);
}

void WebMirror::SyncOptions(QAccessibleInterface *list, const QString &key, Mirror &mirror)
{
    const bool listFocused = list->state().focused;
    for (int row = 0; row < list->childCount(); ++row) {
        QAccessibleInterface *cell = list->child(row);
        if (!cell || !cell->isValid() || cell->role() != QAccessible::ListItem)
            continue;
        const QString rowKey = key + u'-' + QString::number(row);
        Mirror &item = Ensure(rowKey, KindOf(cell), cell, mirror.element);
        const QAccessible::State state = cell->state();
        SetProperty(item, "textContent", cell->text(QAccessible::Name));
        const QString description = cell->text(QAccessible::Description);
        Set(item, "aria-description", description.isEmpty() ? QString() : description);
        Set(item, "aria-selected",
            state.selected ? QStringLiteral("true") : QStringLiteral("false"));
        SetGeometry(item, cell);
        // The current row counts only in the focused list: the others keep one too.
        if (listFocused && state.focused)
            m_focusKey = rowKey;
    }
}

Mirror &WebMirror::Ensure(const QString &key, const Kind &kind, QAccessibleInterface *iface,
                          const val &container)
{
    Mirror &mirror = m_mirrors[key];
    mirror.seen = m_generation;
    if (!mirror.element.isUndefined())
        return mirror;
    mirror.element = m_document.call<val>("createElement", std::string(kind.tag));
    mirror.element.set("id", ElementId(key).toStdString());
    mirror.element.call<void>("setAttribute", std::string("role"), std::string(kind.role));
    // Out of the browser's own Tab order: Tab belongs to the window.
    mirror.element.call<void>("setAttribute", std::string("tabindex"), std::string("-1"));
    mirror.element.call<void>("setAttribute", std::string("data-qt-id"),
                              std::to_string(QAccessible::uniqueId(iface)));
    val style = mirror.element["style"];
    style.set("position", std::string("absolute"));
    style.set("margin", std::string("0"));
    style.set("padding", std::string("0"));
    style.set("boxSizing", std::string("border-box"));
    style.set("overflow", std::string("hidden"));
    const QAccessible::Role role = iface->role();
    if (role == QAccessible::Button)
        mirror.element.call<void>("addEventListener", std::string("click"),
                                  val::module_property("bifidMirrorEvent"));
    if (role == QAccessible::EditableText)
        mirror.element.call<void>("addEventListener", std::string("input"),
                                  val::module_property("bifidMirrorEvent"));
    // A screen reader moves the page's focus onto a control it reads (Enter on a text field in
    // browse mode): the window's focus goes there, and the page's focus back to Qt.
    if (role == QAccessible::EditableText || role == QAccessible::Button
        || role == QAccessible::List)
        mirror.element.call<void>("addEventListener", std::string("focus"),
                                  val::module_property("bifidMirrorEvent"));
    container.call<void>("appendChild", mirror.element);
    return mirror;
}

void WebMirror::SetGeometry(Mirror &mirror, QAccessibleInterface *iface)
{
    // Each element over its control: a screen reader's virtual cursor meets them where the eye
    // does. A parent element is over its parent control, so a child is placed within it.
    QRect rect = iface->rect();
    QAccessibleInterface *parent = iface->parent();
    const QPoint origin = parent && KindOf(parent).tag ? parent->rect().topLeft()
                                                       : m_window->screen()->geometry().topLeft();
    rect.translate(-origin);
    SetProperty(mirror, "style.left", QString::number(rect.x()) + QStringLiteral("px"));
    SetProperty(mirror, "style.top", QString::number(rect.y()) + QStringLiteral("px"));
    SetProperty(mirror, "style.width", QString::number(rect.width()) + QStringLiteral("px"));
    SetProperty(mirror, "style.height", QString::number(rect.height()) + QStringLiteral("px"));
}

void WebMirror::FollowFocus()
{
    // The page's focus stays on the element Qt gave it (its canvas, or its input element while a
    // text box has focus), as Qt takes the keys from there; that element names the mirror of
    // what has focus in the window. Qt's canvas sits in a shadow root, where an id from outside
    // means nothing, hence element references rather than ids.
    val holder = m_document["activeElement"];
    while (!holder.isNull() && !holder.isUndefined() && !holder["shadowRoot"].isNull()
           && !holder["shadowRoot"].isUndefined()
           && !holder["shadowRoot"]["activeElement"].isNull())
        holder = holder["shadowRoot"]["activeElement"];
    if (!m_focusHolder.isUndefined() && !m_focusHolder.strictlyEquals(holder)) {
        m_focusHolder.set("ariaActiveDescendantElement", val::null());
        m_focusHolder.set("ariaControlsElements", val::null());
    }
    m_focusHolder = val::undefined();
    if (holder.isNull() || holder.isUndefined() || holder.strictlyEquals(m_document["body"]))
        return;
    const auto mirror = m_mirrors.find(m_focusKey);
    if (mirror == m_mirrors.end()) {
        holder.set("ariaActiveDescendantElement", val::null());
        return;
    }
    holder.set("ariaActiveDescendantElement", mirror->second.element);
    holder.set("ariaControlsElements", val::array(std::vector<val> { m_root }));
    m_focusHolder = holder;
}

void WebMirror::HideQtInputElement()
{
    // Qt's input element in the page's body would read as one more, unnamed text field; hidden,
    // it is read only while it holds the focus, for the mirror it names. Qt 6.8 marks it with
    // this data attribute.
    val children = m_document["body"]["children"];
    const int count = children["length"].as<int>();
    bool found = false;
    for (int i = 0; i < count; ++i) {
        val element = children[i];
        if (!element["data-qinputcontext"].isUndefined()) {
            element.call<void>("setAttribute", std::string("aria-hidden"), std::string("true"));
            found = true;
        }
    }
    if (!found)
        WarnMissing("input element marked data-qinputcontext");
}

void WebMirror::HideQtEnableButtons()
{
    // Qt's own backend offers an English button that would start a second, flat mirror; every
    // top-level window (a context menu too) gets one, in a container of the class Qt 6.8 gives
    // it. Hidden, nothing can press it.
    val host = m_document.call<val>("getElementById", std::string("qt-shadow-container"));
    if (host.isNull() || host.isUndefined() || host["shadowRoot"].isNull())
        return;
    if (host["shadowRoot"]
                .call<val>("querySelector", std::string(".qt-window-a11y-container"))
                .isNull())
        WarnMissing(".qt-window-a11y-container");
    val buttons = host["shadowRoot"].call<val>("querySelectorAll",
                                               std::string(".qt-window-a11y-container > button"));
    const int count = buttons["length"].as<int>();
    for (int i = 0; i < count; ++i) {
        buttons[i].set("hidden", true);
        buttons[i].call<void>("setAttribute", std::string("aria-hidden"), std::string("true"));
    }
}

void WebMirror::OnElementEvent(const val &event)
{
    const std::string type = event["type"].as<std::string>();
    if (type == "focusin") { // the page's focus moved between Qt's own elements
        Queue();
        return;
    }
    val target = event["currentTarget"];
    const QAccessible::Id id =
            QString::fromStdString(
                    target.call<std::string>("getAttribute", std::string("data-qt-id")))
                    .toUInt();
    QAccessibleInterface *iface = QAccessible::accessibleInterface(id);
    if (!iface || !iface->isValid())
        return;
    if (type == "focus") {
        QAccessibleActionInterface *action = iface->actionInterface();
        if (action && action->actionNames().contains(QAccessibleActionInterface::setFocusAction()))
            action->doAction(QAccessibleActionInterface::setFocusAction());
        // Qt takes the page's focus back itself when its focus moves; when it had it there
        // already, it is handed back here.
        if (m_document["activeElement"].strictlyEquals(target) && !m_focusHolder.isUndefined())
            m_focusHolder.call<void>("focus");
    } else if (type == "click" && iface->actionInterface()) {
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    } else if (type == "input") {
        // A screen reader's edit reaches the box as one of its own would; what the box then holds
        // is written back, whether it took the edit or not.
        if (!iface->state().readOnly)
            iface->setText(QAccessible::Value,
                           QString::fromStdString(target["value"].as<std::string>()));
        const QString key = QString::number(id);
        if (const auto it = m_mirrors.find(key); it != m_mirrors.end())
            it->second.written.remove(".value");
    }
    Queue();
}

void WebMirror::Set(Mirror &mirror, const char *attribute, const QString &value)
{
    auto it = mirror.written.constFind(attribute);
    if (it != mirror.written.cend() && *it == value && it->isNull() == value.isNull())
        return;
    mirror.written.insert(attribute, value);
    if (value.isNull())
        mirror.element.call<void>("removeAttribute", std::string(attribute));
    else
        mirror.element.call<void>("setAttribute", std::string(attribute), value.toStdString());
}

void WebMirror::SetProperty(Mirror &mirror, const char *property, const QString &value)
{
    const QByteArray key = QByteArray(".") + property;
    auto it = mirror.written.constFind(key);
    if (it != mirror.written.cend() && *it == value)
        return;
    mirror.written.insert(key, value);
    const QByteArray name(property);
    if (name.startsWith("style."))
        mirror.element["style"].set(name.mid(6).toStdString(), value.toStdString());
    else
        mirror.element.set(property, value.toStdString());
}

void WebMirror::SetFlag(Mirror &mirror, const char *property, bool on)
{
    const QByteArray key = QByteArray("!") + property;
    const QString value = on ? QStringLiteral("1") : QStringLiteral("0");
    if (mirror.written.value(key) == value)
        return;
    mirror.written.insert(key, value);
    mirror.element.set(property, on);
}

void OnAccessibilityUpdate(QAccessibleEvent *)
{
    if (s_mirror)
        s_mirror->Queue();
}

void OnMirrorEvent(val event)
{
    if (s_mirror)
        s_mirror->OnElementEvent(event);
}

} // namespace

EMSCRIPTEN_BINDINGS(bifid_web_accessibility)
{
    emscripten::function("bifidMirrorEvent", &OnMirrorEvent);
}

void InstallWebAccessibility(QWidget *window)
{
    if (s_mirror)
        return;
    s_mirror = new WebMirror(window);
    // The handler takes every event, so Qt's own backend gets none; and marked active, the
    // widgets send all of theirs (the lists send a row's selection only then). Qt 6.8 marks it
    // active only when its own backend starts, which the handler above keeps from happening.
    QAccessible::installUpdateHandler(&OnAccessibilityUpdate);
    if (QPlatformAccessibility *platform =
                QGuiApplicationPrivate::platformIntegration()->accessibility())
        platform->setActive(true);
    else
        qCWarning(lcPlatform) << "Qt's platform has no accessibility to switch on";
    s_mirror->Queue();
}
