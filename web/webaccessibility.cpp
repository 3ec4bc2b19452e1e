#include "webaccessibility.h"

#include "platformlog.h"

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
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
#include <set>
#include <string_view>
#include <utility>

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
    case QAccessible::Table: // its cells go in by rows, below
        return { "div", "grid", false };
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
    bool adopted = false; // Qt's own input element, standing for the box it types into
    bool boxed = false; // a field of the browser's own, which lays out its text itself
};

class WebMirror
{
public:
    explicit WebMirror(QWidget *window);

    void Queue() { m_sync.start(); }
    void OnElementEvent(const val &event);
    void Announce(const QString &message);

private:
    void Sync();
    void SyncChildren(QAccessibleInterface *parent, const val &container);
    void SyncNode(QAccessibleInterface *iface, const QString &key, const Kind &kind,
                  const val &container);
    void SyncOptions(QAccessibleInterface *list, const QString &key, Mirror &mirror);
    void SyncTable(QAccessibleInterface *table, const QString &key, Mirror &mirror);
    void SyncCell(QAccessibleInterface *cell, const char *role, const val &row);
    void SyncEditable(QAccessibleInterface *iface, Mirror &mirror);
    QString CaptionId(QAccessibleInterface *box) const;
    Mirror &Ensure(const QString &key, const Kind &kind, QAccessibleInterface *iface,
                   const val &container);
    void SetGeometry(Mirror &mirror, QAccessibleInterface *iface, const QPoint *within = nullptr);
    void FollowFocus();
    void PassKey(const val &event, bool nativeToo);
    void TakeStrayKey(const val &event);
    QAccessibleInterface *ControlAtCaret();
    static void FocusControl(QAccessibleInterface *iface);
    void HideQtEnableButtons();
    val QtInputElement();
    void PlaceRoot();

    static void Set(Mirror &mirror, const char *attribute, const QString &value);
    static void SetProperty(Mirror &mirror, const char *property, const QString &value);
    static void SetFlag(Mirror &mirror, const char *property, bool on);

