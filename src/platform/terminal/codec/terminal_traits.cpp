#include "platform/terminal/codec/terminal_traits.h"

#include <cstring>

namespace {

// TERM values (or parts of them) of terminals that show the bright colours
// of SGR 90-97 themselves, even where their entry counts only eight colours.
constexpr const char* SIXTEEN_COLOUR_TERMS[] = {
    "256color", "truecolor", "direct", "xterm", "tmux",  "screen", "rxvt",
    "kitty",    "alacritty", "foot",   "wezterm", "konsole", "gnome", "vte",
};
constexpr int SIXTEEN_COLOURS = 16;
constexpr int EIGHT_COLOURS = 8;

bool contains(const char* text, const char* part) { return std::strstr(text, part) != nullptr; }
bool startsWith(const char* text, const char* start) {
    return std::strncmp(text, start, std::strlen(start)) == 0;
}

// The line-drawing set of xterm and the VT100 it follows: G0 switched to the
// special graphics and back.
constexpr const char* VT100_GRAPHICS_ON = "\x1b(0";
constexpr const char* VT100_GRAPHICS_OFF = "\x1b(B";
constexpr const char* VT100_ACS_PAIRS = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";

constexpr const char* ALTERNATE_SCREEN_ON = "\x1b[?1049h";
constexpr const char* ALTERNATE_SCREEN_OFF = "\x1b[?1049l";
constexpr const char* LINE_WRAP_OFF = "\x1b[?7l";
constexpr const char* LINE_WRAP_ON = "\x1b[?7h";
// xterm's modifyOtherKeys level 2 (tmux turns its extended keys on for it)
// and kitty's "disambiguate" flag: both report Ctrl-Backspace and friends.
constexpr const char* EXTENDED_KEYS_ON = "\x1b[>4;2m\x1b[>1u";
constexpr const char* EXTENDED_KEYS_OFF = "\x1b[<u\x1b[>4m";
constexpr const char* COLOURS_RESET = "\x1b[0m";
// Home and clear, before the normal screen comes back: where there is no
// alternate screen, or the terminal ignores it (GNU screen by default), the
// editor's screen (the file's bytes among it) would otherwise stay on
// display under the shell.
constexpr const char* SCREEN_CLEAR = "\x1b[H\x1b[2J";
// Modes an earlier program may have left on that change where output
// lands: a scroll region (line feeds would scroll part of the screen),
// origin mode (positions counted from the region), insert mode (cells
// pushed along instead of written over) and newline mode (a line feed
// going to the first column, and Return sent as CR LF). All off: the whole
// screen, positions from its corner, cells written over.
constexpr const char* OUTPUT_MODES_RESET = "\x1b[r\x1b[?6l\x1b[4l\x1b[20l";
constexpr const char* CURSOR_DEFAULT_SHAPE = "\x1b[0 q";
constexpr const char* CURSOR_SHOW = "\x1b[?25h";
constexpr const char* BRACKETED_PASTE_ON = "\x1b[?2004h";
constexpr const char* BRACKETED_PASTE_OFF = "\x1b[?2004l";
constexpr const char* MOUSE_ON = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr const char* MOUSE_OFF = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

// TERM as it may appear in a message: printable ASCII only.
std::string shownName(const char* term) {
    std::string name;
    for (const char* p = term; *p; ++p) name += (*p >= 0x20 && *p < 0x7F) ? *p : '?';
    return name;
}

TerminalTraits xtermCompatible() {
    TerminalTraits traits;
    traits.line_drawing = {VT100_GRAPHICS_ON, VT100_GRAPHICS_OFF, "", VT100_ACS_PAIRS};
    return traits;
}

ColourDepth depthOf(int colours, const char* term, const char* colorterm) {
    if (colours >= SIXTEEN_COLOURS) return ColourDepth::SIXTEEN;
    if (colours < EIGHT_COLOURS) return ColourDepth::MONO;
    bool sixteen = colorterm && *colorterm;
    for (const char* part : SIXTEEN_COLOUR_TERMS) sixteen = sixteen || contains(term, part);
    return sixteen ? ColourDepth::SIXTEEN : ColourDepth::EIGHT;
}

}  // namespace

char LineDrawing::byteFor(char vt100_letter) const {
    for (size_t i = 0; i + 1 < pairs.size(); i += 2)
        if (pairs[i] == vt100_letter) return pairs[i + 1];
    return 0;
}

