// What a Windows screen reader is told of the window, asked from outside through UI Automation
// (IUIAutomation): the client starts the program, finds its window, reads its tree, presses keys
// and clicks as a pupil does, and checks what comes back. Only what wine 10 carries across
// processes is asked for: properties through GetCurrentPropertyValueEx, the tree, and the focus
// and selection events; the patterns are not there. Prints "PASS"/"FAIL!" lines, the ciphertext
// that the announcement must carry ("ciphertext: ..."), and "N passed, M failed".
// Usage: uiacheck.exe PROGRAM.exe DPI
#include "layouttable.h"

#include <initguid.h>

#include <windows.h>

#include <ole2.h>
#include <uiautomation.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Only Check changes these two counters, on the main thread. The early exits in wmain print their
// "FAIL!" line themselves and return 1 without counting.
int passes = 0;
int failures = 0;

// Converts in two passes: the first call, with no buffer, only measures, and the second fills a
// string of that size. "Шифър" is 5 wide characters and becomes 10 bytes.
std::string Utf8(const std::wstring &text)
{
    // WideCharToMultiByte treats a source length of 0 as an error, so empty text must leave here.
    if (text.empty())
        return {};
    // With an explicit length no terminator is counted, so the size is exactly that of the string
    // to be built.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(std::size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size, nullptr,
                        nullptr);
    return out;
}

void Say(const std::string &line)
{
    std::fputs((line + "\n").c_str(), stdout);
    // Redirected output is buffered; flushing line by line keeps what was already told if a later
    // step hangs or ends the run.
    std::fflush(stdout);
}

// Compares whole strings exactly. Lists are compared here too, joined into one string, so a wrong
// order or an extra entry fails as much as a wrong word.
void Check(const std::string &what, const std::wstring &expected, const std::wstring &actual)
{
    if (expected == actual) {
        Say("PASS   : " + what);
        ++passes;
    } else {
        Say("FAIL!  : " + what + ": expected '" + Utf8(expected) + "', got '" + Utf8(actual) + "'");
        ++failures;
    }
}

// Turns a condition into a text comparison, so that a failure can show its detail: a false
// condition with detail "10,20 100x30" prints expected 'yes', got 'no: 10,20 100x30'. The detail
// is not shown on a pass.
void Verify(const std::string &what, bool ok, const std::wstring &detail = {})
{
    Check(what, std::wstring(L"yes"),
          ok ? std::wstring(L"yes") : L"no" + (detail.empty() ? L"" : L": " + detail));
}

// A letter at a time, as the program tells the ciphertext.
std::wstring Spelt(const std::wstring &text)
{
    std::wstring spelt;
    for (wchar_t c : text)
        spelt += (spelt.empty() ? L"" : L" ") + std::wstring(1, c);
    return spelt;
}

// An empty list gives an empty string, which is how "every part has a name" expects to find no
// nameless parts.
std::wstring Join(const std::vector<std::wstring> &parts)
{
    std::wstring out;
    for (const std::wstring &part : parts)
        out += (out.empty() ? L"" : L" | ") + part;
    return out;
}

