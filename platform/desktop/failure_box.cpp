#include "platform/desktop/failure_box.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include <QApplication>
#include <QMessageBox>

namespace desktop {
namespace {

constexpr const char* BOX_TITLE = "marvolin/2";
// The desktop entry's name: the box is one of the program's windows.
constexpr const char* DESKTOP_FILE_NAME = "marvolin2";

// Qt's platforms without a screen would show the box to no one, and no one
// could dismiss it.
bool has_no_screen()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

bool is_set(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

[[noreturn]] void run_box(const std::string& text, const SignalEvents& events)
{
    give_back_signals(events);
    signal(SIGPIPE, SIG_DFL);
    int argc = 1;
    char name[] = "marvolin2";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(DESKTOP_FILE_NAME));
    if (!has_no_screen()) {
        QMessageBox box(QMessageBox::Critical, QString::fromLatin1(BOX_TITLE), QString::fromLocal8Bit(text),
                        QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        // The text can be selected and copied, to look it up or report it.
        box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        box.exec();
    }
    std::_Exit(EXIT_SUCCESS);
}

}  // namespace

pid_t start_failure_box(const std::string& text, const SignalEvents& events)
{
    if (!is_set("DISPLAY") && !is_set("WAYLAND_DISPLAY"))
        return -1;
    const pid_t box = fork();
    if (box == 0)
        run_box(text, events);
    return box;
}

}  // namespace desktop