    QPointer<QWidget> m_window;
    QTimer m_sync;
    val m_document = val::global("document");
    val m_root = val::undefined();
    val m_live = val::undefined();
    std::map<QString, Mirror> m_mirrors; // a map: an element's reference outlives an insertion
    unsigned m_generation = 0;
    QString m_adoptedKey;
    bool m_composing = false;
    bool m_regainFocus = false;
    QPointer<QObject> m_focusObject; // Qt's focus object, as last told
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

// The mirror is not seen, yet laid out and "showing" to a screen reader in every browser (at an
// opacity of 0 Firefox reports it as not showing). Qt's input element, adopted below, keeps the
// inline opacity Qt gives it, hence the weight.
constexpr char HiddenStyle[] =
        "#bifid-a11y { z-index: -1 !important; }\n"
        "#bifid-a11y, #bifid-a11y * { opacity: 1 !important; color: transparent !important;"
        " background: transparent !important; border-color: transparent !important;"
        " outline: none !important; box-shadow: none !important; text-shadow: none !important;"
        " caret-color: transparent !important; scrollbar-width: none; resize: none;"
        " appearance: none; }\n"
        "#bifid-a11y * { z-index: auto !important; }\n"
        // A text wider than its control stays on the control's line: wrapped under it, it would
        // be on the next one to a screen reader that reads by lines.
        "#bifid-a11y *:not(textarea) { white-space: nowrap !important; }\n"
        "#bifid-a11y ::selection { color: transparent; background: transparent; }\n"
        "#bifid-a11y button::-moz-focus-inner { border-color: transparent; }\n";

val NewElement(const char *tag)
{
    return val::global("document").call<val>("createElement", std::string(tag));
}

void Listen(const val &element, const char *type)
{
    element.call<void>("addEventListener", std::string(type),
                       val::module_property("bifidMirrorEvent"));
}

WebMirror::WebMirror(QWidget *window) : m_window(window)
{
    // Events come in bursts (a refill of four lists is hundreds): one pass after the burst reads
    // the window as it now is.
    m_sync.setSingleShot(true);
    m_sync.setInterval(0);
    QObject::connect(&m_sync, &QTimer::timeout, [this] { Sync(); });
    m_focusObject = QGuiApplication::focusObject();
    QObject::connect(qApp, &QGuiApplication::focusObjectChanged,
                     [this](QObject *object) { m_focusObject = object; });

    // A rule one browser does not know is dropped alone.
    val sheet = NewElement("style");
    sheet.set("textContent", std::string(HiddenStyle));
    m_document["head"].call<void>("appendChild", sheet);

    m_root = NewElement("div");
    m_root.set("id", std::string(RootId));
    // A drawn application: screen readers pass every key through to it, whatever their mode, and
    // read it by its focus and its live region rather than as a document.
    m_root.call<void>("setAttribute", std::string("role"), std::string("application"));
    m_root.call<void>("setAttribute", std::string("aria-label"),
                      window->windowTitle().toStdString());
    // What a screen reader hears here is the window's own words: a page translator may not
    // rewrite them while the window goes on showing its Bulgarian.
    m_root.call<void>("setAttribute", std::string("translate"), std::string("no"));
    val style = m_root["style"];
    // Where the window is, never seen, and under it, so that the pointer reaches the window. Not
    // out of the pointer's way by pointer-events: Firefox tells such elements as not showing.
    style.set("position", std::string("absolute"));
    style.set("overflow", std::string("hidden"));
    style.set("margin", std::string("0"));
    style.set("padding", std::string("0"));

    // What the window says after a press (the ciphertext, the cleared boxes), as the desktop's
    // screen reader hears it.
    m_live = NewElement("div");
    m_live.call<void>("setAttribute", std::string("role"), std::string("status"));
    m_live.call<void>("setAttribute", std::string("aria-live"), std::string("polite"));
    m_live.call<void>("setAttribute", std::string("aria-atomic"), std::string("true"));
    val liveStyle = m_live["style"];
    liveStyle.set("position", std::string("absolute"));
    liveStyle.set("left", std::string("0"));
    liveStyle.set("top", std::string("0"));
    liveStyle.set("width", std::string("1px"));
    liveStyle.set("height", std::string("1px"));
    liveStyle.set("overflow", std::string("hidden"));
    m_root.call<void>("appendChild", m_live);
    PlaceRoot();
    Listen(m_document, "focusin");
    Listen(m_document, "keydown");
    Listen(m_document, "keyup");
}

void WebMirror::Announce(const QString &message)
{
    // A new line each time, so that the same result twice (two Returns) is told twice.
    val line = NewElement("div");
    line.set("textContent", message.toStdString());
    m_live.call<void>("replaceChildren", line);
}

void WebMirror::PlaceRoot()
{
    // Beside Qt's shadow root, where the page's own elements are read. Qt 6.8 names that root's
    // host.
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
    PlaceRoot();
    SyncChildren(window, m_root);
    for (auto it = m_mirrors.begin(); it != m_mirrors.end();) {
        if (it->second.seen != m_generation) {
            if (it->second.adopted) { // Qt's element goes back where Qt put it, hidden again
                m_adoptedKey.clear();
                it->second.element.call<void>("setAttribute", std::string("aria-hidden"),
                                              std::string("true"));
                m_document["body"].call<void>("appendChild", it->second.element);
            } else {
                it->second.element.call<void>("remove");
            }
            it = m_mirrors.erase(it);
        } else {
            ++it;
        }
    }
    if (m_adoptedKey.isEmpty()) {
        // Qt's input element would read as one more, unnamed text field: hidden, and the page's
        // focus taken from it (below) whenever Qt gives it.
        val input = QtInputElement();
        if (!input.isNull())
            input.call<void>("setAttribute", std::string("aria-hidden"), std::string("true"));
    }
    FollowFocus();
    HideQtEnableButtons();
}

// What labels a control, or what a caption labels, as told to be: the first of them that is.
template<typename Wanted>
QAccessibleInterface *LabelRelated(QAccessibleInterface *iface, Wanted wanted)
{
    // Qt versions differ on which way they tell the relation.
    for (const auto &[other, relation] :
         iface->relations(QAccessible::Relation(QAccessible::Label | QAccessible::Labelled))) {
        Q_UNUSED(relation);
        if (other && other->isValid() && wanted(other))
            return other;
    }
    return nullptr;
}

// The caption a box has beside it, if any.
QAccessibleInterface *CaptionOf(QAccessibleInterface *box)
{
    return LabelRelated(box, [](QAccessibleInterface *other) {
        return other->role() == QAccessible::StaticText;
    });
}

void WebMirror::SyncChildren(QAccessibleInterface *parent, const val &container)
{
    QList<QAccessibleInterface *> children;
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface *child = parent->child(i);
        if (child && child->isValid() && !child->state().invisible && KindOf(child).tag)
            children << child;
    }
    // A box's caption just before it: a screen reader's browse mode reads the page in its order,
    // and reads a caption and its box, on one line, as one line.
    for (qsizetype i = 0; i < children.size(); ++i) {
        if (children[i]->role() != QAccessible::EditableText)
            continue;
        const qsizetype at = children.indexOf(CaptionOf(children[i]));
        if (at >= 0 && at != i - 1)
            children.move(at, at < i ? i - 1 : i);
    }
    for (QAccessibleInterface *child : children)
        SyncNode(child, QString::number(QAccessible::uniqueId(child)), KindOf(child), container);
}

