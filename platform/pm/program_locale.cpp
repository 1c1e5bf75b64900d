#include "platform/pm/program_locale.h"

#include <QLocale>

#include <clocale>
#include <string>

namespace pm_host {

void use_program_locale()
{
    const char* ctype = std::setlocale(LC_CTYPE, nullptr);
    const std::string characters = ctype != nullptr ? ctype : "";
    std::setlocale(LC_ALL, "C");
    if (!characters.empty())
        std::setlocale(LC_CTYPE, characters.c_str());
    // Numbers that Qt's own controls show (the spin buttons) as well.
    QLocale::setDefault(QLocale::c());
}

}  // namespace pm_host
