// What the backend assumes about the terminal it runs in, decided from the
// TERM and COLORTERM variables alone (no terminfo), and the sequences that
// switch the terminal into the editor's full screen and back.
#pragma once

#include <string>

enum class ColourDepth { EIGHT, SIXTEEN };

struct TerminalTraits {
    ColourDepth depth = ColourDepth::SIXTEEN;
    // Ask for keys told apart by modifiers (modifyOtherKeys, kitty's
    // keyboard protocol); the Linux console knows neither.
    bool extended_keys = true;
    bool mouse = true;  // the terminal can report the mouse
};

// term and colorterm may be null (variable not set).
TerminalTraits traitsFor(const char* term, const char* colorterm);

// Alternate screen, no line wrap, extended keys: sent when the full screen
// comes up.
std::string enterFullScreenSequence(const TerminalTraits& traits);
// Everything back as the shell had it: colours, cursor shape and
// visibility, line wrap, keyboard and mouse modes, the normal screen.
std::string leaveFullScreenSequence(const TerminalTraits& traits);

// Mouse reporting: presses, releases and motion while a button is down, in
// the SGR encoding.
std::string mouseReportingSequence(bool on);
