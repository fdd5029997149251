// The services the editor takes from the machine: video memory and the text
// cursor, the keyboard and the mouse, two clocks, DOS drives and paths, the
// standard output, heap allocation and the end of the program.
//
// Two backends implement this interface and are chosen at link time: the
// terminal backend (src/platform/terminal) for the real program and the
// scripted backend (src/platform/scripted) for tests. Nothing above
// src/platform knows which one runs.
//
// Layer platform (src/platform/), the bottom: it includes nothing above it.
// The frame reaches the display only through platShowScreen, which the UI
// library (src/tui/keyboard.h) calls before every check for a key and
// every wait.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/key_codes.h"

// ---- Video ---------------------------------------------------------------

constexpr int SCREEN_ROWS = 25;
constexpr int SCREEN_COLS = 80;
constexpr int VIDEO_BYTES = SCREEN_ROWS * SCREEN_COLS * 2;  // char, attr per cell

constexpr int VIDEO_MODE_MONO = 7;           // monochrome adapter
constexpr uint16_t VIDEO_SEGMENT_MONO = 0xB000;
constexpr uint16_t VIDEO_SEGMENT_COLOUR = 0xB800;

// The current video mode number (3 for colour text, 7 for monochrome).
int platVideoMode();

// The 4000 bytes of text video memory at a segment (B000h or B800h): cell
// (row, col) is at row * 160 + col * 2, character first, attribute second.
// The memory of the segment that belongs to the current mode is what the
// display shows.
uint8_t* platVideoMemory(uint16_t segment);

// Cursor shape: start scan line in the high byte, end scan line in the low
// byte; bit 5 of the start line set hides the cursor.
constexpr uint16_t CURSOR_HIDDEN_BIT = 0x2000;
uint16_t platCursorShape();
void platSetCursorShape(uint16_t shape);

void platCursorPos(int* row, int* col);
void platSetCursorPos(int row, int col);

// Scroll the rectangle of rows top..bottom, columns left..right (inclusive)
// by lines; the lines that come in are blanks in attr. lines 0 blanks the
// whole rectangle.
void platScrollUp(int lines, int top, int left, int bottom, int right, uint8_t attr);
void platScrollDown(int lines, int top, int left, int bottom, int right, uint8_t attr);

// Present the frame: bring what changed in video memory and the cursor to
// the display, and the mouse as the program now uses it (whether it is in
// use, whether the pointer shows). The one call that sends anything to the
// display: no input call does, so the UI library presents before every
// check for a key and every wait.
void platShowScreen();

// ---- Keyboard ------------------------------------------------------------

// True when a key is waiting; the key stays waiting. Never waits.
bool platKeyWaiting();
// The next key in KeyCode form (scan code high, character low), waiting for
// one if none is there. Sends nothing: a caller that waits presents first.
KeyCode platReadKey();
// True when the key platReadKey returned last was pasted into the terminal
// rather than typed. A paste gives only its characters (no Enter, Esc,
// control, cursor or Alt key); the editor takes them as typing, never as
// commands.
bool platKeyPasted();

// ---- Waiting -------------------------------------------------------------

// When a loop that polls next has something to do even if the user does
// nothing: once the hundredths clock reaches hundredths, or the calendar
// clock calendar_second, whichever comes first. The defaults never come.
struct WakeTime {
    static constexpr uint32_t NO_HUNDREDTHS = UINT32_MAX;
    static constexpr int64_t NO_SECOND = INT64_MAX;
    uint32_t hundredths = NO_HUNDREDTHS;
    int64_t calendar_second = NO_SECOND;

    static WakeTime never() { return {}; }
    static WakeTime atHundredths(uint32_t h) { return {h, NO_SECOND}; }
    static WakeTime atCalendarSecond(int64_t s) { return {NO_HUNDREDTHS, s}; }
};

// Sleep until input comes (a key, a mouse report), the display needs
// drawing again (a resize, a resume after suspension) or the wake time
// arrives; return at once when a key is waiting. Sends nothing. A loop that
// polls the keyboard calls it (through the UI library's waitForInput, which
// presents the frame first) when a pass found nothing to do, so that an idle
// program takes no processor time and keys are still seen at once.
void platIdle(WakeTime wake);

// ---- Mouse ---------------------------------------------------------------

