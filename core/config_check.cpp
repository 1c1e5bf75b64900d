/*
 * Judges the lines of the configuration file and keeps a note on each questionable one until
 * start-up prints them. check_config_line gathers what is odd about a line in a findings buffer,
 * converts the value itself to learn what will be used, and passes both to add_note, which stores
 * the finished text in config_notes. No setting is changed here. The line checked last is
 * remembered for note_refused_value, which must therefore follow the check of its line. This state
 * is global and has no lock.
 */
#include "core/config_check.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/camera_record.h"

config_notes_record config_notes;

namespace {

// The line the last check was of, for a setter that refuses its value.
int checked_line_number = 0;
// Borrowed from the caller, not copied: it is good only as long as the caller's line buffer holds
// that line.
const char* checked_line = nullptr;

constexpr std::size_t QUOTE_SIZE = 256;  // a piece is at most 254 characters
constexpr std::size_t FINDINGS_SIZE = 256;
constexpr std::size_t USED_SIZE = 64;
// Shown for a control character of the line, so that a note cannot move
// the terminal's cursor or change its colours.
constexpr char SHOWN_FOR_CONTROL = '?';
constexpr int CAMERA_BYTE_MIN = 0;
constexpr int CAMERA_BYTE_MAX = 255;
constexpr unsigned CAMERA_BYTE_MASK = 0xFF;
constexpr long PORT_MAX = 0xFFFF;
constexpr int NUMBER_BASE = 10;
// Base 0 lets the prefix decide: "0x378" is hexadecimal, while "0378" is octal and ends before the
// 8, which gives 31.
constexpr int PORT_NUMBER_BASE = 0;

// The white space that atoi and strtol skip.
bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
// Plain ASCII ranges do not depend on the locale and, unlike isalpha, accept a negative char.
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_word_character(char c) { return is_letter(c) || is_digit(c) || c == '_'; }
char lower_case(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The findings of one line, joined with ", ".
struct findings {
    // Stays terminated, with length equal to its strlen; a new one must start zeroed, as "findings
    // found{}" does.
    char text[FINDINGS_SIZE];
    std::size_t length;
};

void add_finding(findings* found, const char* format, ...) __attribute__((format(printf, 2, 3)));
void add_finding(findings* found, const char* format, ...)
{
    if (found->length > 0 && found->length + 2 < FINDINGS_SIZE) {
        // Three bytes take the terminator along, so the text is still a string if nothing can
        // follow the separator.
        std::memcpy(found->text + found->length, ", ", 3);
        found->length += 2;
    }
    if (found->length + 1 >= FINDINGS_SIZE)
        return;
    va_list arguments;
    va_start(arguments, format);
    // The result is the length the whole text would have had, so after a cut it is too large; the
    // new length is measured in the buffer instead.
    const int written = std::vsnprintf(found->text + found->length, FINDINGS_SIZE - found->length, format, arguments);
    va_end(arguments);
    if (written > 0)
        found->length = std::strlen(found->text);
}

// The line as a note shows it: without its line end.
void quote_line(const char* line, char* quote)
{
    std::size_t length = 0;
    // Without the cast, bytes from 0x80 up, as in UTF-8, would be negative where char is signed
    // and would be shown as control characters.
    for (const char* c = line; *c != '\0' && length + 1 < QUOTE_SIZE; ++c)
        quote[length++] = static_cast<unsigned char>(*c) < ' ' || *c == '\x7f' ? SHOWN_FOR_CONTROL : *c;
    // Looks at the line, because in the quote the line end has already become '?'. "width 3\r\n"
    // is copied as nine characters and cut back to seven.
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
        --length;
    quote[length] = '\0';
}

void add_note(int line_number, const char* line, const findings& found, const char* used)
{
    // Past the limit a line is only counted, which keeps the index inside the array.
    if (config_notes.count >= MOST_CONFIG_NOTES) {
        ++config_notes.untold;
        return;
    }
    char quote[QUOTE_SIZE];
    quote_line(line, quote);
    std::snprintf(config_notes.text[config_notes.count++], CONFIG_NOTE_SIZE, "%s:%d: %s: %s, %s", CONFIG_FILE_NAME,
                  line_number, quote, found.text, used);
}

// Lines of blanks or punctuation alone hold nothing a user could have meant as a key, so they pass
// without a note.
bool has_word(const char* line)
{
    for (const char* c = line; *c != '\0'; ++c)
        if (is_letter(*c) || is_digit(*c))
            return true;
    return false;
}

// The first key of the table that the line holds when case is ignored.
const config_key* key_in_other_case(const char* line, const config_key* keys, std::size_t key_count)
{
    // Only the line is lowered, so the table's names must be lower case: "Width 320" then matches
    // "width".
    char lowered[QUOTE_SIZE];
    std::size_t length = 0;
    for (; line[length] != '\0' && length + 1 < sizeof lowered; ++length)
        lowered[length] = lower_case(line[length]);
    lowered[length] = '\0';
    for (std::size_t k = 0; k < key_count; ++k)
        if (std::strstr(lowered, keys[k].name) != nullptr)
            return &keys[k];
    return nullptr;
}

void check_line_without_key(int line_number, const char* line, const config_key* keys, std::size_t key_count)
{
    if (!has_word(line))
        return;
    findings found{};
    if (const config_key* other_case = key_in_other_case(line, keys, key_count))
        add_finding(&found, "no known key (keys are lower case: %s)", other_case->name);
    else
        add_finding(&found, "no known key");
    add_note(line_number, line, found, "the line is ignored");
}

bool another_key_in_line(const char* line, const config_key* keys, std::size_t key_count, const config_key* found,
                         const char* found_at)
{
    const char* found_end = found_at + std::strlen(found->name);
    for (std::size_t k = 0; k < key_count; ++k) {
        // A second occurrence of the found key itself does not count as another key.
        if (&keys[k] == found)
            continue;
        const std::size_t length = std::strlen(keys[k].name);
        // A name counts only if it lies wholly before or wholly behind the found key, so one that
        // overlaps it is no second key. In "width 160 height 120", width ends at offset 5 and
        // height starts at 10, so it counts.
        for (const char* at = std::strstr(line, keys[k].name); at != nullptr; at = std::strstr(at + 1, keys[k].name))
            if (at + length <= found_at || at >= found_end)
                return true;
    }
    return false;
}

// The number's text as atoi and strtol see it: after the blanks, up to the
// first character that ends it.
const char* number_start(const char* value)
{
    while (is_blank(*value))
        ++value;
    return value;
}

// A number that runs straight on into a word ("320px", "-12abc", "0378")
// is read only up to there.
void check_number_end(findings* found, const char* start, const char* end)
{
    if (is_word_character(*end) || *end == '.')
        add_finding(found, "only %.*s is a number", static_cast<int>(end - start), start);
}

// atoi: blanks, one sign, decimal digits; what it gives for a number beyond
// 32 bits is the library's own.
void check_decimal(findings* found, const char* value, config_value_kind kind, char* used)
{
    const char* start = number_start(value);
    // Only one sign is skipped: in "+-5" no digit follows it, so the value is reported as not a
    // number.
    const char* digits = start + ((*start == '+' || *start == '-') ? 1 : 0);
    const char* end = digits;
    while (is_digit(*end))
        ++end;
    const int stored = std::atoi(value);
    int sent = stored;
    if (end == digits) {
        add_finding(found, "not a number");
    } else {
        // strtoll sets errno only on failure, so an old ERANGE would otherwise be taken for this
        // number's.
        errno = 0;
        const long long exact = std::strtoll(start, nullptr, NUMBER_BASE);
        const bool beyond = errno == ERANGE || exact < INT_MIN || exact > INT_MAX;
        if (beyond)
            add_finding(found, "out of range");
        check_number_end(found, start, end);
        if (kind == CAMERA_BYTE_VALUE && (stored < CAMERA_BYTE_MIN || stored > CAMERA_BYTE_MAX)) {
            if (!beyond)
                add_finding(found, "outside %d to %d", CAMERA_BYTE_MIN, CAMERA_BYTE_MAX);
            // The camera gets the low 8 bits: 300 becomes 44 and -1 becomes 255.
            sent = static_cast<int>(static_cast<unsigned>(stored) & CAMERA_BYTE_MASK);
        }
    }
    std::snprintf(used, USED_SIZE, "%d is used", sent);
}

// strtol with base 0, clamped to 32 bits, the low 16 bits stored.
void check_port(findings* found, const char* value, char* used)
{
    const char* start = number_start(value);
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(value, &end, PORT_NUMBER_BASE);
    // Where long has 64 bits, strtol reports no error for a number just beyond 32 bits, so the
    // limits are tested as well.
    const bool clamped = errno == ERANGE || number > INT32_MAX || number < INT32_MIN;
    // Clamped first, then cut: 0x10378 gives 0x378, but 4294967296 is clamped to 0x7FFFFFFF and
    // gives 0xFFFF.
    const unsigned stored = static_cast<std::uint16_t>(number > INT32_MAX   ? INT32_MAX
                                                       : number < INT32_MIN ? INT32_MIN
                                                                            : number);
    if (end == value) {
        add_finding(found, "not a number");
    } else {
        if (clamped || number < 0 || number > PORT_MAX)
            add_finding(found, "out of range");
        check_number_end(found, start, end);
    }
    if (stored == 0)
        std::snprintf(used, USED_SIZE, "0 is used");
    else
        std::snprintf(used, USED_SIZE, "0x%X is used", stored);
}

}  // namespace

// The old texts stay in the array; with count at 0 they are not printed and get overwritten.
void clear_config_notes()
{
    config_notes.count = 0;
    config_notes.untold = 0;
    config_notes.cut = false;
    config_notes.read_bytes = 0;
}

void check_config_line(int line_number, const char* line, const config_key* keys, std::size_t key_count,
                       const config_key* found, const char* found_at)
{
    checked_line_number = line_number;
    checked_line = line;
    if (found == nullptr) {
        check_line_without_key(line_number, line, keys, key_count);
        return;
    }
    findings notes{};
    const char* value = found_at + std::strlen(found->name);
    // A digit right behind the key is taken as its value, so "width320" is accepted, while
    // "bandwidth 5" is reported for the letter before the key. The first test keeps found_at[-1]
    // inside the line.
    const bool inside_word = (found_at > line && is_word_character(found_at[-1])) || is_letter(*value) || *value == '_';
    if (inside_word)
        add_finding(&notes, "%s found inside a word", found->name);
    if (another_key_in_line(line, keys, key_count, found, found_at))
        add_finding(&notes, "more than one key, only %s is read", found->name);

    char used[USED_SIZE];
    // Each case must fill used, which is uninitialised until then; a new kind of value needs a
    // case here.
    switch (found->kind) {
    case NUMBER_VALUE:
    case CAMERA_BYTE_VALUE:
        check_decimal(&notes, value, found->kind, used);
        break;
    case PORT_VALUE:
        check_port(&notes, value, used);
        break;
    // Shown only if the key's position gave a finding; a value its setter refuses gets a separate
    // note through note_refused_value.
    case OWN_CHECK_VALUE:
        std::snprintf(used, USED_SIZE, "the value is read as written");
        break;
    }
    if (notes.length > 0)
        add_note(line_number, line, notes, used);
}

void note_refused_value(const char* finding, const char* used)
{
    if (checked_line == nullptr)
        return;
    findings notes{};
    // Passed through "%s" so that a percent sign in the finding is not read as a conversion.
    add_finding(&notes, "%s", finding);
    add_note(checked_line_number, checked_line, notes, used);
}

// Prints without emptying the record, so a second call repeats the notes unless clear_config_notes
// comes between.
void tell_config_notes()
{
    for (int i = 0; i < config_notes.count; ++i)
        std::fprintf(stderr, "%s\n", config_notes.text[i]);
    if (config_notes.untold > 0)
        std::fprintf(stderr, "%s: %d more questionable lines not shown\n", CONFIG_FILE_NAME, config_notes.untold);
    if (config_notes.cut)
        std::fprintf(stderr, "%s: only the first %ld bytes are read, the rest is ignored\n", CONFIG_FILE_NAME,
                     config_notes.read_bytes);
}
