// The controlling terminal: raw mode, the full screen, and putting it all
// back on every way out (exit, fatal signals, crashes, suspension).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal/codec/cell_glyphs.h"
#include "platform/terminal/codec/screen_writer.h"
#include "platform/terminal/codec/terminal_traits.h"

namespace tty {

// Ignores SIGXFSZ (a write past the file size limit then fails with its own
// error, which the editor reports) and finds the terminal and what it can
// do, without writing to it; ends the program with status 1 and a message
// on the standard error when there is none or it cannot place its cursor.
// Only the first call does anything.
void prepare();

// Brings the full screen up: raw mode, alternate screen, the signal
// handlers, after prepare when that has not run yet. Only the first call
// does anything.
void bringUp();
bool isUp();

// Leaves the full screen and restores the terminal as it was found, then
// writes the text held back while the screen was up. Safe to call twice.
void putBack();

// Text for the standard output: written at once while the full screen is
// not up, held back until putBack otherwise. False, with the reason in *why
// when given, when it could not be written.
bool writeOut(const char* text, std::string* why = nullptr);

// Bytes for the terminal (a frame), sent by the next flush together with
// whatever else was queued, so that a frame leaves in one write: at start
// the sequence that enters the full screen, and a change of mouse
// reporting. Dropped while the screen is down. The signals that write
// their own output are held off meanwhile.
void queue(std::string bytes);
void flush();

int inputFd();

// Readable once a repaint has been asked for since the last drain: an input
// wait watches it beside inputFd, so that a resize or a resume wakes it.
// -1 when the system gave no pipe for it.
int wakeFd();
void drainWakeFd();
TerminalSize size();
const TerminalTraits& traits();
// The locale's character set, for the glyphs and for typed characters.
const LocaleCharset& charset();

// True once after the terminal changed size or the program was resumed:
// what it shows is then unknown.
bool takeRepaintRequest();

// Turns the terminal's mouse reporting on or off (kept across suspension),
// with the next flush. On a virtual console the mouse comes from the
// console's mouse server, at once.
void setMouseReporting(bool on);
// The mouse server's socket to wait on beside inputFd, -1 for none; and
// what came on it, as mouse reports and wheel keys.
int mouseServerFd();
void readMouseServer(std::vector<InputEvent>* out);

// The signal a key stands for, else 0: the suspend character (Ctrl-Z, also
// in the extended forms of the kitty protocol), which the line discipline
// leaves to the editor so that a paste can never suspend it. Ctrl-C and
// Ctrl-\ are plain keys to the editor.
int signalForKey(uint16_t key);

// The font of the Linux console the program runs on, read at start; null
// on any other terminal.
const ConsoleFont* consoleFont();

// On the Linux console, which sends Home and Ctrl-Home alike: the modifier
// keys held down now. Nothing held elsewhere.
bool knowsHeldModifiers();
HeldModifiers heldModifiers();

}  // namespace tty
