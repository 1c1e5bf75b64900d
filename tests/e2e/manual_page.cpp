/*
 * Unpacks the page with gzip, searches its roff source for the text it must hold, and then lets
 * groff format it to catch faulty markup. Only a failed unpacking ends the checks early; a missing
 * string is recorded and the search goes on, so one run shows every gap.
 */
#include "tests/e2e/manual_page.h"

#include <gtest/gtest.h>

#include "tests/e2e/child_process.h"

namespace e2e {

void expect_manual_page_of_the_program(const std::filesystem::path& compressed_page)
{
    const ToolRun page = run_tool({"gzip", "-dc", compressed_page.string()}, {});
    ASSERT_TRUE(page.ok()) << compressed_page << " is not gzip data: " << page.output;
    const std::string& text = page.output;
    EXPECT_EQ(text.rfind(".TH MARVOLIN2 1 ", 0), 0u) << "no title line for marvolin2(1)";
    EXPECT_NE(text.find("marvolin2 \\- "), std::string::npos) << "no NAME line for whatis";
    // Options as roff writes them, with escaped hyphens.
    for (const char* option : {"\\-\\-desktop", "\\-h", "\\-\\-help", "\\-\\-version"})
        EXPECT_NE(text.find(option), std::string::npos) << "the page does not mention " << option;
    for (const char* part : {"marvolin2.conf", "FASTIO", "qcam.pbm", "EXIT STATUS"})
        EXPECT_NE(text.find(part), std::string::npos) << "the page does not mention " << part;
    // Every setting in the environment, and every key of the simulator.
    const std::size_t environment = text.find(".SH ENVIRONMENT");
    // Cuts out the ENVIRONMENT section alone, so a setting named elsewhere does not count. The
    // search for the next heading starts one character on, or it would find this one again; if
    // none follows, the section runs to the end of the page.
    const std::string settings = text.substr(environment, text.find(".SH", environment + 1) - environment);
    for (const char* setting : {"FASTIO", "MARVOLIN2_EDITOR", "MARVOLIN2_PIPEWIRE", "DISPLAY", "WAYLAND_DISPLAY"})
        EXPECT_NE(settings.find(setting), std::string::npos) << "ENVIRONMENT does not describe " << setting;
    // Looks for the markup of an entry, such as ".BR camera =", so the bare word in running text
    // is not enough.
    for (const char* key : {"camera", "bidir", "scene", "pace", "ack", "unplug", "replug", "log", "seed"})
        EXPECT_NE(text.find(".BR " + std::string(key) + " ="), std::string::npos)
            << "the page does not describe the simulator's " << key;

    // A plain return, not a skip: the checks above still decide the result.
    if (!on_path("groff"))
        return;
    // -z holds back the formatted page and -ww turns on every warning, so whatever is printed is a
    // complaint. The pipeline's status is that of groff, its last command.
    const ToolRun render = run_tool(
        {"sh", "-c", "gzip -dc '" + compressed_page.string() + "' | groff -man -Tutf8 -ww -z"}, {});
    EXPECT_TRUE(render.ok()) << render.status.describe();
    EXPECT_EQ(render.output, "") << "groff warns about the page";
}

}  // namespace e2e