void WebMirror::SyncNode(QAccessibleInterface *iface, const QString &key, const Kind &kind,
                         const val &container)
{
    Mirror &mirror = Ensure(key, kind, iface, container);
    const QString name = iface->text(QAccessible::Name);
    const QString description = iface->text(QAccessible::Description);
    SetGeometry(mirror, iface);
    Set(mirror, "aria-description", description.isEmpty() ? QString() : description);

    switch (iface->role()) {
    case QAccessible::EditableText:
        Set(mirror, "aria-label", name);
        Set(mirror, "aria-labelledby", CaptionId(iface));
        SyncEditable(iface, mirror);
        break;
    case QAccessible::List:
        Set(mirror, "aria-label", name);
        SyncOptions(iface, key, mirror);
        break;
    case QAccessible::Grouping:
        Set(mirror, "aria-label", name);
        break;
    case QAccessible::Table:
        Set(mirror, "aria-label", name);
        SyncTable(iface, key, mirror);
        break;
    default: // a button, a label, a row: its name is its text
        SetProperty(mirror, "textContent", name);
        break;
    }
    if (kind.descend)
        SyncChildren(iface, mirror.element);
}

QString WebMirror::CaptionId(QAccessibleInterface *box) const
{
    // The caption beside a box names it, as a label element would: a screen reader that reads
    // the line then says the caption once, not once more as the box's name.
    QAccessibleInterface *caption = CaptionOf(box);
    const QString key = caption ? QString::number(QAccessible::uniqueId(caption)) : QString();
    return caption && m_mirrors.count(key) ? ElementId(key) : QString();
}

void WebMirror::SyncEditable(QAccessibleInterface *iface, Mirror &mirror)
{
    const QAccessible::State state = iface->state();
    const QString value = iface->text(QAccessible::Value);
    SetFlag(mirror, "readOnly", state.readOnly);
    if (!mirror.adopted) {
        SetProperty(mirror, "value", value);
        return;
    }
    // Qt's element takes what the browser types into it before Qt does, and keeps what Qt
    // refused or cleared: it is compared with what it holds, not with what was last written. Not
    // during a composition, which lives in the element until it ends.
    if (m_composing)
        return;
    if (QString::fromStdString(mirror.element["value"].as<std::string>()) != value)
        mirror.element.set("value", value.toStdString());
    QAccessibleTextInterface *text = iface->textInterface();
    if (!state.focused || !text)
        return;
    int start = text->cursorPosition();
    int end = start;
    if (text->selectionCount() > 0)
        text->selection(0, &start, &end);
    if (mirror.element["selectionStart"].as<int>() != start
        || mirror.element["selectionEnd"].as<int>() != end)
        mirror.element.call<void>("setSelectionRange", start, end);
}

void WebMirror::SyncOptions(QAccessibleInterface *list, const QString &key, Mirror &mirror)
{
    const bool listFocused = list->state().focused;
    QString current;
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
        // A pick is a selection in the focused list alone: a screen reader moves to a row
        // selected in a list it is not in. The others show the same step as their current one.
        const bool picked = state.selected;
        Set(item, "aria-selected",
            picked && listFocused ? QStringLiteral("true") : QStringLiteral("false"));
        Set(item, "aria-current", picked && !listFocused ? QStringLiteral("step") : QString());
        SetGeometry(item, cell);
        // The focused list names its picked row, which has the window's focus; with no step
        // picked the list itself is told, and the first pick is then a change of row.
        if (listFocused && state.focused && picked)
            current = ElementId(rowKey);
    }
    Set(mirror, "aria-activedescendant", current.isEmpty() ? QString() : current);
}