// Reset the mouse: the number of buttons, or -1 when there is no mouse.
// The mouse is then in use until platMouseOff.
int platMouseReset();
// The program stops using the mouse: from the next frame on the terminal no
// longer reports it, so that the user can select text as usual.
void platMouseOff();
// The pointer shows while the program waits for clicks and hides while it
// waits for keys alone (a dialog). A press made while the pointer is
// hidden, and a button held down when a frame is presented with the pointer
// hidden, read as up until that button is released: a click belongs to the
// loop that was waiting for clicks when it was made, never to the next one.
void platMouseShow();
void platMouseHide();
// Button state (bit 0 left, bit 1 right, bit 2 middle) and the pointer
// position in virtual pixels, 8 per text cell in each direction.
uint16_t platMouseRead(int* x, int* y);

// ---- Clocks --------------------------------------------------------------

// Hundredths of a second since the program started; never goes backwards.
uint32_t platHundredths();
// Calendar time in whole seconds.
int64_t platCalendarSeconds();

// ---- DOS drives, paths and files ---------------------------------------------

// The current drive letter, 'A' to 'Z'.
char platCurrentDrive();
// The current directory of a drive in DOS form: a leading backslash and no
// trailing one ("\" for the root), e.g. "\HOME\ANN\WORK"; empty, with
// the reason in *why when given, when the system cannot tell it (the
// directory was removed, its path is too long) or the DOS form cannot name
// it (a folder's name holds "\").
std::string platCurrentDir(char drive, std::string* why = nullptr);
// The program's own full path in DOS form ("C:\USR\LOCAL\BIN\RAVEL"), from
// argv[0] or, when that does not give it, from the operating system; empty
// when neither gives one that the DOS form can name.
std::string platProgramPath(const char* argv0);
// The user's folder for a program's configuration as a full DOS path:
// $XDG_CONFIG_HOME/name, or ~/.config/name when that is unset or not an
// absolute path, with the folders made when missing (only the user may enter
// them). Empty when there is no home folder; the folder may still be missing
// when it could not be made, and opening a file in it then fails.
std::string platUserConfigDir(const char* name);
// The folder a Linux name ending in ".." names, as the system finds it
// (every link and ".." followed in turn; a relative name counts from the
// current directory), as a full DOS path ("C:\HOME\ANN"). False, with the
// system's reason, when there is no such folder; false with an empty reason
// when the DOS form cannot name it (a name in it holds a backslash).
bool platFolderOfName(const std::string& linux_name, std::string* dos_dir, std::string* why);
// A full DOS path as the system spells it ("/usr/local/bin/ravel.cfg"), for
// messages.
std::string platSystemPath(const std::string& dos_path);

// The longest full DOS path a file can have: the system's own limit on a
// path (4095 characters on Linux) and the drive with its colon.
constexpr int PLAT_PATH_MAX = 4095 + 2;

// The largest file the editor opens: 1 PiB. Every position in it, and the
// status fields that show them, fit in 64-bit and on the screen.
constexpr int64_t MAX_FILE_BYTES = int64_t{1} << 50;

// Open a file by its full DOS path ("C:\WORK\DATA.BIN") with mode "r+b"
// (existing file, read and write), "rb" (existing file, read only) or "w+b"
// (create or truncate). Each component is matched case-insensitively; an
// exact spelling wins, and a choice between names that differ only by case
// fails. Only regular files of at most MAX_FILE_BYTES are opened, and opening
// never blocks.
// On failure returns nullptr, and *why (when given) holds the reason as a
// short sentence, in the system's words where it has them ("No such file or
// directory", "Permission denied", "Is a directory", "Not a regular file",
// names that differ only by case, a file larger than MAX_FILE_BYTES).
// *write_refused (when given) is set when a mode that writes failed because
// the file may not be written (its permissions, a read-only file system, a
// program running from it), so that reading it may still work; any other
// failure (an I/O error, a full disk) is not one of those.
FILE* platOpenFile(const char* dos_path, const char* mode, std::string* why = nullptr,
                   bool* write_refused = nullptr);

// As platOpenFile with "r+b" or "rb" for the file to edit, where a block
// device (a disk, a partition, a loop device) opens as well. A device opened
// with "r+b" is held for this program alone: nothing can mount it until it
// is closed, and when something already holds it (a mount, a swap area,
// another program) the open fails with the reason "Device is in use". What
// is neither a regular file nor a block device is refused with "Not a
// regular file or block device", and so is a kernel interface file (on
// /proc, /sys and the like), whose length says nothing of its contents.
FILE* platOpenFileOrDevice(const char* dos_path, const char* mode, std::string* why = nullptr,
                           bool* write_refused = nullptr);

// Remove the file at a full DOS path; false when it cannot be removed.
bool platRemoveFile(const char* dos_path);

// ---- The program's own small files (its settings) ------------------------

