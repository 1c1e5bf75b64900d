/*
 * Keeps the table from window handles to Window records and links each record with its Qt widget.
 * add_window stores a record and writes the handle onto the widget as a property, which
 * window_of_widget uses for the way back. The tree exists only as the parent field of the records,
 * and children_of finds children by scanning the table. Text lives in the widget where text_access
 * reaches it, otherwise in the record. WinDestroyWindow depends on its order: messages while the
 * records exist, then the records, then the widget.
 */
#include "platform/pm/window.h"

#include "platform/base/handle_table.h"
#include "platform/pm/message_queue.h"

namespace pm_host {
namespace {

// Window words are pointer-sized, but their indices count 4 bytes each.
constexpr LONG WINDOW_WORD_INDEX_STEP = 4;
constexpr const char* HWND_PROPERTY = "pm.hwnd";

platform_base::HandleTable<Window>& window_table()
{
    static platform_base::HandleTable<Window> table;
    return table;
}

std::uintptr_t* window_word(HWND hwnd, LONG index)
{
    Window* w = find_window(hwnd);
    if (w == nullptr || index < 0 || index % WINDOW_WORD_INDEX_STEP != 0)
        return nullptr;
    // Index 8 is word 2. Index 6 was refused above, and an index past the window's last word gives
    // nullptr.
    const auto word = static_cast<std::size_t>(index / WINDOW_WORD_INDEX_STEP);
    return word < w->words.size() ? &w->words[word] : nullptr;
}

// The window and all its descendants, parents before their children.
void collect_tree(HWND hwnd, std::vector<HWND>& tree)
{
    tree.push_back(hwnd);
    for (HWND child : children_of(hwnd))
        collect_tree(child, tree);
}

}  // namespace

HWND add_window(Window window)
{
    // The calling thread becomes the window's home: its queue and thread id replace whatever the
    // caller had filled in.
    window.queue = current_queue();
    window.thread = std::this_thread::get_id();
    // Read out first, because the record is moved into the table on the next line.
    QWidget* widget = window.widget;
    const HWND hwnd = window_table().add(std::make_unique<Window>(std::move(window)));
    if (hwnd != NULLHANDLE && widget != nullptr)
        widget->setProperty(HWND_PROPERTY, QVariant::fromValue<qulonglong>(hwnd));
    return hwnd;
}

Window* find_window(HWND hwnd)
{
    return window_table().find(hwnd);
}

bool window_home(HWND hwnd, WindowHome* home)
{
    // The values are copied out inside the callback, so the caller is left with no pointer into
    // the record.
    return window_table().with(hwnd, [home](const Window& w) { *home = {w.queue, w.thread, w.proc}; });
}

QWidget* widget_of_window(HWND hwnd)
{
    Window* w = find_window(hwnd);
    return w != nullptr ? w->widget.data() : nullptr;
}

HWND window_of_widget(const QObject* widget)
{
    if (widget == nullptr)
        return NULLHANDLE;
    const QVariant v = widget->property(HWND_PROPERTY);
    const HWND hwnd = v.isValid() ? static_cast<HWND>(v.toULongLong()) : NULLHANDLE;
    // The property can outlast the record, since WinDestroyWindow removes records before it
    // deletes the widget. A stale handle therefore counts as no window.
    return find_window(hwnd) != nullptr ? hwnd : NULLHANDLE;
}

std::vector<HWND> children_of(HWND hwnd)
{
    std::vector<HWND> children;
    for (HWND h : window_table().handles()) {
        const Window* w = find_window(h);
        // Leaving out the window itself keeps collect_tree from recursing forever on a window that
        // is its own parent.
        if (w != nullptr && w->parent == hwnd && h != hwnd)
            children.push_back(h);
    }
    return children;
}

QString window_text(HWND hwnd)
{
    const Window* w = find_window(hwnd);
    if (w == nullptr)
        return {};
    if (w->text_access != nullptr && w->widget != nullptr)
        return w->text_access->get(w->widget);
    return w->text;
}

QString from_pm_text(PCSZ text)
{
    // The bytes are read as Latin-1, and a null pointer gives an empty text.
    return text != nullptr ? QString::fromLatin1(text) : QString();
}

}  // namespace pm_host

using namespace pm_host;

BOOL WinDestroyWindow(HWND hwnd)
{
    if (find_window(hwnd) == nullptr)
        return FALSE;
    std::vector<HWND> tree;
    // One list serves both orders: for a window A with child B and grandchild C, the messages go
    // to A, B, C and the records are removed as C, B, A.
    collect_tree(hwnd, tree);
    // The window hears of its end first, then its children, as in PM.
    for (HWND h : tree)
        WinSendMsg(h, WM_DESTROY, MPVOID, MPVOID);
    // Fetched while the record still exists, as the handle finds nothing once it is removed.
    // Deleting a null widget does nothing.
    QPointer<QWidget> widget = widget_of_window(hwnd);
    for (auto it = tree.rbegin(); it != tree.rend(); ++it)
        window_table().remove(*it);
    // The widget takes its child widgets with it.
    delete widget.data();
    return TRUE;
}

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM, MPARAM)
{
    // A window asked to close ends its thread's message loop.
    if (msg == WM_CLOSE)
        WinPostMsg(hwnd, WM_QUIT, MPVOID, MPVOID);
    // The answer is 0 for every message, WM_CLOSE included.
    return 0;
}

BOOL WinSetWindowULong(HWND hwnd, LONG index, std::uintptr_t ul)
{
    std::uintptr_t* word = window_word(hwnd, index);
    if (word == nullptr)
        return FALSE;
    *word = ul;
    return TRUE;
}

std::uintptr_t WinQueryWindowULong(HWND hwnd, LONG index)
{
    const std::uintptr_t* word = window_word(hwnd, index);
    // An unknown window or a bad index reads as 0, just like a word that holds 0.
    return word != nullptr ? *word : 0;
}

BOOL WinSetWindowText(HWND hwnd, PCSZ pszText)
{
    Window* w = find_window(hwnd);
    if (w == nullptr)
        return FALSE;
    const QString text = from_pm_text(pszText);
    if (w->text_access != nullptr && w->widget != nullptr)
        w->text_access->set(w->widget, text);
    else
        w->text = text;
    return TRUE;
}

HWND WinWindowFromID(HWND hwndParent, ULONG id)
{
    // Only direct children are searched; where ids repeat, the first one that children_of lists is
    // returned.
    for (HWND child : children_of(hwndParent)) {
        if (find_window(child)->id == id)
            return child;
    }
    return NULLHANDLE;
}
