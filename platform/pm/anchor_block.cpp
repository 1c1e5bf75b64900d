// The anchor block: WinInitialize connects the program to the desktop by
// creating the Qt application, and WinTerminate ends that connection. A
// display that cannot be reached fails WinInitialize (NULLHANDLE) after one
// line on standard error.
#include <memory>
#include <thread>

#include <QApplication>

#include "platform/base/handle_table.h"
#include "platform/pm/desktop_bell.h"
#include "platform/pm/display_connection.h"
#include "platform/pm/pmwin.h"
#include "platform/pm/program_locale.h"
#include "platform/pm/shutdown_signals.h"

namespace {

struct AnchorBlock {
    std::thread::id thread;
};

platform_base::HandleTable<AnchorBlock>& anchor_table()
{
    static platform_base::HandleTable<AnchorBlock> table;
    return table;
}

// Qt keeps the references to argc and argv for the life of the application.
int app_argc = 1;
char app_name[] = "marvolin2";
char* app_argv[] = {app_name, nullptr};

// The application that WinInitialize created, and how many anchor blocks
// hold it.
std::unique_ptr<QApplication> application;
int anchor_count = 0;

}  // namespace

HAB WinInitialize(ULONG)
{
    if (QCoreApplication::instance() == nullptr) {
        application = pm_host::start_application(app_argc, app_argv);
        if (!application)
            return NULLHANDLE;
        pm_host::use_program_locale();
        pm_host::install_desktop_bell();
        pm_host::install_shutdown_signals();
    }
    const HAB hab = anchor_table().add(std::make_unique<AnchorBlock>(AnchorBlock{std::this_thread::get_id()}));
    if (hab != NULLHANDLE)
        ++anchor_count;
    return hab;
}

BOOL WinTerminate(HAB hab)
{
    if (!anchor_table().remove(hab))
        return FALSE;
    if (--anchor_count == 0 && application) {
        pm_host::remove_shutdown_signals();
        pm_host::remove_desktop_bell();
        application.reset();
    }
    return TRUE;
}
