// The scripted backend's controls, for tests: a script of keys, waits, mouse
// states and screen snapshots that the program's input calls consume; a
// virtual clock; drive C: on a test's own folder; allocation that fails on
// request; the captured standard output and exit status.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/platform.h"

namespace script {

// How a run ends: by the program's exit, or because the program asked for
// a key after the script was used up.
struct RunEnded {
    enum Why { EXIT, SCRIPT_DONE } why;
    int status;
};

// What ending a run does. The real exit ends the process where it is, with
// no unwinding, so no open window repaints on the way out; a test harness
// that runs the program in a process of its own hands over an ending that
// does the same (it reports and ends the process; it must not return). With
// none, or when it returns, RunEnded is thrown, for callers that run the
// program's functions in their own process.
void onRunEnd(std::function<void(const RunEnded&)> ending);

// Virtual time that passes with each check for a key (the terminal backend
// waits about this long while nothing is typed).
constexpr uint32_t POLL_HUNDREDTHS = 1;
// Virtual idle time after the script is used up before the run ends.
constexpr uint32_t IDLE_LIMIT_HUNDREDTHS = 60 * 100;
// The calendar clock at virtual time 0.
constexpr int64_t CALENDAR_START = 1'000'000'000;

// Start afresh with drive C: on the Linux folder root.
void reset(const std::string& root);

// ---- The script, consumed in order ----
void key(uint16_t code);
// A key that comes inside a paste (platKeyPasted tells it apart).
void pastedKey(uint16_t code);
// The user does nothing for this long.
void wait(uint32_t hundredths);
// The mouse moves to a text cell with these buttons held.
void mouse(int row, int col, uint16_t buttons);
// Record the screen as last presented (what the user sees) under this label
// when the script reaches it.
void snap(const std::string& label);
// Record the screen when the program next waits for a key and nothing else;
// checks for a key find none until then (as while the user watches a timed
// message).
void snapAtRead(const std::string& label);

// ---- The machine ----
void setVideoMode(int mode);
void setMouseButtons(int buttons);  // -1: no mouse driver
void setCurrentDrive(char drive);
void setCurrentDir(char drive, const std::string& dos_dir);
void setProgramPath(const std::string& dos_path);
// The n-th allocation from now on (1 = the next) fails.
void failAllocationAt(int n);
// An environment variable the platform reads (HOME, XDG_CONFIG_HOME); a
// path in it is a Linux path below the folder that stands for "/".
void setEnv(const std::string& name, const std::string& value);
// The file at this DOS path opens only for reading, as on a read-only mount.
void refuseWriting(const std::string& dos_path);
// The n-th file step of this kind from now on (1 = the next) fails: a seek
// before a read or a write, the write itself, or its flush; an open of a
// file, or the taking of an open file's length, with an I/O error.
void failFileStepAt(FileStep step, int n);
// Called at every check for a key and every key read, before the script is
// consulted: a look at the program between one key and the next. It may
// throw RunEnded to end the run there.
void observeKeyChecks(std::function<void()> observer);

// ---- What the program left ----
struct Snapshot {
    std::string label;
    std::vector<uint8_t> video;
    uint32_t clock;
};
const uint8_t* shownVideo();      // the memory of the current mode's segment
const uint8_t* presentedVideo();  // the frame last presented: what the user sees
bool mouseReporting();            // the terminal would report the mouse now
uint16_t cursorShape();
void cursorPos(int* row, int* col);
const std::string& standardOutput();
const std::string& standardError();
uint32_t clock();
const std::vector<Snapshot>& snapshots();
size_t scriptLeft();

}  // namespace script