void WebMirror::SyncTable(QAccessibleInterface *table, const QString &key, Mirror &mirror)
{
    // A grid by rows, as a screen reader walks it: first a row of the columns' headers, then each
    // row with its own header before its cells, so that a cell is read with its row and column.
    QAccessibleTableInterface *grid = table->tableInterface();
    if (!grid)
        return;
    const QRect area = table->rect();
    auto headerOf = [](QAccessibleInterface *cell, bool ofRow) -> QAccessibleInterface * {
        QAccessibleTableCellInterface *place = cell ? cell->tableCellInterface() : nullptr;
        if (!place)
            return nullptr;
        const QList<QAccessibleInterface *> heads =
                ofRow ? place->rowHeaderCells() : place->columnHeaderCells();
        return heads.isEmpty() ? nullptr : heads.first();
    };
    // Each row over the line it is drawn on, as wide as the grid: a screen reader's virtual
    // cursor reads it as one line, and its cells are placed within it.
    auto rowElement = [&](int row, const QList<QAccessibleInterface *> &cells) -> Mirror & {
        Mirror &line = Ensure(key + QStringLiteral("-row-") + QString::number(row),
                              { "div", "row", false }, table, mirror.element);
        QRect drawn;
        for (QAccessibleInterface *cell : cells) {
            if (cell && cell->isValid())
                drawn |= cell->rect();
        }
        SetProperty(line, "style.left", QStringLiteral("0px"));
        SetProperty(line, "style.top",
                    QString::number(drawn.top() - area.top()) + QStringLiteral("px"));
        SetProperty(line, "style.width", QString::number(area.width()) + QStringLiteral("px"));
        SetProperty(line, "style.height", QString::number(drawn.height()) + QStringLiteral("px"));
        line.written.insert("origin", QString::number(drawn.top()));
        return line;
    };
    auto place = [&](QAccessibleInterface *cell, const char *role, Mirror &line) {
        if (!cell || !cell->isValid())
            return;
        Mirror &item = Ensure(QString::number(QAccessible::uniqueId(cell)), { "div", role, false },
                              cell, line.element);
        SetProperty(item, "textContent", cell->text(QAccessible::Name));
        const QString description = cell->text(QAccessible::Description);
        Set(item, "aria-description", description.isEmpty() ? QString() : description);
        const QPoint origin(area.left(), line.written.value("origin").toInt());
        SetGeometry(item, cell, &origin);
    };
    const int rows = grid->rowCount();
    const int columns = grid->columnCount();
    const bool rowHeads = rows > 0 && headerOf(grid->cellAt(0, 0), true);
    if (rows > 0 && headerOf(grid->cellAt(0, 0), false)) {
        QList<QAccessibleInterface *> heads;
        for (int column = 0; column < columns; ++column)
            heads << headerOf(grid->cellAt(0, column), false);
        Mirror &line = rowElement(-1, heads);
        if (rowHeads) {
            // The corner, over the row headers' column and as high as its line: placed nowhere, it
            // is a line of its own to Firefox, and the columns' line is read twice.
            Mirror &corner = Ensure(key + QStringLiteral("-corner"), { "div", "gridcell", false },
                                    table, line.element);
            const QAccessibleInterface *rowHead = headerOf(grid->cellAt(0, 0), true);
            const QRect column = rowHead->rect();
            SetProperty(corner, "style.left",
                        QString::number(column.left() - area.left()) + QStringLiteral("px"));
            SetProperty(corner, "style.top", QStringLiteral("0px"));
            SetProperty(corner, "style.width",
                        QString::number(column.width()) + QStringLiteral("px"));
            SetProperty(corner, "style.height", line.written.value(".style.height"));
        }
        for (QAccessibleInterface *head : heads)
            place(head, "columnheader", line);
    }
    for (int row = 0; row < rows; ++row) {
        QList<QAccessibleInterface *> cells { headerOf(grid->cellAt(row, 0), true) };
        for (int column = 0; column < columns; ++column)
            cells << grid->cellAt(row, column);
        Mirror &line = rowElement(row, cells);
        place(cells.first(), "rowheader", line);
        for (int column = 0; column < columns; ++column)
            place(cells[column + 1], "gridcell", line);
    }
}

