/*
 * Converts menu texts between PM's "~" and Qt's "&" mnemonic marks, with a literal "&" doubled on
 * the Qt side: "~Cut & paste" becomes "&Cut && paste".
 */
#include "platform/pm/mnemonic_text.h"

namespace pm_host {
namespace {

constexpr char PM_MNEMONIC = '~';
constexpr QChar QT_MNEMONIC = u'&';

}  // namespace

QString qt_mnemonic_text(PCSZ pm_text)
{
    QString text;
    // A null text gives an empty string.
    for (const char* p = pm_text; p != nullptr && *p != '\0'; ++p) {
        if (*p == PM_MNEMONIC)
            text += QT_MNEMONIC;
        else if (*p == '&')
            text += QStringLiteral("&&");
        else
            text += QChar::fromLatin1(*p);
    }
    return text;
}

std::string pm_mnemonic_text(const QString& qt_text)
{
    std::string text;
    for (qsizetype i = 0; i < qt_text.size(); ++i) {
        if (qt_text[i] != QT_MNEMONIC) {
            text += qt_text[i].toLatin1();
        } else if (i + 1 < qt_text.size() && qt_text[i + 1] == QT_MNEMONIC) {
            text += '&';
            // Skips the second half of the pair, which would otherwise be read as a mnemonic and
            // add a "~".
            ++i;
        } else {
            text += PM_MNEMONIC;
        }
    }
    return text;
}

}  // namespace pm_host
