// What the backend knows about the terminal it runs in, and the sequences
// that switch the terminal into the editor's full screen and back.
//
// The facts come from the terminal's terminfo entry (read by the backend and
// handed over here as TerminalCapabilities) and the TERM and COLORTERM
// variables. The output itself stays hand-written, xterm-style; the entry
// decides which of it a terminal gets.
#pragma once

#include <string>

#include "platform/terminal/codec/input_decoder.h"

enum class ColourDepth {
    MONO,     // no colours: attributes shown as a monochrome adapter does
    EIGHT,    // eight colours; bold stands for the intensity bit
    SIXTEEN,  // the bright colours of SGR 90-97 as well
};

// What a terminfo entry says, as far as the editor uses it.
struct TerminalCapabilities {
    int colours = -1;               // colors, -1 when absent
    bool cursor_address = false;    // cup: the cursor can be placed anywhere
    bool alternate_screen = false;  // smcup
    bool cursor_visibility = false; // civis
    bool cursor_shape = false;      // Ss (DECSCUSR)
    bool auto_margins_off = false;  // rmam (DECAWM)
    bool save_cursor = false;       // sc and rc are ESC 7 and ESC 8 (DECSC, DECRC)
    bool bold = false, reverse = false, underline = false, blink = false;
    bool mouse = false;             // kmous
    bool bracketed_paste = false;   // BE, an extension
    bool backspace_is_del = false;  // kbs is 7Fh
    std::string acs_pairs;          // acsc: VT100 letter, then the terminal's byte
    std::string acs_on, acs_off, acs_enable;  // smacs, rmacs, enacs, padding removed
    std::string cursor_very_visible, cursor_normal;  // cvvis, cnorm, padding removed
    bool operator==(const TerminalCapabilities&) const = default;
};

// The terminal's line-drawing set, for locales that are not UTF-8.
struct LineDrawing {
    std::string on, off, enable;  // enable: sent once when the screen comes up
    std::string pairs;            // acsc
    bool available() const { return !on.empty() && !off.empty(); }
    // The byte that draws the VT100 line-drawing letter, or 0 when the
    // terminal has none for it.
    char byteFor(char vt100_letter) const;
};

struct TerminalTraits {
    // Empty when the editor can run here; else why it cannot.
    std::string refusal;
    ColourDepth depth = ColourDepth::SIXTEEN;
    bool bold = true, reverse = true, underline = true, blink = true;
    bool alternate_screen = true;
    bool cursor_visibility = true;
    bool cursor_shape = true;
    // Without cursor_shape: the entry's very visible cursor (a block on the
    // Linux console) and its normal one, for the insert-mode cursor; empty
    // where the entry has none.
    std::string block_cursor, normal_cursor;
    bool auto_margins_off = true;
    // The cursor can be saved with its colours and gone back to (ESC 7,
    // ESC 8).
    bool save_cursor = true;
    // Ask for keys told apart by modifiers (modifyOtherKeys, kitty's
    // keyboard protocol); the Linux console knows neither.
    bool extended_keys = true;
    bool mouse = true;  // the terminal can report the mouse
    // Ask for pasted text between marks (bracketed paste), so that a paste
    // is told apart from typing.
    bool bracketed_paste = true;
    ControlH control_h = ControlH::CTRL_H;
    LineDrawing line_drawing;
    // TERM names the Linux console: where the program runs on one, its
    // modifier state, mouse server and font can be asked for.
    bool linux_console = false;
    // The terminal cannot show bright colours (a console font of 512 glyphs
    // takes the intensity bit): bright text is underlined as well, which the
    // console shows in its underline colour.
    bool intensity_by_underline = false;
};

// caps is null when there is no terminfo entry for the terminal (or TERM is
// not set): the terminal then gets the xterm-compatible set. term, colorterm
// and no_color (TERM, COLORTERM, NO_COLOR) may be null (variable not set).
// NO_COLOR set and not empty draws as a terminal without colours does.
TerminalTraits traitsFor(const TerminalCapabilities* caps, const char* term, const char* colorterm,
                         const char* no_color = nullptr);
// The same from the entry and TERM and COLORTERM alone.
TerminalTraits traitsFromEntry(const TerminalCapabilities* caps, const char* term,
                               const char* colorterm);

// Alternate screen, the output modes other programs may have left on
// turned off, no line wrap, extended keys, the line-drawing set ready: sent
// when the full screen comes up.
std::string enterFullScreenSequence(const TerminalTraits& traits);
// Everything back as the shell had it: character set, colours, cursor shape
// and visibility, line wrap, keyboard and mouse modes, the normal screen;
// the editor's own screen cleared first.
std::string leaveFullScreenSequence(const TerminalTraits& traits);

// Mouse reporting: presses, releases and motion while a button is down, in
// the SGR encoding.
std::string mouseReportingSequence(bool on);