Mirror &WebMirror::Ensure(const QString &key, const Kind &kind, QAccessibleInterface *iface,
                          const val &container)
{
    Mirror &mirror = m_mirrors[key];
    mirror.seen = m_generation;
    if (!mirror.element.isUndefined())
        return mirror;
    const QAccessible::Role role = iface->role();
    const QAccessible::State state = iface->state();
    // The box the pupil types into is Qt's own input element, which Qt gives the page's focus
    // and takes the typing from (a phone's keyboard and input methods too): named and placed as
    // the box, it is the box to a screen reader.
    if (role == QAccessible::EditableText && !state.readOnly && !state.multiLine
        && m_adoptedKey.isEmpty()) {
        val input = QtInputElement();
        if (!input.isNull()) {
            // Moved, it loses the page's focus, which then goes where the window's is.
            m_regainFocus = m_document["activeElement"].strictlyEquals(input);
            mirror.element = input;
            mirror.adopted = true;
            m_adoptedKey = key;
            input.call<void>("removeAttribute", std::string("aria-hidden"));
            Listen(input, "compositionstart");
            Listen(input, "compositionend");
        }
    }
    mirror.boxed = mirror.adopted || std::string_view(kind.tag) == "input"
            || std::string_view(kind.tag) == "textarea";
    if (mirror.element.isUndefined()) {
        mirror.element = NewElement(kind.tag);
        mirror.element.call<void>("setAttribute", std::string("role"), std::string(kind.role));
    }
    mirror.element.set("id", ElementId(key).toStdString());
    // What takes the window's focus takes the page's, out of the browser's own Tab order: Tab
    // belongs to the window. Nothing else is focusable, or a screen reader's browse-mode caret
    // would focus a cell it reads, and the window's focus would take the page's back from it.
    const bool focusable = role == QAccessible::EditableText || role == QAccessible::Button
            || role == QAccessible::List;
    if (focusable)
        mirror.element.call<void>("setAttribute", std::string("tabindex"), std::string("-1"));
    mirror.element.call<void>("setAttribute", std::string("data-qt-id"),
                              std::to_string(QAccessible::uniqueId(iface)));
    val style = mirror.element["style"];
    style.set("position", std::string("absolute"));
    style.set("margin", std::string("0"));
    style.set("padding", std::string("0"));
    style.set("boxSizing", std::string("border-box"));
    style.set("overflow", std::string("hidden"));
    if (role == QAccessible::Button)
        Listen(mirror.element, "click");
    if (role == QAccessible::EditableText && !mirror.adopted)
        Listen(mirror.element, "input");
    // A screen reader moves the page's focus onto a control it reads (Enter on a text field in
    // browse mode): the window's focus goes there too.
    if (focusable)
        Listen(mirror.element, "focus");
    container.call<void>("appendChild", mirror.element);
    return mirror;
}

void WebMirror::SetGeometry(Mirror &mirror, QAccessibleInterface *iface, const QPoint *within)
{
    // Each element over its control: a screen reader's virtual cursor meets them where the eye
    // does. A parent element is over its parent control, so a child is placed within it.
    QRect rect = iface->rect();
    QAccessibleInterface *parent = iface->parent();
    const QPoint origin = within           ? *within
            : parent && KindOf(parent).tag ? parent->rect().topLeft()
                                           : m_window->screen()->geometry().topLeft();
    rect.translate(-origin);
    if (mirror.adopted) { // Qt moves its element to the text cursor whenever the box takes focus
        for (const char *place : { ".style.left", ".style.top", ".style.width", ".style.height" })
            mirror.written.remove(place);
    }
    SetProperty(mirror, "style.left", QString::number(rect.x()) + QStringLiteral("px"));
    SetProperty(mirror, "style.top", QString::number(rect.y()) + QStringLiteral("px"));
    SetProperty(mirror, "style.width", QString::number(rect.width()) + QStringLiteral("px"));
    SetProperty(mirror, "style.height", QString::number(rect.height()) + QStringLiteral("px"));
    // A text on the middle of its control's line, as the window draws it: a caption's and its
    // box's texts then lie on one line to a screen reader that reads by lines.
    if (!mirror.boxed)
        SetProperty(mirror, "style.lineHeight",
                    QString::number(rect.height()) + QStringLiteral("px"));
}

