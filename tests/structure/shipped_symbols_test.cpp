// The shipped program holds nothing that only tests use: no symbol that a
// header of tests/hooks declares, and no function of the program's own
// libraries that only the test hooks or the benchmarks call. Read with nm
// from the built marvolin2 and from the objects that it, the hooks and the
// benchmarks are built from (listed by the build in OBJECT_LISTS).
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The simulator ships as the camera of FASTIO=sim and is the tests' witness:
// tests drive and read it through its own interface (counters, traces,
// saved states), which the program has no use for. Its functions are left
// out of the check of who calls what.
const std::string SIMULATOR_FOLDER = "sim";

const fs::path HOOKS_FOLDER = fs::path(SOURCE_DIR) / "tests" / "hooks";

// The lines a command prints; empty when it could not be run.
std::vector<std::string> output_lines(const std::string& command)
{
    std::vector<std::string> lines;
    const std::unique_ptr<FILE, int (*)(FILE*)> output(popen(command.c_str(), "r"), pclose);
    if (!output)
        return lines;
    std::string line;
    for (int c = std::fgetc(output.get()); c != EOF; c = std::fgetc(output.get())) {
        if (c != '\n') {
            line.push_back(static_cast<char>(c));
            continue;
        }
        lines.push_back(line);
        line.clear();
    }
    return lines;
}

std::string shell_quoted(const std::string& text) { return "'" + text + "'"; }

std::string read_text(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text without comments and preprocessor lines.
std::string code_of(const std::string& text)
{
    static const std::regex COMMENTS(R"(//[^\n]*|/\*[\s\S]*?\*/)");
    static const std::regex DIRECTIVES(R"((^|\n)\s*#[^\n]*)");
    return std::regex_replace(std::regex_replace(text, COMMENTS, ""), DIRECTIVES, "$1");
}

// An identifier (qualified or not) that stands alone in `text`, not as
// the tail of a longer name.
bool names(const std::string& text, const std::string& name, const std::string& followed_by)
{
    for (std::size_t at = text.find(name + followed_by); at != std::string::npos;
         at = text.find(name + followed_by, at + 1)) {
        const char before = at == 0 ? ' ' : text[at - 1];
        if (!std::isalnum(static_cast<unsigned char>(before)) && before != '_' && before != ':')
            return true;
    }
    return false;
}

// ---- What the headers of tests/hooks declare ----------------------------------

struct HookDeclarations {
    std::set<std::string> namespaces;  // those that hold the functions
    std::set<std::string> functions;   // qualified by their namespaces
};

// A declaration of a function at namespace scope: its name before "(".
const std::regex FUNCTION_DECLARATION(
    R"(^\s*(?!(?:using|typedef|struct|class|enum|template|friend|return)\b)[A-Za-z_][\w:<>,\s*&]*?[\s*&]([A-Za-z_]\w*)\s*\()");
const std::regex NAMED_NAMESPACE(R"(^\s*namespace\s+([A-Za-z_]\w*)\s*$)");

// Scopes are followed by their braces: a namespace's declarations count,
// those in a record's or a function's body do not.
void read_declarations(const std::string& code, HookDeclarations& found)
{
    std::vector<std::string> scopes;  // namespace names, "" for any other brace
    std::string statement;
    auto in_namespaces_only = [&scopes] {
        for (const std::string& scope : scopes)
            if (scope.empty())
                return false;
        return true;
    };
    for (const char c : code) {
        if (c == '{') {
            std::smatch match;
            if (std::regex_match(statement, match, NAMED_NAMESPACE)) {
                scopes.push_back(match[1]);
            } else {
                scopes.emplace_back();
            }
            statement.clear();
        } else if (c == '}') {
            if (!scopes.empty())
                scopes.pop_back();
            statement.clear();
        } else if (c == ';') {
            std::smatch match;
            if (in_namespaces_only() && std::regex_search(statement, match, FUNCTION_DECLARATION)) {
                std::string qualified;
                for (const std::string& scope : scopes)
                    qualified += (qualified.empty() ? "" : "::") + scope;
                if (!qualified.empty())
                    found.namespaces.insert(qualified);
                found.functions.insert(qualified.empty() ? match[1].str() : qualified + "::" + match[1].str());
            }
            statement.clear();
        } else {
            statement.push_back(c);
        }
    }
}

HookDeclarations hook_declarations()
{
    HookDeclarations found;
    for (const fs::directory_entry& entry : fs::directory_iterator(HOOKS_FOLDER))
        if (entry.path().extension() == ".h")
            read_declarations(code_of(read_text(entry.path())), found);
    return found;
}

// ---- Who defines and who calls a function, by objects ----------------------

struct ShippedObject {
    std::string path;
    fs::path source;     // the file it is compiled from
    std::string folder;  // of the source, relative to the source tree
};

struct ObjectLists {
    std::vector<ShippedObject> shipped;
    std::vector<std::string> hooks;  // and benchmarks
};

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator))
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