TerminalTraits traitsFor(const TerminalCapabilities* caps, const char* term, const char* colorterm,
                         const char* no_color) {
    TerminalTraits traits = traitsFromEntry(caps, term, colorterm);
    // The NO_COLOR convention: set and not empty asks for no colours at all.
    if (no_color && *no_color) traits.depth = ColourDepth::MONO;
    return traits;
}

TerminalTraits traitsFromEntry(const TerminalCapabilities* caps, const char* term,
                               const char* colorterm) {
    if (!term) term = "";
    if (!caps) return xtermCompatible();
    TerminalTraits traits;
    if (!caps->cursor_address) {
        traits.refusal = "TERM=" + shownName(term) +
                         ": this terminal cannot place its cursor, which a full-screen editor needs.";
    }
    bool linux_console = std::strcmp(term, "linux") == 0;
    traits.depth = depthOf(caps->colours, term, colorterm);
    // The Linux console shows bold as the bright colour, which is what the
    // intensity bit means.
    if (linux_console && traits.depth == ColourDepth::SIXTEEN) traits.depth = ColourDepth::EIGHT;
    traits.bold = caps->bold;
    traits.reverse = caps->reverse;
    traits.underline = caps->underline;
    traits.blink = caps->blink;
    traits.alternate_screen = caps->alternate_screen;
    traits.cursor_visibility = caps->cursor_visibility;
    traits.cursor_shape = caps->cursor_shape;
    // The very visible cursor stands for the block only on the console, where
    // it is one (xterm's blinks, GNU screen's is its own choice); other
    // terminals show the block by DECSCUSR where their entry says so.
    if (!traits.cursor_shape && linux_console && !caps->cursor_very_visible.empty() &&
        caps->cursor_very_visible != caps->cursor_normal) {
        traits.block_cursor = caps->cursor_very_visible;
        traits.normal_cursor = caps->cursor_normal;
    }
    traits.auto_margins_off = caps->auto_margins_off;
    traits.save_cursor = caps->save_cursor;
    traits.mouse = caps->mouse;
    // The keyboard modes are xterm's; a terminal that reports the mouse the
    // xterm way takes (or quietly ignores) them too.
    traits.extended_keys = caps->mouse && !linux_console;
    traits.bracketed_paste = caps->bracketed_paste || traits.extended_keys;
    // xterm, asked for its extended keys, reports Ctrl-H as a sequence; a
    // lone 08h is then Ctrl-Backspace, as long as Backspace itself is 7Fh.
    if (traits.extended_keys && caps->backspace_is_del && startsWith(term, "xterm"))
        traits.control_h = ControlH::CTRL_BACKSPACE;
    // The console's Backspace sends 7Fh, and 08h only with Ctrl held: Ctrl-H
    // and Ctrl-Backspace alike, taken as the one the line editor needs it for.
    if (linux_console && caps->backspace_is_del) traits.control_h = ControlH::CTRL_BACKSPACE;
    traits.linux_console = linux_console;
    traits.line_drawing = {caps->acs_on, caps->acs_off, caps->acs_enable, caps->acs_pairs};
    return traits;
}

std::string enterFullScreenSequence(const TerminalTraits& traits) {
    std::string s;
    if (traits.alternate_screen) s += ALTERNATE_SCREEN_ON;
    s += OUTPUT_MODES_RESET;
    if (traits.auto_margins_off) s += LINE_WRAP_OFF;
    if (traits.extended_keys) s += EXTENDED_KEYS_ON;
    if (traits.bracketed_paste) s += BRACKETED_PASTE_ON;
    s += traits.line_drawing.enable;
    return s;
}

std::string leaveFullScreenSequence(const TerminalTraits& traits) {
    std::string s;
    if (traits.mouse) s += MOUSE_OFF;
    if (traits.extended_keys) s += EXTENDED_KEYS_OFF;
    if (traits.bracketed_paste) s += BRACKETED_PASTE_OFF;
    if (traits.line_drawing.available()) s += traits.line_drawing.off;
    // After the keyboard modes: some terminals take CSI > 4 m for underline.
    s += COLOURS_RESET;
    s += SCREEN_CLEAR;
    if (traits.cursor_shape) s += CURSOR_DEFAULT_SHAPE;
    s += traits.normal_cursor;
    if (traits.cursor_visibility) s += CURSOR_SHOW;
    if (traits.auto_margins_off) s += LINE_WRAP_ON;
    if (traits.alternate_screen) s += ALTERNATE_SCREEN_OFF;
    return s;
}

std::string mouseReportingSequence(bool on) { return on ? MOUSE_ON : MOUSE_OFF; }
