// Texts with a mnemonic letter: PM marks it with "~", Qt with "&" (and a
// literal "&" is doubled). Anything else, "\t" included, stays as it is.
#pragma once

#include <string>

#include <QString>

#include "platform/base/os2def.h"

namespace pm_host {

QString qt_mnemonic_text(PCSZ pm_text);
std::string pm_mnemonic_text(const QString& qt_text);

}  // namespace pm_host
