#include <gtest/gtest.h>

#include "platform/pipewire/node_names.h"

namespace {

using pipewire_host::node_names;

// A name per port, the same at every start, spelt as the program's own
// messages spell the port; without a port, the plain name.
TEST(NodeNames, FollowThePort)
{
    struct Case {
        std::uint16_t port;
        const char* name;
        const char* description;
    };
    const Case cases[] = {
        {0x378, "marvolin2-0x378", "QuickCam on 0x378"},
        {0x278, "marvolin2-0x278", "QuickCam on 0x278"},
        {0x3BC, "marvolin2-0x3BC", "QuickCam on 0x3BC"},
        {0, "marvolin2", "QuickCam"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(node_names(c.port).name, c.name);
        EXPECT_EQ(node_names(c.port).description, c.description);
    }
}

}  // namespace