// An object of <objects>/<path>.o is compiled from <sources>/<path>.
ShippedObject shipped_object(const std::string& object, const fs::path& sources, const fs::path& objects)
{
    const fs::path inside = fs::path(object).lexically_normal().lexically_relative(objects);
    const fs::path source = (sources / inside).replace_extension();
    const std::string folder = source.parent_path().lexically_relative(SOURCE_DIR).generic_string();
    return {object, source, folder};
}

ObjectLists object_lists()
{
    ObjectLists lists;
    std::ifstream in(OBJECT_LISTS);
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> fields = split(line, '\t');
        if (fields.size() < 4)
            continue;  // a target without objects
        for (const std::string& object : split(fields[3], ';')) {
            if (fields[0] == "shipped")
                lists.shipped.push_back(shipped_object(object, fields[1], fields[2]));
            else
                lists.hooks.push_back(object);
        }
    }
    return lists;
}

// nm -A -P: "object: symbol type [value size]", for many objects at once.
struct SymbolLine {
    std::string object, symbol;
    char type;
};

std::vector<SymbolLine> symbol_lines(const std::vector<std::string>& objects)
{
    std::string command = "nm -A -P";
    for (const std::string& object : objects)
        command += " " + shell_quoted(object);
    std::vector<SymbolLine> lines;
    for (const std::string& line : output_lines(command + " 2>/dev/null")) {
        const std::size_t colon = line.find(": ");
        if (colon == std::string::npos)
            continue;
        std::istringstream fields(line.substr(colon + 2));
        SymbolLine symbol{line.substr(0, colon), {}, ' '};
        fields >> symbol.symbol >> symbol.type;
        lines.push_back(symbol);
    }
    return lines;
}

std::string demangled(const std::string& symbol)
{
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status),
                                                      std::free);
    return status == 0 && name ? std::string(name.get()) : symbol;
}

// "ns::Class::name[abi:cxx11](int) const" -> "ns::Class::name".
std::string qualified_name(const std::string& demangled_name)
{
    int depth = 0;
    for (std::size_t i = 0; i < demangled_name.size(); ++i) {
        const char c = demangled_name[i];
        depth += c == '<' ? 1 : c == '>' ? -1 : 0;
        if (depth == 0 && (c == '(' || c == '[' || c == '<'))
            return demangled_name.substr(0, i);
    }
    return demangled_name;
}

// "ns::Class::name<int>" -> "name".
std::string short_name(const std::string& qualified)
{
    const std::size_t colons = qualified.rfind("::");
    const std::string name = colons == std::string::npos ? qualified : qualified.substr(colons + 2);
    return name.substr(0, name.find('<'));
}

// A call from its own file leaves no trace among the objects' symbols: the
// file names the function again besides its definition.
bool named_again_in(const fs::path& source, const std::string& name)
{
    static const std::regex IDENTIFIER(R"([A-Za-z_]\w*)");
    const std::string code = code_of(read_text(source));
    int count = 0;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), IDENTIFIER); it != std::sregex_iterator(); ++it)
        count += it->str() == name ? 1 : 0;
    return count >= 2;
}

std::string listed(const std::vector<std::string>& items)
{
    std::string shown;
    for (const std::string& item : items)
        shown += "  " + item + "\n";
    return shown;
}

}  // namespace

