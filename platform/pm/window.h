// Windows: the record behind every HWND, the table of them, and the calls
// that work on any window (window words, texts, children by identifier,
// destruction, default processing).
#pragma once

#include <string>
#include <thread>
#include <vector>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/pm/pmwin.h"

namespace pm_host {

enum class WindowKind { frame, client, dialog, control, menu };

// How a kind of window shows its text (a title, a label, a field).
// Windows without one keep their text in the record.
struct WindowTextAccess {
    QString (*get)(QWidget* widget);
    void (*set)(QWidget* widget, const QString& text);
};

struct Window {
    WindowKind kind = WindowKind::client;
    PFNWP proc = nullptr;
    HWND parent = NULLHANDLE;  // NULLHANDLE: a child of the desktop
    HWND owner = NULLHANDLE;
    USHORT id = 0;
    ULONG style = 0;
    HMQ queue = NULLHANDLE;    // the queue of the thread that created it
    std::thread::id thread;
    std::vector<std::uintptr_t> words;
    QPointer<QWidget> widget;
    const WindowTextAccess* text_access = nullptr;
    QString text;
};

// The identifier of a frame's client window.
constexpr USHORT FID_CLIENT = 0x8008;

// Adds the record (its queue and thread are the caller's); 0 on failure.
HWND add_window(Window window);
// The record, or nullptr for an unknown or destroyed handle. For the
// window's own thread, which alone destroys it.
Window* find_window(HWND hwnd);

// What other threads may ask of a window: read while it cannot go.
struct WindowHome {
    HMQ queue;
    std::thread::id thread;
    PFNWP proc;
};
bool window_home(HWND hwnd, WindowHome* home);
QWidget* widget_of_window(HWND hwnd);
// The window whose widget this is, or NULLHANDLE.
HWND window_of_widget(const QObject* widget);
// The window's text (a title, a label, a field's contents).
QString window_text(HWND hwnd);
// The windows whose parent is hwnd, in creation order.
std::vector<HWND> children_of(HWND hwnd);

// PM texts are code page 850; the program's texts are plain ASCII, where
// code page 850 and Latin-1 agree.
QString from_pm_text(PCSZ text);

}  // namespace pm_host
