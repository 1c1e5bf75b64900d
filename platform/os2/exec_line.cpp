/*
 * Splits a command line into an argument vector in a single pass and puts the file name in place
 * of its field codes. The outer loop takes one argument per turn and the inner loop consumes its
 * characters, both moving the same index. The vector is built aside and handed to the result at
 * the very end, so a fault leaves argv empty.
 */
#include "platform/os2/exec_line.h"

namespace {

constexpr char QUOTE = '"';
constexpr char ESCAPE = '\\';
constexpr char FIELD = '%';

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The characters a backslash makes plain inside quotes.
bool is_escapable(char c) { return c == '"' || c == '`' || c == '$' || c == '\\'; }

bool is_file_code(char c) { return c == 'f' || c == 'F' || c == 'u' || c == 'U'; }

// Field codes that stand for nothing here and are dropped: the deprecated
// ones, the icon, the translated name and the entry's own location.
bool is_dropped_code(char c)
{
    switch (c) {
    case 'd': case 'D': case 'n': case 'N': case 'v': case 'm': case 'i': case 'c': case 'k':
        return true;
    default:
        return false;
    }
}

}  // namespace

exec_line split_exec_line(std::string_view line, const std::string& file)
{
    exec_line result;
    std::vector<std::string> argv;
    bool file_placed = false;
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && is_blank(line[i]))
            ++i;
        if (i == line.size())
            break;
        std::string argument;
        bool quoted = false;
        // An argument of dropped field codes alone is no argument at all.
        bool only_dropped_codes = true;
        // Quotes may open and close in mid-argument: a"b c"d gives the one argument ab cd. Field
        // codes are replaced inside quotes too.
        for (; i < line.size() && (quoted || !is_blank(line[i])); ++i) {
            const char c = line[i];
            if (c != FIELD)
                only_dropped_codes = false;
            if (c == QUOTE) {
                quoted = !quoted;
            } else if (quoted && c == ESCAPE && i + 1 < line.size() && is_escapable(line[i + 1])) {
                argument += line[++i];
            } else if (c == FIELD) {
                if (i + 1 == line.size()) {
                    result.fault = "a lone % at the end";
                    return result;
                }
                const char code = line[++i];
                if (code == FIELD) {
                    argument += FIELD;
                    only_dropped_codes = false;
                } else if (is_file_code(code)) {
                    // The name goes in whole and is not scanned again, so blanks, quotes or
                    // percent signs in it stay part of this argument.
                    argument += file;
                    file_placed = true;
                    only_dropped_codes = false;
                } else if (!is_dropped_code(code)) {
                    result.fault = std::string("unknown field code %") + code;
                    return result;
                }
            } else {
                argument += c;
            }
        }
        if (quoted) {
            result.fault = "a quote is not closed";
            return result;
        }
        // With file "/a b", the line edit %i %f gives "edit" and "/a b", while --x=%i keeps "--x="
        // and a bare "" stays as an empty argument.
        if (!only_dropped_codes)
            argv.push_back(argument);
    }
    if (argv.empty()) {
        result.fault = "no program named";
        return result;
    }
    if (!file_placed)
        argv.push_back(file);
    result.argv = std::move(argv);
    return result;
}
