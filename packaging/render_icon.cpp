// Renders the program's window icon as a PNG for the desktop: looks up the
// icon resource through the program's own resource table and decodes it as
// the window manager does for the frame window.
//
// usage: render_icon OUTPUT.png
#include <cstdio>

#include <QImage>

#include "platform/pm/icon.h"
#include "platform/pm/resources.h"
#include "ui/command_ids.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_icon OUTPUT.png\n");
        return 2;
    }
    const auto* icon = static_cast<const ICON_TEMPLATE*>(WinQueryResource(NULLHANDLE, RT_POINTER, RESOURCE_ID_MAIN));
    if (icon == nullptr) {
        std::fprintf(stderr, "render_icon: the program has no icon resource %u\n", RESOURCE_ID_MAIN);
        return 1;
    }
    const QImage image = pm_host::decode_colour_icon(icon->data, icon->size);
    if (image.isNull()) {
        std::fprintf(stderr, "render_icon: icon resource %u is not a 32 x 32 colour icon\n", RESOURCE_ID_MAIN);
        return 1;
    }
    if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "render_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