void WebMirror::FollowFocus()
{
    // The page's focus is on the mirror of what has focus in the window, since every browser
    // tells a screen reader of a real focus; the keys go on to Qt from there (PassKey). Qt gives
    // the page's focus to its own elements as its focus moves: it comes back here at once, before
    // a browser tells of it. Focus elsewhere on the page is left where it is.
    val active = m_document["activeElement"];
    const bool regain = std::exchange(m_regainFocus, false);
    if (active.isNull() || active.isUndefined()
        || (active.strictlyEquals(m_document["body"]) && !regain))
        return;
    val host = m_document.call<val>("getElementById", std::string("qt-shadow-container"));
    const bool ours = regain || m_root.call<bool>("contains", active)
            || (!host.isNull() && host.call<bool>("contains", active))
            || !active["data-qinputcontext"].isUndefined();
    QWidget *focus = QApplication::focusWidget();
    // An open menu takes the keys from where Qt gave it the page's focus, as nothing mirrors it.
    if (!ours || !focus || QApplication::activePopupWidget())
        return;
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(focus);
    if (!iface)
        return;
    const auto mirror = m_mirrors.find(QString::number(QAccessible::uniqueId(iface)));
    if (mirror == m_mirrors.end() || active.strictlyEquals(mirror->second.element))
        return;
    val options = val::object();
    options.set("preventScroll", true);
    mirror->second.element.call<void>("focus", options);
}

void WebMirror::PassKey(const val &event, bool nativeToo)
{
    // A key pressed on a mirror goes to the window as Qt's own element would have given it.
    val host = m_document.call<val>("getElementById", std::string("qt-shadow-container"));
    val target = host.isNull() || host["shadowRoot"].isNull()
            ? val::null()
            : host["shadowRoot"].call<val>("querySelector", std::string(".qt-window"));
    if (target.isNull()) {
        WarnMissing(".qt-window taking the keys");
        return;
    }
    val init = val::object();
    for (const char *field :
         { "key", "code", "location", "repeat", "shiftKey", "ctrlKey", "altKey", "metaKey" })
        init.set(field, event[field]);
    init.set("bubbles", true);
    init.set("cancelable", true);
    val copy = val::global("KeyboardEvent").new_(event["type"], init);
    const bool taken = !target.call<bool>("dispatchEvent", copy);
    // Tab belongs to the window, as on the desktop: it never moves the page's focus elsewhere.
    if ((taken && !nativeToo) || event["key"].as<std::string>() == "Tab")
        event.call<void>("preventDefault");
}

// The control an element of the mirror stands for, while it is there.
QAccessibleInterface *MirroredInterface(const val &element)
{
    if (!element.call<bool>("hasAttribute", std::string("data-qt-id")))
        return nullptr;
    const QAccessible::Id id =
            QString::fromStdString(
                    element.call<std::string>("getAttribute", std::string("data-qt-id")))
                    .toUInt();
    QAccessibleInterface *iface = QAccessible::accessibleInterface(id);
    return iface && iface->isValid() ? iface : nullptr;
}

void WebMirror::TakeStrayKey(const val &event)
{
    // The page's focus has fallen to the page itself, as when a screen reader's browse-mode caret
    // leaves the controls: the key is the window's still. The control under that caret, or the
    // one its caption names, takes the window's focus (else the window keeps its own), the
    // page's focus goes back to its mirror, and the key goes on.
    if (event["type"].as<std::string>() == "keydown") {
        if (QAccessibleInterface *control = ControlAtCaret())
            FocusControl(control);
        m_regainFocus = true;
        FollowFocus();
    }
    PassKey(event, false);
    Queue();
}

