// The shipped program holds no test hooks: no symbol of the built marvolin2
// lies in a test namespace (pm_test::, dive_test::, fastio_test::, os2_test::,
// pipewire_test::, pm_testing::, GoogleTest's testing:: and the like).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

// Every symbol of the binary, demangled, as nm lists them (defined and
// undefined); empty when nm could not read it.
std::vector<std::string> symbols_of(const std::string& binary)
{
    std::vector<std::string> symbols;
    const std::string command = "nm -C '" + binary + "' 2>/dev/null";
    const std::unique_ptr<FILE, int (*)(FILE*)> listing(popen(command.c_str(), "r"), pclose);
    if (!listing)
        return symbols;
    std::string line;
    for (int c = std::fgetc(listing.get()); c != EOF; c = std::fgetc(listing.get())) {
        if (c != '\n') {
            line.push_back(static_cast<char>(c));
            continue;
        }
        symbols.push_back(line);
        line.clear();
    }
    return symbols;
}

// A qualifier that ends in "test" or "testing", alone or after an underscore.
const std::regex TEST_NAMESPACE(R"((^|[^A-Za-z0-9_])([A-Za-z0-9_]*_)?test(ing)?::)");

}  // namespace

TEST(ShippedBinary, HoldsNoSymbolOfATestNamespace)
{
    const std::vector<std::string> symbols = symbols_of(MARVOLIN2_BINARY);
    // The listing is read at all: the program's own entry points are in it.
    auto listed = [&symbols](const std::string& name) {
        for (const std::string& s : symbols)
            if (s.find(name) != std::string::npos)
                return true;
        return false;
    };
    ASSERT_TRUE(listed(" DosSetPriority(") && listed(" WinMessageBox(") && listed(" DiveBlitImage("))
        << "nm did not list the symbols of " << MARVOLIN2_BINARY;

    std::vector<std::string> hooks;
    for (const std::string& s : symbols)
        if (std::regex_search(s, TEST_NAMESPACE))
            hooks.push_back(s);
    std::string shown;
    for (std::size_t i = 0; i < hooks.size() && i < 20; ++i)
        shown += "  " + hooks[i] + "\n";
    EXPECT_TRUE(hooks.empty()) << hooks.size() << " symbols of test hooks in " << MARVOLIN2_BINARY << ":\n"
                               << shown;
}
