#include "platform/terminal/terminfo.h"

#include <string>

namespace {

// The capabilities by their terminfo names.
constexpr const char* CAP_COLOURS = "colors";
constexpr const char* CAP_CURSOR_ADDRESS = "cup";
constexpr const char* CAP_ENTER_CA_MODE = "smcup";
constexpr const char* CAP_CURSOR_INVISIBLE = "civis";
constexpr const char* CAP_CURSOR_VERY_VISIBLE = "cvvis";
constexpr const char* CAP_CURSOR_NORMAL = "cnorm";
constexpr const char* CAP_CURSOR_STYLE = "Ss";  // an extension that ncurses reads too
constexpr const char* CAP_EXIT_AM_MODE = "rmam";
constexpr const char* CAP_SAVE_CURSOR = "sc";
constexpr const char* CAP_RESTORE_CURSOR = "rc";
constexpr const char* CAP_ENTER_BOLD = "bold";
constexpr const char* CAP_ENTER_REVERSE = "rev";
constexpr const char* CAP_ENTER_UNDERLINE = "smul";
constexpr const char* CAP_ENTER_BLINK = "blink";
constexpr const char* CAP_KEY_MOUSE = "kmous";
constexpr const char* CAP_KEY_BACKSPACE = "kbs";
constexpr const char* CAP_ACS_CHARS = "acsc";
constexpr const char* CAP_ENTER_ACS = "smacs";
constexpr const char* CAP_EXIT_ACS = "rmacs";
constexpr const char* CAP_ENABLE_ACS = "enacs";
constexpr const char* CAP_BRACKETED_PASTE_ON = "BE";  // an extension ncurses reads too

constexpr const char* DEL_STRING = "\x7f";
constexpr const char* DECSC_STRING = "\x1b" "7";
constexpr const char* DECRC_STRING = "\x1b" "8";
constexpr int SETUP_SUCCEEDED = 0;  // curses.h calls it OK

// The entry's values, from the library (defined below its header).
std::string stringCap(const char* name);  // empty when the entry lacks it
int numberCap(const char* name);          // -1 when the entry lacks it

bool hasString(const char* name) { return !stringCap(name).empty(); }

// The string without its padding delays ("$<5>"): the editor writes its
// output in one go to terminals that need none.
std::string withoutPadding(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
            size_t end = s.find('>', i);
            if (end != std::string::npos) {
                i = end;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

TerminalCapabilities currentCapabilities() {
    TerminalCapabilities caps;
    caps.colours = numberCap(CAP_COLOURS);
    caps.cursor_address = hasString(CAP_CURSOR_ADDRESS);
    caps.alternate_screen = hasString(CAP_ENTER_CA_MODE);
    caps.cursor_visibility = hasString(CAP_CURSOR_INVISIBLE);
    caps.cursor_shape = hasString(CAP_CURSOR_STYLE);
    caps.auto_margins_off = hasString(CAP_EXIT_AM_MODE);
    caps.save_cursor = withoutPadding(stringCap(CAP_SAVE_CURSOR)) == DECSC_STRING &&
                       withoutPadding(stringCap(CAP_RESTORE_CURSOR)) == DECRC_STRING;
    caps.bold = hasString(CAP_ENTER_BOLD);
    caps.reverse = hasString(CAP_ENTER_REVERSE);
    caps.underline = hasString(CAP_ENTER_UNDERLINE);
    caps.blink = hasString(CAP_ENTER_BLINK);
    caps.mouse = hasString(CAP_KEY_MOUSE);
    caps.bracketed_paste = hasString(CAP_BRACKETED_PASTE_ON);
    caps.backspace_is_del = stringCap(CAP_KEY_BACKSPACE) == DEL_STRING;
    caps.acs_pairs = stringCap(CAP_ACS_CHARS);
    caps.acs_on = withoutPadding(stringCap(CAP_ENTER_ACS));
    caps.acs_off = withoutPadding(stringCap(CAP_EXIT_ACS));
    caps.acs_enable = withoutPadding(stringCap(CAP_ENABLE_ACS));
    caps.cursor_very_visible = withoutPadding(stringCap(CAP_CURSOR_VERY_VISIBLE));
    caps.cursor_normal = withoutPadding(stringCap(CAP_CURSOR_NORMAL));
    return caps;
}

}  // namespace

// The library's header defines a macro for every capability name
// (cursor_address, lines, bell...), which would rewrite the fields above:
// it comes after all code that names them.
#include <term.h>

namespace {

std::string stringCap(const char* name) {
    char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    return value;
}

int numberCap(const char* name) {
    int value = tigetnum(const_cast<char*>(name));
    return value < 0 ? -1 : value;
}

}  // namespace

std::optional<TerminalCapabilities> readTerminfo(const char* term, int fd) {
    if (term == nullptr || *term == '\0') return std::nullopt;
    int error = 0;
    if (setupterm(term, fd, &error) != SETUP_SUCCEEDED) return std::nullopt;
    TerminalCapabilities caps = currentCapabilities();
    del_curterm(cur_term);
    return caps;
}