TEST(ShippedBinary, HoldsNothingATestHookHeaderDeclares)
{
    const std::vector<std::string> symbols = output_lines("nm -C " + shell_quoted(MARVOLIN2_BINARY) + " 2>/dev/null");
    // The listing is read at all: the program's own entry points are in it.
    auto listed_in_binary = [&symbols](const std::string& name) {
        for (const std::string& s : symbols)
            if (s.find(name) != std::string::npos)
                return true;
        return false;
    };
    ASSERT_TRUE(listed_in_binary(" DosSetPriority(") && listed_in_binary(" WinMessageBox(") &&
                listed_in_binary(" DiveBlitImage("))
        << "nm did not list the symbols of " << MARVOLIN2_BINARY;
    const HookDeclarations hooks = hook_declarations();
    ASSERT_GT(hooks.functions.size(), 20u) << "the declarations of " << HOOKS_FOLDER << " were not read";
    ASSERT_FALSE(hooks.namespaces.empty());

    std::vector<std::string> found;
    for (const std::string& s : symbols) {
        bool declared = false;
        for (const std::string& ns : hooks.namespaces)
            declared = declared || names(s, ns, "::");
        for (const std::string& function : hooks.functions)
            declared = declared || names(s, function, "(");
        if (declared)
            found.push_back(s);
    }
    EXPECT_TRUE(found.empty()) << found.size() << " symbols in " << MARVOLIN2_BINARY
                               << " of what tests/hooks declares:\n"
                               << listed(found);
}

// A function of the program's libraries that the test hooks or the
// benchmarks call must have a caller in the program too: an object of the
// program that names it, or, for a call inside its own file, its source
// file naming it again. Test controls live in tests/hooks; a part keeps
// only the data its own code reads, in its seam header.
TEST(ShippedBinary, HoldsNoFunctionThatOnlyTheHooksOrTheBenchmarksCall)
{
    const ObjectLists lists = object_lists();
    ASSERT_GT(lists.shipped.size(), 100u) << "no objects of the program listed in " << OBJECT_LISTS;
    ASSERT_GE(lists.hooks.size(), 6u) << "no objects of tests/hooks listed in " << OBJECT_LISTS;

    std::vector<std::string> shipped_paths;
    std::map<std::string, const ShippedObject*> by_path;
    for (const ShippedObject& object : lists.shipped) {
        shipped_paths.push_back(object.path);
        by_path[object.path] = &object;
    }
    std::map<std::string, const ShippedObject*> defined_in;  // functions the program's objects define
    std::map<std::string, std::set<std::string>> named_by;   // the objects of the program that refer to a symbol
    for (const SymbolLine& line : symbol_lines(shipped_paths)) {
        if (line.type == 'T')
            defined_in[line.symbol] = by_path[line.object];
        else if (line.type == 'U')
            named_by[line.symbol].insert(line.object);
    }
    std::set<std::string> called_by_hooks;
    for (const SymbolLine& line : symbol_lines(lists.hooks))
        if (line.type == 'U' && defined_in.count(line.symbol) != 0)
            called_by_hooks.insert(line.symbol);
    ASSERT_GT(called_by_hooks.size(), 5u) << "nm listed no calls of the hooks into the program";

    std::vector<std::string> only_tests;
    for (const std::string& symbol : called_by_hooks) {
        const ShippedObject& home = *defined_in[symbol];
        if (home.folder == SIMULATOR_FOLDER || home.folder.rfind(SIMULATOR_FOLDER + "/", 0) == 0)
            continue;
        std::set<std::string> callers = named_by[symbol];
        callers.erase(home.path);
        const std::string name = qualified_name(demangled(symbol));
        if (callers.empty() && !named_again_in(home.source, short_name(name)))
            only_tests.push_back(name + "()  (" + home.source.lexically_relative(SOURCE_DIR).string() + ")");
    }
    EXPECT_TRUE(only_tests.empty()) << only_tests.size() << " functions of the program that only tests call; "
                                    << "move them to tests/hooks, with the data they reach in the part's seam "
                                    << "header:\n"
                                    << listed(only_tests);
}
