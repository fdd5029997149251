#include "platform/terminal/codec/terminal_traits.h"

#include <cstring>

namespace {

// TERM values (or parts of them) of terminals that show the bright colours
// of SGR 90-97 themselves; others get bold for the intensity bit.
constexpr const char* SIXTEEN_COLOUR_TERMS[] = {
    "256color", "truecolor", "direct", "xterm", "tmux",  "screen", "rxvt",
    "kitty",    "alacritty", "foot",   "wezterm", "konsole", "gnome", "vte",
};

bool contains(const char* text, const char* part) { return std::strstr(text, part) != nullptr; }

constexpr const char* ALTERNATE_SCREEN_ON = "\x1b[?1049h";
constexpr const char* ALTERNATE_SCREEN_OFF = "\x1b[?1049l";
constexpr const char* LINE_WRAP_OFF = "\x1b[?7l";
constexpr const char* LINE_WRAP_ON = "\x1b[?7h";
// xterm's modifyOtherKeys level 2 (tmux turns its extended keys on for it)
// and kitty's "disambiguate" flag: both report Ctrl-Backspace and friends.
constexpr const char* EXTENDED_KEYS_ON = "\x1b[>4;2m\x1b[>1u";
constexpr const char* EXTENDED_KEYS_OFF = "\x1b[<u\x1b[>4m";
constexpr const char* COLOURS_RESET = "\x1b[0m";
constexpr const char* CURSOR_DEFAULT_SHAPE = "\x1b[0 q";
constexpr const char* CURSOR_SHOW = "\x1b[?25h";
constexpr const char* MOUSE_ON = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr const char* MOUSE_OFF = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

}  // namespace

TerminalTraits traitsFor(const char* term, const char* colorterm) {
    TerminalTraits traits;
    if (!term) term = "";
    bool linux_console = std::strcmp(term, "linux") == 0;
    bool sixteen = colorterm && *colorterm;
    for (const char* part : SIXTEEN_COLOUR_TERMS) sixteen = sixteen || contains(term, part);
    // The Linux console shows bold as the bright colour, which is what the
    // intensity bit means.
    traits.depth = sixteen && !linux_console ? ColourDepth::SIXTEEN : ColourDepth::EIGHT;
    traits.extended_keys = !linux_console;
    traits.mouse = *term != '\0' && std::strcmp(term, "dumb") != 0;
    return traits;
}

std::string enterFullScreenSequence(const TerminalTraits& traits) {
    std::string s = ALTERNATE_SCREEN_ON;
    s += LINE_WRAP_OFF;
    if (traits.extended_keys) s += EXTENDED_KEYS_ON;
    return s;
}

std::string leaveFullScreenSequence(const TerminalTraits& traits) {
    std::string s = MOUSE_OFF;
    if (traits.extended_keys) s += EXTENDED_KEYS_OFF;
    // After the keyboard modes: some terminals take CSI > 4 m for underline.
    s += COLOURS_RESET;
    s += CURSOR_DEFAULT_SHAPE;
    s += CURSOR_SHOW;
    s += LINE_WRAP_ON;
    s += ALTERNATE_SCREEN_OFF;
    return s;
}

std::string mouseReportingSequence(bool on) { return on ? MOUSE_ON : MOUSE_OFF; }