QAccessibleInterface *WebMirror::ControlAtCaret()
{
    // The caret a screen reader moves through the page is the page's selection.
    val selection = m_document.call<val>("getSelection");
    if (selection.isNull() || selection["anchorNode"].isNull())
        return nullptr;
    val node = selection["anchorNode"];
    val element = node["nodeType"].as<int>() == 1 ? node : node["parentElement"];
    for (; !element.isNull() && !element.strictlyEquals(m_root)
         && m_root.call<bool>("contains", element);
         element = element["parentElement"]) {
        QAccessibleInterface *iface = MirroredInterface(element);
        if (!iface)
            continue;
        if (element.call<bool>("hasAttribute", std::string("tabindex")))
            return iface;
        // A caption: the control it names.
        if (QAccessibleInterface *control = LabelRelated(
                    iface, [](QAccessibleInterface *other) { return other->state().focusable; }))
            return control;
    }
    return nullptr;
}

void WebMirror::FocusControl(QAccessibleInterface *iface)
{
    QAccessibleActionInterface *action = iface->actionInterface();
    if (action && action->actionNames().contains(QAccessibleActionInterface::setFocusAction())) {
        action->doAction(QAccessibleActionInterface::setFocusAction());
        return;
    }
    // An item view offers no actions of its own.
    auto *widget = qobject_cast<QWidget *>(iface->object());
    if (widget && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus)
        widget->setFocus(Qt::OtherFocusReason);
}

val WebMirror::QtInputElement()
{
    // Qt 6.8 gives its input element, in the page's body, this property.
    val children = m_document["body"]["children"];
    const int count = children["length"].as<int>();
    for (int i = 0; i < count; ++i) {
        if (!children[i]["data-qinputcontext"].isUndefined())
            return children[i];
    }
    WarnMissing("input element marked data-qinputcontext");
    return val::null();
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

bool CaretKey(const std::string &key, bool ctrl)
{
    static const std::set<std::string> keys = { "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight",
                                                "Home",    "End",       "PageUp",    "PageDown" };
    return keys.count(key) || (ctrl && (key == "a" || key == "c"));
}

void WebMirror::OnElementEvent(const val &event)
{
    const std::string type = event["type"].as<std::string>();
    if (type == "focusin") { // Qt's or a screen reader's
        FollowFocus();
        Queue();
        return;
    }
    if (type == "compositionstart" || type == "compositionend") {
        m_composing = type == "compositionstart";
        Queue();
        return;
    }
    if (type == "keydown" || type == "keyup") {
        val target = event["target"];
        if (target.strictlyEquals(m_document["body"])
            || target.strictlyEquals(m_document["documentElement"])) {
            TakeStrayKey(event);
            return;
        }
        if (!m_root.call<bool>("contains", target))
            return; // the page's own link, or what else the page holds
        const auto adopted = m_mirrors.find(m_adoptedKey);
        if (adopted != m_mirrors.end() && target.strictlyEquals(adopted->second.element))
            return; // Qt's own element: Qt has had the key
        const std::string tag = target["tagName"].as<std::string>();
        const std::string key = event["key"].as<std::string>();
        // In a text the browser moves its caret too, where a screen reader reads the line; a
        // button is pressed by the window alone, as on the desktop.
        if (tag == "BUTTON" && (key == " " || key == "Enter"))
            event.call<void>("preventDefault");
        PassKey(event,
                (tag == "TEXTAREA" || tag == "INPUT")
                        && CaretKey(key, event["ctrlKey"].as<bool>()));
        Queue();
        return;
    }
    val target = event["currentTarget"];
    QAccessibleInterface *iface = MirroredInterface(target);
    if (!iface)
        return;
    const QAccessible::Id id = QAccessible::uniqueId(iface);
    if (type == "focus") {
        // Qt gives its own element the page's focus whatever takes the window's: that is Qt's
        // focus moving, not a screen reader's, while Qt is still telling of it.
        if (!m_adoptedKey.isEmpty() && QString::number(id) == m_adoptedKey
            && QGuiApplication::focusObject() != m_focusObject)
            return;
        FocusControl(iface);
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

void OnAccessibilityUpdate(QAccessibleEvent *event)
{
    if (!s_mirror)
        return;
    // The window's spoken results: Qt's announcement, or the notification shown in its place.
    if (event->type() == QAccessible::Announcement) {
        s_mirror->Announce(static_cast<QAccessibleAnnouncementEvent *>(event)->message());
    } else if (event->type() == QAccessible::ObjectShow) {
        QAccessibleInterface *iface = event->accessibleInterface();
        if (iface && iface->role() == QAccessible::Notification)
            s_mirror->Announce(iface->text(QAccessible::Name));
    }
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