// Owns one reference to a COM object and gives it up on destruction. COM calls hand back pointers
// that already carry a reference, so nothing is added here; copying is forbidden because two
// owners would release the same reference twice.
template<typename T>
struct Com
{
    T *p = nullptr;
    Com() = default;
    Com(const Com &) = delete;
    Com &operator=(const Com &) = delete;
    ~Com()
    {
        if (p)
            p->Release();
    }
    // For the out parameter of a COM call. It does not release a pointer already held, so an
    // object is to be filled only once.
    T **out() { return &p; }
    T *operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

// Made once in wmain before any helper runs, and released there at the end. The walker is also
// used on the event threads, through Described and ParentName.
IUIAutomation *automation = nullptr;
IUIAutomationTreeWalker *walker = nullptr;

// The caller owns the returned value and must pass it to VariantClear, or its string or array
// leaks.
VARIANT Property(IUIAutomationElement *element, PROPERTYID id)
{
    VARIANT value;
    VariantInit(&value);
    // After a failed call the value is reset to VT_EMPTY, so the type tests in Text, Number, Flag
    // and Rect lead to their fallbacks.
    if (FAILED(element->GetCurrentPropertyValueEx(id, FALSE, &value)))
        VariantInit(&value);
    return value;
}

std::wstring Text(IUIAutomationElement *element, PROPERTYID id)
{
    VARIANT value = Property(element, id);
    std::wstring text;
    // The length comes from the BSTR itself, not from a search for a terminator. The copy has to
    // be made before VariantClear frees the string.
    if (value.vt == VT_BSTR && value.bstrVal)
        text.assign(value.bstrVal, SysStringLen(value.bstrVal));
    VariantClear(&value);
    return text;
}

long Number(IUIAutomationElement *element, PROPERTYID id)
{
    VARIANT value = Property(element, id);
    // Control type ids are positive, so -1 for a missing or differently typed value matches none
    // of them, and TypeName shows it as "type -1".
    const long number = value.vt == VT_I4 ? value.lVal : -1;
    VariantClear(&value);
    return number;
}

bool Flag(IUIAutomationElement *element, PROPERTYID id)
{
    VARIANT value = Property(element, id);
    // VARIANT_TRUE is -1, not 1, so the test is against VARIANT_FALSE. A property that is missing
    // or not a boolean counts as false.
    const bool flag = value.vt == VT_BOOL && value.boolVal != VARIANT_FALSE;
    VariantClear(&value);
    return flag;
}

// Returns an all-zero rectangle when the property is missing or is not an array of doubles.
RECT Rect(IUIAutomationElement *element)
{
    RECT rect {};
    VARIANT value = Property(element, UIA_BoundingRectanglePropertyId);
    if (value.vt == (VT_ARRAY | VT_R8) && value.parray) {
        double *d = nullptr;
        if (SUCCEEDED(SafeArrayAccessData(value.parray, reinterpret_cast<void **>(&d)))) {
            // The array holds left, top, width and height, while RECT wants right and bottom: 10,
            // 20, 100, 30 becomes 10, 20, 110, 50. The sums are made before the cut to whole
            // pixels.
            rect = { LONG(d[0]), LONG(d[1]), LONG(d[0] + d[2]), LONG(d[1] + d[3]) };
            SafeArrayUnaccessData(value.parray);
        }
    }
    VariantClear(&value);
    return rect;
}

// These names are also written out in the expected texts of wmain and CheckTree, such as "Edit
// криптиран текст:", so a change here must be made there too. An id not in the table comes back as
// "type" and its number.
std::wstring TypeName(long type)
{
    static const std::map<long, std::wstring> names {
        { UIA_WindowControlTypeId, L"Window" },     { UIA_TextControlTypeId, L"Text" },
        { UIA_EditControlTypeId, L"Edit" },         { UIA_ButtonControlTypeId, L"Button" },
        { UIA_ListControlTypeId, L"List" },         { UIA_ListItemControlTypeId, L"ListItem" },
        { UIA_TableControlTypeId, L"Table" },       { UIA_DataItemControlTypeId, L"DataItem" },
        { UIA_HeaderControlTypeId, L"Header" },     { UIA_HeaderItemControlTypeId, L"HeaderItem" },
        { UIA_GroupControlTypeId, L"Group" },       { UIA_ScrollBarControlTypeId, L"ScrollBar" },
        { UIA_DocumentControlTypeId, L"Document" }, { UIA_PaneControlTypeId, L"Pane" },
        { UIA_CustomControlTypeId, L"Custom" },     { UIA_TitleBarControlTypeId, L"TitleBar" },
    };
    const auto found = names.find(type);
    return found != names.end() ? found->second : L"type " + std::to_wstring(type);
}

// The walker was made with the true condition, so it skips no level: this is the direct parent. A
// failed call and a missing parent both give an empty name.
std::wstring ParentName(IUIAutomationElement *element)
{
    Com<IUIAutomationElement> parent;
    if (FAILED(walker->GetParentElement(element, parent.out())) || !parent)
        return {};
    return Text(parent.p, UIA_NamePropertyId);
}

// One element as a screen reader is told it: type and name, a row with its list's name.
std::wstring Described(IUIAutomationElement *element)
{
    const long type = Number(element, UIA_ControlTypePropertyId);
    std::wstring told = TypeName(type) + L" " + Text(element, UIA_NamePropertyId);
    if (type == UIA_ListItemControlTypeId)
        told += L" in " + ParentName(element);
    return told;
}

// What one part of the window said when Read asked. The texts and the rectangle do not follow
// later changes, which is why wmain reads a new tree after encrypting.
struct Element
{
    IUIAutomationElement *element;
    long type;
    std::wstring name;
    std::wstring parent;
    RECT rect;
    bool focusable;
    std::wstring help;
    std::wstring accessKey;
    std::wstring description;
};

// Holds one reference for each element and releases them all at the end; a copy would release them
// a second time. Find and Rows return pointers into the vector, which hold only while the tree
// lives and no element is added.
struct Tree
{
    std::vector<Element> elements;
    Tree() = default;
    Tree(const Tree &) = delete;
    Tree &operator=(const Tree &) = delete;
    ~Tree()
    {
        for (Element &e : elements)
            e.element->Release();
    }
    // Type and name must match exactly. The result may be empty or hold several, as with the two
    // "Буква" headers, and the caller has to deal with both.
    std::vector<const Element *> Find(long type, const std::wstring &name) const
    {
        std::vector<const Element *> found;
        for (const Element &e : elements) {
            if (e.type == type && e.name == name)
                found.push_back(&e);
        }
        return found;
    }
    // Rows are told apart by the name of their parent, so the four list names must differ.
    std::vector<const Element *> Rows(const std::wstring &list) const
    {
        std::vector<const Element *> rows;
        for (const Element &e : elements) {
            if (e.type == UIA_ListItemControlTypeId && e.parent == list)
                rows.push_back(&e);
        }
        // Sorting from top to bottom makes the index the step number, whatever order the tree
        // reported the rows in.
        std::sort(rows.begin(), rows.end(),
                  [](const Element *a, const Element *b) { return a->rect.top < b->rect.top; });
        return rows;
    }
};

// Fills the tree with all descendants of the root, not the root itself. If the search fails the
// tree stays empty, and the checks that look for parts then fail.
void Read(IUIAutomationElement *root, Tree &tree)
{
    Com<IUIAutomationCondition> all;
    automation->CreateTrueCondition(all.out());
    Com<IUIAutomationElementArray> found;
    if (FAILED(root->FindAll(TreeScope_Descendants, all.p, found.out())) || !found)
        return;
    int count = 0;
    found->get_Length(&count);
    for (int i = 0; i < count; ++i) {
        IUIAutomationElement *element = nullptr;
        if (FAILED(found->GetElement(i, &element)) || !element)
            continue;
        // The values stand in the order of Element's fields. The reference from GetElement passes
        // to the tree here, so it is not released in this loop.
        tree.elements.push_back({ element, Number(element, UIA_ControlTypePropertyId),
                                  Text(element, UIA_NamePropertyId), ParentName(element),
                                  Rect(element), Flag(element, UIA_IsKeyboardFocusablePropertyId),
                                  Text(element, UIA_HelpTextPropertyId),
                                  Text(element, UIA_AccessKeyPropertyId),
                                  Text(element, UIA_FullDescriptionPropertyId) });
    }
}

// The events, as they come, on UI Automation's own threads.
class Recorder final : public IUIAutomationFocusChangedEventHandler,
                       public IUIAutomationEventHandler,
                       public IUIAutomationNotificationEventHandler
{
public:
    // The recorder lives on wmain's stack and is never deleted through COM, so no count is kept
    // and both calls return a constant. It must therefore outlive its registrations.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // Each of the three bases brings its own IUnknown, so the cast has to name the interface asked
    // for. IUnknown itself is answered with the focus handler's pointer every time, since COM
    // compares that pointer to tell objects apart.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **out) override
    {
        if (iid == IID_IUnknown || iid == IID_IUIAutomationFocusChangedEventHandler)
            *out = static_cast<IUIAutomationFocusChangedEventHandler *>(this);
        else if (iid == IID_IUIAutomationEventHandler)
            *out = static_cast<IUIAutomationEventHandler *>(this);
        else if (iid == IID_IUIAutomationNotificationEventHandler)
            *out = static_cast<IUIAutomationNotificationEventHandler *>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE HandleFocusChangedEvent(IUIAutomationElement *sender) override
    {
        // Described calls back into the other process, and it runs before Add takes the lock, so
        // the lock is never held during such a call.
        Add(m_focus, Described(sender));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE HandleAutomationEvent(IUIAutomationElement *sender,
                                                    EVENTID id) override
    {
        if (id == UIA_SelectionItem_ElementSelectedEventId)
            Add(m_selected, Described(sender));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE HandleNotificationEvent(IUIAutomationElement *, NotificationKind,
                                                      NotificationProcessing, BSTR display,
                                                      BSTR) override
    {
        // A notification without a text is still recorded, as an empty entry.
        Add(m_notified, display ? std::wstring(display, SysStringLen(display)) : L"");
        return S_OK;
    }

    // These three hand over what has come since the last call and leave the record empty. Calling
    // one and dropping the result is how wmain forgets earlier events before the step it wants to
    // watch.
    std::vector<std::wstring> Focus() { return Take(m_focus); }
    std::vector<std::wstring> Selected() { return Take(m_selected); }
    std::vector<std::wstring> Notified() { return Take(m_notified); }

private:
    // One mutex guards all three records, because the handlers write on other threads while wmain
    // takes the contents.
    void Add(std::vector<std::wstring> &to, const std::wstring &what)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        to.push_back(what);
    }
    std::vector<std::wstring> Take(std::vector<std::wstring> &from)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::wstring> taken;
        // Swapping under the lock empties the record in the same step: an event arriving meanwhile
        // falls into the next take and is not lost.
        taken.swap(from);
        return taken;
    }

    std::mutex m_mutex;
    std::vector<std::wstring> m_focus;
    std::vector<std::wstring> m_selected;
    std::vector<std::wstring> m_notified;
};

// The program answers in its own time, and the events come on other threads.
void Settle()
{
    // A plain wait, with no signal that the work is done. It belongs between sending input and
    // taking events or reading the tree; without it late events would land in the next check.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
}

// SendInput goes to whatever window has the focus, so the program must be in the foreground. Press
// and release go in one call, so no other input comes between them.
void Key(WORD key)
{
    INPUT input[2] {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = key;
    // The arrow keys of their own block, not the keypad's.
    const DWORD extended = key == VK_DOWN || key == VK_UP ? KEYEVENTF_EXTENDEDKEY : 0;
    input[0].ki.dwFlags = extended;
    input[1].ki.dwFlags = extended | KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

// Sends the characters themselves instead of key codes, so the text does not depend on the
// keyboard layout in use.
void Type(const std::wstring &text)
{
    for (wchar_t c : text) {
        INPUT input[2] {};
        input[0].type = input[1].type = INPUT_KEYBOARD;
        input[0].ki.wScan = input[1].ki.wScan = WORD(c);
        input[0].ki.dwFlags = KEYEVENTF_UNICODE;
        input[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        SendInput(2, input, sizeof(INPUT));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Carries the process id into the EnumWindows callback and the window back out. The window stays
// null until a match is found.
struct Found
{
    DWORD process;
    HWND window;
};

// Called for one top-level window after another. Process, visibility and title must all match, so
// other windows of the program and like-titled windows of other programs are passed over;
// returning FALSE ends the search.
BOOL CALLBACK FindWindowOf(HWND window, LPARAM param)
{
    auto *found = reinterpret_cast<Found *>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t title[256] {};
    GetWindowTextW(window, title, 256);
    if (process == found->process && IsWindowVisible(window)
        && std::wstring(title).find(L"Информатика - криптиране") != std::wstring::npos) {
        found->window = window;
        return FALSE;
    }
    return TRUE;
}

// The layout table's rectangle on this screen, from the client area's corner.
RECT Expected(const QRect &rect, const POINT &origin, double scale)
{
    // Rounds halves up, and left and width separately. At 144 dpi the scale is 1.5: left 11 gives
    // 17 and width 21 gives 32, so the right edge is 49, while scaling 32 in one go gives 48. Such
    // differences are what the slack in Near allows for.
    const auto at = [scale](int v) {
        return LONG(v * scale + 0.5);
    };
    // The right edge is made from the width because QRect::right() is left + width - 1, while a
    // RECT's right lies just past the last pixel.
    return { origin.x + at(rect.left()), origin.y + at(rect.top()),
             origin.x + at(rect.left()) + at(rect.width()),
             origin.y + at(rect.top()) + at(rect.height()) };
}

// Written as corner and size: 10, 20, 110, 50 is shown as "10,20 100x30".
std::wstring Shown(const RECT &r)
{
    return std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L" "
            + std::to_wstring(r.right - r.left) + L"x" + std::to_wstring(r.bottom - r.top);
}

// Qt rounds each edge of a scaled rectangle on its own: a pixel either way off the whole scale.
bool Near(const RECT &a, const RECT &b, LONG slack)
{
    return std::abs(a.left - b.left) <= slack && std::abs(a.top - b.top) <= slack
            && std::abs(a.right - b.right) <= slack && std::abs(a.bottom - b.bottom) <= slack;
}

// What the window is expected to hold. The rectangle is in layout units, counted from the client
// area's corner and not yet scaled.
struct Control
{
    long type;
    std::wstring name;
    QRect rect;
    bool focusable;
};

// The order matters: the index picks the list's rectangle in Controls, its rows in CheckSteps and
// its number of Tabs in wmain.
const std::wstring ListNames[4] { L"Буква на текста", L"Номер", L"Шифър", L"Буква на шифъра" };

std::vector<Control> Controls()
{
    // Entries alike in type and name must stand here from left to right, since CheckTree gives the
    // first of them the leftmost element found.
    std::vector<Control> controls {
        { UIA_TextControlTypeId, L"Информатика - двуделен шифър, cipher Bifid", Layout::Title,
          false },
        { UIA_TextControlTypeId, L"текст за криптиране:", Layout::InputCaption, false },
        { UIA_TextControlTypeId, L"криптиран текст:", Layout::OutputCaption, false },
        { UIA_EditControlTypeId, L"текст за криптиране:", Layout::InputBox, true },
        { UIA_EditControlTypeId, L"криптиран текст:", Layout::OutputBox, true },
        { UIA_TableControlTypeId, L"Polybius квадрат", Layout::Frame, false },
        { UIA_TextControlTypeId, L"Буква", Layout::HeaderRect(0), false },
        { UIA_TextControlTypeId, L"Номер", Layout::HeaderRect(1), false },
        { UIA_TextControlTypeId, L"Шифър", Layout::HeaderRect(2), false },
        { UIA_TextControlTypeId, L"Буква", Layout::HeaderRect(3), false },
        { UIA_ButtonControlTypeId, L"Криптирай", Layout::EncryptButton, true },
        { UIA_ButtonControlTypeId, L"Чисти", Layout::ClearButton, true },
        { UIA_EditControlTypeId, L"Обяснение", Layout::Explanation, true },
    };
    for (int k = 0; k < 4; ++k)
        controls.push_back({ UIA_ListControlTypeId, ListNames[k], Layout::ListRect(k), true });
    return controls;
}

// Every control by type, name, place and whether it takes the focus; the square as a table; no
// part without a name.
void CheckTree(const Tree &tree, const POINT &origin, double scale, LONG slack)
{
    // Counts how often a type and name have come up. The first "Text Буква" gets index 0 and the
    // second index 1, so each is checked against its own element.
    std::map<std::pair<long, std::wstring>, int> seen;
    for (const Control &c : Controls()) {
        const std::wstring what = TypeName(c.type) + L" " + c.name;
        const int index = seen[{ c.type, c.name }]++;
        const std::vector<const Element *> found = tree.Find(c.type, c.name);
        // With too few elements there is nothing to index, so one failure is noted and the place
        // and focus checks are left out.
        if (int(found.size()) <= index) {
            Verify("the window has " + Utf8(what), false);
            continue;
        }
        // Two alike ("Буква" twice) in their order from the left.
        std::vector<const Element *> ordered = found;
        std::sort(ordered.begin(), ordered.end(),
                  [](const Element *a, const Element *b) { return a->rect.left < b->rect.left; });
        const Element *e = ordered[std::size_t(index)];
        const RECT expected = Expected(c.rect, origin, scale);
        Verify(Utf8(what) + " where the layout table has it (" + Utf8(Shown(expected)) + ")",
               Near(e->rect, expected, slack), Shown(e->rect));
        Verify(Utf8(what) + (c.focusable ? " takes the focus" : " takes no focus"),
               e->focusable == c.focusable);
        Verify(Utf8(what) + " has no help text nor shortcut key beside its name",
               e->help.empty() && e->accessKey.empty(), e->help + L" / " + e->accessKey);
    }

    int cells = 0;
    int headers = 0;
    for (const Element &e : tree.elements) {
        if (e.parent != L"Polybius квадрат")
            continue;
        if (e.type == UIA_DataItemControlTypeId) {
            ++cells;
            // Its place, and the words that say where it stands.
            const int row = int(std::lround((e.rect.top - origin.y) / scale - Layout::Frame.top()
                                            - Layout::GridTop)
                                / Layout::GridPitch);
            // Expected in reverse: pixels from the client corner divided by the scale give layout
            // units, then the offsets of the frame and the grid come off. Rounding to a whole unit
            // before dividing by the pitch keeps a pixel of scaling error from changing the row or
            // column.
            const int column = int(std::lround((e.rect.left - origin.x) / scale
                                               - Layout::Frame.left() - Layout::GridLeft)
                                   / Layout::GridPitch);
            // Works the place out forwards again from the row and column just found, so a cell
            // that is off the grid does not pass merely because it was rounded to a neighbouring
            // position.
            const RECT at =
                    Expected(Layout::CellRect(row, column).translated(Layout::Frame.topLeft()),
                             origin, scale);
            // Row and column count from 0 here and from 1 in the words: row 1, column 2 must be
            // described as "ред 2, колона 3, код 23".
            const std::wstring where = L"ред " + std::to_wstring(row + 1) + L", колона "
                    + std::to_wstring(column + 1) + L", код " + std::to_wstring(row + 1)
                    + std::to_wstring(column + 1);
            // Only a wrong cell is reported; a right one adds no line and no pass.
            if (!Near(e.rect, at, slack) || e.description != where || e.name.size() != 1
                || e.focusable)
                Verify("cell " + Utf8(e.name) + " at " + Utf8(Shown(e.rect)), false, e.description);
        } else if (e.type == UIA_HeaderControlTypeId || e.type == UIA_HeaderItemControlTypeId) {
            ++headers;
        }
    }
    // Needed beside the loop above, which finds nothing wrong when there are no cells at all.
    Check("the square", L"25 cells, 10 headers",
          std::to_wstring(cells) + L" cells, " + std::to_wstring(headers) + L" headers");

    std::vector<std::wstring> nameless;
    std::vector<std::wstring> focusable;
    for (const Element &e : tree.elements) {
        if (e.name.empty())
            nameless.push_back(TypeName(e.type) + L" under " + e.parent);
        // List rows are left out because they take the focus as their list does, and their number
        // changes with the text.
        if (e.focusable && e.type != UIA_ListItemControlTypeId)
            focusable.push_back(TypeName(e.type) + L" " + e.name);
    }
    Check("every part has a name", L"", Join(nameless));
    std::sort(focusable.begin(), focusable.end());
    // Five stops here and four lists make nine, the number wmain expects again once the steps are
    // shown. Both sides are sorted, so only membership is checked here; the order is checked by
    // the Tab round.
    std::vector<std::wstring> stops { L"Edit текст за криптиране:", L"Edit криптиран текст:",
                                      L"Button Криптирай", L"Button Чисти", L"Edit Обяснение" };
    for (const std::wstring &list : ListNames)
        stops.push_back(L"List " + list);
    std::sort(stops.begin(), stops.end());
    Check("the Tab stops alone take the focus", Join(stops), Join(focusable));
}

// Each step row with the words of its whole step, made of the four lists' rows.
std::wstring CheckSteps(const Tree &tree)
{
    // Indexed by list first and by step second, both from 0.
    std::vector<std::vector<const Element *>> rows;
    for (const std::wstring &list : ListNames)
        rows.push_back(tree.Rows(list));
    const std::size_t steps = rows[0].size();
    // Six is the number of letters in "Rodina", which wmain types before calling this.
    Check("each list has a row for each letter", L"6 6 6 6",
          std::to_wstring(rows[0].size()) + L" " + std::to_wstring(rows[1].size()) + L" "
                  + std::to_wstring(rows[2].size()) + L" " + std::to_wstring(rows[3].size()));
    // Built before the row counts are acted on, so the caller gets what ciphertext there is even
    // when a list is short.
    std::wstring cipher;
    for (std::size_t k = 0; k < steps && k < rows[3].size(); ++k)
        cipher += rows[3][k]->name;
    // The loop below indexes all four lists by the same step, so it may run only when each has its
    // six rows.
    if (steps != 6 || rows[1].size() != 6 || rows[2].size() != 6 || rows[3].size() != 6)
        return cipher;
    for (std::size_t k = 0; k < steps; ++k) {
        const std::wstring begins = L"стъпка " + std::to_wstring(k + 1) + L" от 6: буква "
                + rows[0][k]->name + L", ред ";
        const std::wstring pair = L", двойка " + rows[2][k]->name + L" от цифри ";
        const std::wstring ends = L", буква на шифъра " + rows[3][k]->name;
        for (int list = 0; list < 4; ++list) {
            const std::wstring &told = rows[std::size_t(list)][k]->description;
            // The first test means "starts with" and the compare means "ends with"; the size test
            // before it keeps the subtraction from wrapping below zero. The comma after the code
            // makes it match whole: "код 2," is not found in "код 23,".
            const bool whole = told.rfind(begins, 0) == 0 && told.find(pair) != std::wstring::npos
                    && told.size() > ends.size()
                    && told.compare(told.size() - ends.size(), ends.size(), ends) == 0
                    && told.find(L"код " + rows[1][k]->name + L",") != std::wstring::npos;
            Verify("step " + std::to_string(k + 1) + " in " + Utf8(ListNames[list])
                           + " tells its whole step",
                   whole, told);
        }
    }
    return cipher;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    // Exit code 2 is for wrong usage; a failed check or a failed start gives 1.
    if (argc != 3) {
        std::fputs("usage: uiacheck.exe PROGRAM.exe DPI\n", stderr);
        return 2;
    }
    // Windows counts 96 dpi as 100 percent, so 144 gives 1.5. At exactly 1 nothing is rounded and
    // places must match to the pixel.
    const double scale = std::wcstod(argv[2], nullptr) / 96.0;
    const LONG slack = scale == 1.0 ? 0 : 1;
    // In the multithreaded apartment the event threads and this one can share the interface
    // pointers, and the sleeps here need no message loop for events to arrive.
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (FAILED(CoCreateInstance(CLSID_CUIAutomation, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IUIAutomation, reinterpret_cast<void **>(&automation)))) {
        Say("FAIL!  : no UI Automation here (CUIAutomation is not registered)");
        return 1;
    }
    // Wine 10 has no ready-made walker; one made with a condition does.
    {
        Com<IUIAutomationCondition> all;
        automation->CreateTrueCondition(all.out());
        automation->CreateTreeWalker(all.p, &walker);
    }
    if (!walker) {
        Say("FAIL!  : no tree walker");
        return 1;
    }

    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started {};
    // The quotes keep a path with spaces in one piece. CreateProcessW may write into its command
    // line, so it gets a string of its own and not a literal.
    std::wstring command = L"\"" + std::wstring(argv[1]) + L"\"";
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
        Say("FAIL!  : the program did not start");
        return 1;
    }
    Found found { started.dwProcessId, nullptr };
    // Looks up to 120 times at 250 ms, which gives the program about 30 seconds to show its
    // window.
    for (int i = 0; i < 120 && !found.window; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        EnumWindows(FindWindowOf, reinterpret_cast<LPARAM>(&found));
    }
    if (!found.window) {
        Say("FAIL!  : the program's window did not show");
        // From here on the program is running, so an early exit has to end it too.
        TerminateProcess(started.hProcess, 1);
        return 1;
    }
    SetForegroundWindow(found.window);
    // Starts as 0,0 in the client area and becomes that corner's place on the screen. It is taken
    // once, so the window must not move before the tree is checked.
    POINT origin {};
    ClientToScreen(found.window, &origin);

    Com<IUIAutomationElement> root;
    automation->ElementFromHandle(found.window, root.out());
    const std::wstring title = root ? Text(root.p, UIA_NamePropertyId) : L"";
    // The root is tested first because the element may be null; the failure is then reported here,
    // before the exit below.
    Verify("the window is told with its title",
           root && Number(root.p, UIA_ControlTypePropertyId) == UIA_WindowControlTypeId
                   && title.find(L"Информатика - криптиране") != std::wstring::npos,
           title);
    if (!root) {
        TerminateProcess(started.hProcess, 1);
        return 1;
    }
    Settle();

    Recorder recorder;
    // Focus events are asked for without an element and come from the whole desktop, so another
    // window taking the focus during the run would show up in the record. The selection events
    // below are limited to this window.
    automation->AddFocusChangedEventHandler(nullptr, &recorder);
    automation->AddAutomationEventHandler(UIA_SelectionItem_ElementSelectedEventId, root.p,
                                          TreeScope_Subtree, nullptr, &recorder);
    // Wine 10 has no notification events for a client (nor does Windows before 10, 1709).
    Com<IUIAutomation5> automation5;
    // Kept until the end, where it decides whether the announcement can be checked at all. It
    // stays E_NOINTERFACE when the newer interface is not there.
    HRESULT notifications = E_NOINTERFACE;
    if (SUCCEEDED(automation->QueryInterface(IID_IUIAutomation5,
                                             reinterpret_cast<void **>(automation5.out()))))
        notifications = automation5->AddNotificationEventHandler(root.p, TreeScope_Subtree, nullptr,
                                                                 &recorder);
    char hr[16];
    std::snprintf(hr, sizeof hr, "0x%08lx", static_cast<unsigned long>(notifications));
    Say(std::string("notification events for a client: ") + hr);

    {
        Tree tree;
        Read(root.p, tree);
        CheckTree(tree, origin, scale, slack);
    }

    // A Tab round from the explanation, where the window starts: each stop told once, in the
    // order of the desktop's, the lists still empty.
    recorder.Focus();
    const std::vector<std::wstring> round {
        L"Edit текст за криптиране:",
        L"Button Криптирай",
        L"Button Чисти",
        L"List Буква на текста",
        L"List Номер",
        L"Edit криптиран текст:",
        L"List Шифър",
        L"List Буква на шифъра",
        L"Edit Обяснение",
    };
    // One Tab for each stop, so nine presses lead from the explanation back to it. A stop told
    // twice or skipped makes the joined texts differ.
    for (std::size_t i = 0; i < round.size(); ++i)
        Key(VK_TAB);
    Settle();
    Check("a Tab round tells each stop once, in order", Join(round), Join(recorder.Focus()));

    // Encrypting, from the input box.
    Key(VK_TAB);
    // The round ended on the explanation, so the one Tab before this has moved the focus into the
    // input box.
    Type(L"Rodina");
    Key(VK_RETURN);
    Settle();
    // Drops the focus and selection events of typing and encrypting. The notifications are left in
    // the record on purpose: the announcement comes at this point and is taken near the end.
    recorder.Focus();
    recorder.Selected();
    std::wstring cipher;
    {
        Tree tree;
        Read(root.p, tree);
        cipher = CheckSteps(tree);
        // A list's rows take the focus as the list does; nothing else new does.
        std::vector<std::wstring> focusable;
        for (const Element &e : tree.elements) {
            if (e.focusable && e.type != UIA_ListItemControlTypeId)
                focusable.push_back(e.name);
        }
        Check("with the steps shown, the Tab stops alone take the focus", L"9",
              std::to_wstring(focusable.size()));

        // A pick in each list, from the keyboard (wine moves the pointer by other pixels than
        // UI Automation's under another dpi): Tab into the list, then Down, which picks the first
        // step where none is picked yet and the next one after. Each of the four lists tells that
        // row selected, and focus is on it in the list picked in.
        const int tabsBefore[4] { 3, 1, 2, 1 }; // from the input box, then from each list
        for (int list = 0; list < 4; ++list) {
            const std::vector<const Element *> rows = tree.Rows(ListNames[list]);
            // Down moves on from the step picked in the list before, so the first list picks step
            // 1, the second step 2, and so on up to step 4.
            const std::size_t row = std::size_t(list);
            if (rows.size() <= row) {
                Verify("a pick in " + Utf8(ListNames[list]), false, L"no row to pick");
                continue;
            }
            for (int i = 0; i < tabsBefore[list]; ++i)
                Key(VK_TAB);
            Settle();
            // Forgets the focus told by the Tabs, so that what follows comes from the Down key.
            recorder.Focus();
            recorder.Selected();
            Key(VK_DOWN);
            Settle();
            std::vector<std::wstring> selected = recorder.Selected();
            // The four lists may tell their selection in any order, so both sides are sorted
            // before they are compared.
            std::sort(selected.begin(), selected.end());
            std::vector<std::wstring> expected;
            for (const std::wstring &name : ListNames) {
                const std::vector<const Element *> its = tree.Rows(name);
                expected.push_back(L"ListItem "
                                   + (its.size() > row ? its[row]->name : std::wstring(L"?"))
                                   + L" in " + name);
            }
            std::sort(expected.begin(), expected.end());
            Check("a pick of step " + std::to_string(row + 1) + " in " + Utf8(ListNames[list])
                          + " is told in all four lists",
                  Join(expected), Join(selected));
            // Only the last focus event counts here, since it says where the focus came to rest.
            const std::vector<std::wstring> focus = recorder.Focus();
            Check("the pick in " + Utf8(ListNames[list]) + " tells focus on its row",
                  L"ListItem " + rows[row]->name + L" in " + ListNames[list],
                  focus.empty() ? L"" : focus.back());
        }

        // A Tab round with a step picked: each list tells its picked row, once.
        const std::vector<const Element *> fourth[4] { tree.Rows(ListNames[0]),
                                                       tree.Rows(ListNames[1]),
                                                       tree.Rows(ListNames[2]),
                                                       tree.Rows(ListNames[3]) };
        // The last pick was step 4, which is index 3 in all the lists. A missing row becomes "?",
        // so the comparison fails instead of reading past the end.
        const auto rowOf = [&](int list) {
            const auto &rows = fourth[list];
            return L"ListItem " + (rows.size() > 3 ? rows[3]->name : std::wstring(L"?")) + L" in "
                    + ListNames[list];
        };
        // From the last list picked in, the fourth.
        const std::vector<std::wstring> picked {
            L"Edit Обяснение",
            L"Edit текст за криптиране:",
            L"Button Криптирай",
            L"Button Чисти",
            rowOf(0),
            rowOf(1),
            L"Edit криптиран текст:",
            rowOf(2),
            rowOf(3),
        };
        recorder.Focus();
        for (std::size_t i = 0; i < picked.size(); ++i)
            Key(VK_TAB);
        Settle();
        Check("a Tab round with a step picked tells each list's row once", Join(picked),
              Join(recorder.Focus()));
    }

    // The result of "Криптирай" is told as an announcement: where the client gets notification
    // events, it must carry the ciphertext; the program's own call is checked from outside.
    Say("ciphertext: " + Utf8(cipher));
    // Holds all announcements since the handlers were added, so the check looks for the ciphertext
    // among them and does not expect it alone.
    const std::vector<std::wstring> notified = recorder.Notified();
    // Runs only where the handler could be registered, so the number of checks in the last line
    // differs between systems.
    if (SUCCEEDED(notifications)) {
        Verify("the announcement carries the ciphertext",
               std::find(notified.begin(), notified.end(), L"криптиран текст: " + Spelt(cipher))
                       != notified.end(),
               Join(notified));
    }

    // The handlers go before the program is ended and while the recorder still exists, so no event
    // from the closing window reaches it.
    automation->RemoveAllEventHandlers();
    TerminateProcess(started.hProcess, 0);
    WaitForSingleObject(started.hProcess, 5000);
    walker->Release();
    automation->Release();
    CoUninitialize();
    Say(std::to_string(passes) + " passed, " + std::to_string(failures) + " failed");
    // The exit code lets a calling script tell the result without reading the output.
    return failures == 0 ? 0 : 1;
}
