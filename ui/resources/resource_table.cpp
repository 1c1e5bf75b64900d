// Registers the program's resources, as PM finds them in the program file.
#include <iterator>

#include "ui/command_ids.h"
#include "ui/resources/program_resources.h"

namespace {

const RESOURCE_ENTRY resources[] = {
    {RT_MENU, RESOURCE_ID_MAIN, &main_menu},
    {RT_POINTER, RESOURCE_ID_MAIN, &main_icon},
    {RT_DIALOG, DLG_IMAGE_SETTINGS, &image_settings_dialog},
    {RT_DIALOG, DLG_INFO, &info_dialog},
    {RT_DIALOG, DLG_AUTOMATIC, &automatic_dialog},
};

const RESOURCE_REGISTRATION registration(resources, std::size(resources));

}  // namespace
