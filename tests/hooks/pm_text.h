// What the hooks read of a window or dialog, as the program would read it:
// PM texts are code page 850; the program's texts are plain ASCII, where
// code page 850 and Latin-1 agree.
#pragma once

#include <string>

#include <QString>

namespace pm_test {

inline std::string pm_text(const QString& text)
{
    return text.toLatin1().toStdString();
}

}  // namespace pm_test