// What reading such a file found.
struct PlatOwnFileRead {
    enum class Outcome { READ, MISSING, NOT_USABLE, FAILED };
    Outcome outcome = Outcome::FAILED;
    std::string bytes;  // READ: up to the number of bytes asked for, from the start
    std::string why;    // NOT_USABLE and FAILED: the reason
};

// Read the start of a file only when it is the program's own: a regular
// file that the user owns and that has no other name, not reached through a
// symbolic link at its final name. MISSING when nothing is there,
// NOT_USABLE when what is there is not such a file (a link, a device,
// another user's file, a second name of some other file), FAILED when it
// could not be read.
PlatOwnFileRead platReadOwnFile(const char* dos_path, std::size_t max_bytes);

// Put n bytes in place of the file at a DOS path without ever leaving it
// half written or writing through a link: they go to a new file in the same
// folder, which is flushed and then renamed over the name. With keep_tail,
// the bytes the old file held after its first n follow them (when it is the
// program's own). False, with the system's reason in *why, when that failed:
// the old file is then as it was and no new file is left behind.
bool platReplaceOwnFile(const char* dos_path, const void* bytes, std::size_t n, bool keep_tail,
                        std::string* why);

// True for the folders that the system's packages install programs into
// (/usr/bin, /usr/local/bin, /opt/...), given as a DOS path: a program there
// keeps no files of its own beside itself.
bool platIsSystemProgramFolder(const std::string& dos_dir);

// What the open file is now: its length, and whether it was deleted (it has
// no name left) while open; for a block device, its size as the device
// reports it. ok is false when the file could not be examined, and why then
// holds the system's words.
struct PlatFileStatus {
    bool ok;
    int64_t length;
    bool deleted;
    std::string why;
    bool device = false;  // a block device, not a regular file
};
PlatFileStatus platFileStatus(FILE* f);

// Whether dos_path now names another file than the open file f: one put in
// its place since f was opened (renamed over it, or written there after the
// file was renamed away, as editors that keep a backup do). A name that is
// gone or cannot be looked up names no other file.
bool platNameHoldsOtherFile(const char* dos_path, FILE* f);

// True when the block device open read-only in f is held by something else
// (mounted, a swap area, opened exclusively by another program): the reason
// it could not be opened for writing. False for a regular file.
bool platDeviceInUse(FILE* f);

// The Linux name of the open file as the system knows it ("/dev/sdb1"), for
// questions that must name a device exactly; "" when it cannot be told.
std::string platLinuxName(FILE* f);

// Read up to n bytes at a 64-bit offset: the count read (0 at the end of the
// file), -1 on error with the system's words in *why when given.
int64_t platReadAt(FILE* f, int64_t offset, void* buf, std::size_t n, std::string* why = nullptr);

// Why a write failed, in the system's words, and whether some of its bytes
// may be in the file all the same (a write cut short by a size limit or a
// full disk, a flush that failed after the bytes went out).
struct PlatWriteFailure {
    std::string why;
    bool partly_written = false;
};

// Write n bytes at a 64-bit offset and flush them to the file; false when any
// of it failed, with what is known in *failure when given. Both use the
// file's descriptor directly, so nothing waits in a stdio buffer; a file
// read and written through them takes no stdio calls.
bool platWriteAt(FILE* f, int64_t offset, const void* buf, std::size_t n,
                 PlatWriteFailure* failure = nullptr);

// ---- Process -------------------------------------------------------------

// Text for the standard output. While the full screen is up it is held back
// and appears once the terminal is restored. False when it could not be
// written (a full disk), with the system's reason in *why when given.
bool platWriteOut(const char* text, std::string* why = nullptr);
// Text for the standard error, written at once: for errors found before the
// full screen is up (a bad command line).
void platWriteErr(const char* text);

// Called first, before any file is touched: sets up what holds for the
// whole run (a write past the file size limit fails with an error instead of
// ending the program) and makes sure that there is a terminal the program
// can run in, ending the program with status 1 and a one-line message on the
// standard error when there is none. Nothing is written to the terminal.
void platPrepare();

// Take the display, the keyboard and the mouse over for the full screen.
// Called once at start-up, before the first drawing: until then nothing
// touches the terminal, so what the program writes before (a fatal start-up
// message) reads as plain text. Ends the program with a message when there
// is no terminal to run in.
void platStart();

// End the program with this status, restoring the terminal first: the one
// way the full screen ends, short of a signal.
[[noreturn]] void platExit(int status);

// Heap memory that may run out: nullptr on failure.
void* platAlloc(std::size_t bytes);
void platRelease(void* block);
