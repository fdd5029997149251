#include "platform/scripted/scripted.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <set>

#include "platform/block_device.h"
#include "platform/dos_files.h"
#include "platform/file_io.h"
#include "platform/own_file.h"
#include "platform/platform.h"
#include "platform/video_scroll.h"

namespace script {
namespace {

struct Event {
    enum Kind { KEY, WAIT, MOUSE, SNAP, SNAP_AT_READ } kind;
    uint16_t code = 0;
    uint32_t hundredths = 0;
    int x = 0, y = 0;
    uint16_t buttons = 0;
    std::string label;
    bool pasted = false;  // a KEY that comes inside a paste
};

struct Machine {
    std::string root = "/";
    std::deque<Event> events;
    bool waiting_started = false;  // the head WAIT has its end set
    uint32_t wait_end = 0;
    uint32_t idle_since = 0;
    bool idle = false;
    bool check_charged = false;  // the last call was a check that took its hundredth

    uint32_t now = 0;
    int video_mode = 3;
    uint8_t colour_memory[VIDEO_BYTES] = {};
    uint8_t mono_memory[VIDEO_BYTES] = {};
    uint16_t shape = 0x0607;
    int cursor_row = 0, cursor_col = 0;

    // The frame last presented: what the display shows.
    uint8_t presented[VIDEO_BYTES] = {};

    int mouse_buttons = 2;
    bool mouse_in_use = false;    // reset and not switched off
    bool pointer_shown = false;   // the program waits for clicks
    bool mouse_reporting = false; // as the last frame presented it
    int mouse_x = 0, mouse_y = 0;
    uint16_t mouse_state = 0;
    bool left_latched = false;    // a press not yet seen by a read
    uint16_t ignored = 0;         // buttons down that read as up until released

    char drive = 'C';
    std::map<char, std::string> dirs;
    std::string program_path = "C:\\RAVEL";

    std::function<void()> observer;
    std::function<void(const RunEnded&)> ending;
    bool last_key_pasted = false;

    long alloc_calls = 0;
    long fail_at = 0;

    // Per step of a file write: the steps so far, and the one that fails.
    std::map<FileStep, long> file_steps;
    std::map<FileStep, long> file_fail_at;

    std::set<std::string> read_only_files;  // upper-case DOS paths
    std::map<std::string, std::string> env;  // HOME, XDG_CONFIG_HOME

    std::string out;
    std::string err;
    std::vector<Snapshot> snaps;
};

Machine m;

// The memory of the current mode's segment: what the display shows.
uint8_t* shownVideoMemory() {
    return m.video_mode == VIDEO_MODE_MONO ? m.mono_memory : m.colour_memory;
}

[[noreturn]] void endRun(RunEnded::Why why, int status) {
    const RunEnded ended{why, status};
    if (m.ending) m.ending(ended);
    throw ended;
}

// A snapshot is what the user sees: the frame last presented.
void takeSnapshot(const std::string& label) {
    m.snaps.push_back({label, std::vector<uint8_t>(m.presented, m.presented + VIDEO_BYTES), m.now});
}

// A button pressed while the pointer is hidden belongs to no one until it
// is released, as on the terminal.
void applyMouse(const Event& e) {
    const uint16_t pressed = static_cast<uint16_t>(e.buttons & ~m.mouse_state);
    m.mouse_x = e.x;
    m.mouse_y = e.y;
    m.mouse_state = e.buttons;
    m.ignored &= e.buttons;
    if (!m.pointer_shown) m.ignored |= pressed;
    if ((pressed & 1) && !(m.ignored & 1)) m.left_latched = true;
}

// Consume the events that need no reader: snapshots, mouse states and waits
// that are over. Returns true when the head is a key. A blocking read also
// takes the snapshots meant for it.
bool settleHead(bool blocking_read = false) {
    while (!m.events.empty()) {
        Event& e = m.events.front();
        switch (e.kind) {
        case Event::KEY:
            return true;
        case Event::SNAP_AT_READ:
            if (!blocking_read) return false;
            [[fallthrough]];
        case Event::SNAP:
            takeSnapshot(e.label);
            m.events.pop_front();
            break;
        case Event::MOUSE:
            applyMouse(e);
            m.events.pop_front();
            break;
        case Event::WAIT:
            if (!m.waiting_started) {
                m.waiting_started = true;
                m.wait_end = m.now + e.hundredths;
            }
            if (m.now < m.wait_end) return false;
            m.waiting_started = false;
            m.events.pop_front();
            break;
        }
    }
    return false;
}

void push(Event e) {
    m.events.push_back(std::move(e));
    m.idle = false;
}

// Upper-case DOS paths alike in spelling: the scripted files that refuse
// writing are named in either case.
std::string dosKey(const std::string& dos_path) {
    std::string key = dos_path;
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key;
}

}  // namespace

void reset(const std::string& root) {
    m.~Machine();
    new (&m) Machine();
    m.root = root;
}

void key(uint16_t code) { push({Event::KEY, code, 0, 0, 0, 0, {}}); }
void pastedKey(uint16_t code) { push({Event::KEY, code, 0, 0, 0, 0, {}, true}); }
void wait(uint32_t hundredths) { push({Event::WAIT, 0, hundredths, 0, 0, 0, {}}); }
void mouse(int row, int col, uint16_t buttons) {
    push({Event::MOUSE, 0, 0, col * 8, row * 8, buttons, {}});
}
void snap(const std::string& label) { push({Event::SNAP, 0, 0, 0, 0, 0, label}); }
void snapAtRead(const std::string& label) {
    push({Event::SNAP_AT_READ, 0, 0, 0, 0, 0, label});
}

void setVideoMode(int mode) { m.video_mode = mode; }
void setMouseButtons(int buttons) { m.mouse_buttons = buttons; }
void setCurrentDrive(char drive) { m.drive = drive; }
void setCurrentDir(char drive, const std::string& dos_dir) { m.dirs[drive] = dos_dir; }
void setProgramPath(const std::string& dos_path) { m.program_path = dos_path; }
void failAllocationAt(int n) { m.fail_at = m.alloc_calls + n; }
void setEnv(const std::string& name, const std::string& value) { m.env[name] = value; }
void refuseWriting(const std::string& dos_path) { m.read_only_files.insert(dosKey(dos_path)); }
void observeKeyChecks(std::function<void()> observer) { m.observer = std::move(observer); }
void onRunEnd(std::function<void(const RunEnded&)> ending) { m.ending = std::move(ending); }

void failFileStepAt(FileStep step, int n) { m.file_fail_at[step] = m.file_steps[step] + n; }

// Counts a file step and says whether it may run (false for one set to fail).
static bool passFileStep(FileStep step) {
    long count = ++m.file_steps[step];
    auto it = m.file_fail_at.find(step);
    return it == m.file_fail_at.end() || it->second != count;
}

const uint8_t* shownVideo() { return shownVideoMemory(); }
const uint8_t* presentedVideo() { return m.presented; }
bool mouseReporting() { return m.mouse_reporting; }
uint16_t cursorShape() { return m.shape; }
void cursorPos(int* row, int* col) {
    *row = m.cursor_row;
    *col = m.cursor_col;
}
const std::string& standardOutput() { return m.out; }
const std::string& standardError() { return m.err; }
uint32_t clock() { return m.now; }
const std::vector<Snapshot>& snapshots() { return m.snaps; }
size_t scriptLeft() { return m.events.size(); }

}  // namespace script

using script::m;

// ---- The platform interface over the scripted machine ----

int platVideoMode() { return m.video_mode; }

uint8_t* platVideoMemory(uint16_t segment) {
    return segment == VIDEO_SEGMENT_MONO ? m.mono_memory : m.colour_memory;
}

uint16_t platCursorShape() { return m.shape; }
void platSetCursorShape(uint16_t shape) { m.shape = shape; }
void platCursorPos(int* row, int* col) { script::cursorPos(row, col); }
void platSetCursorPos(int row, int col) {
    m.cursor_row = row;
    m.cursor_col = col;
}

void platScrollUp(int lines, int top, int left, int bottom, int right, uint8_t attr) {
    scrollCells(script::shownVideoMemory(), lines, top, left, bottom, right, attr, true);
}
void platScrollDown(int lines, int top, int left, int bottom, int right, uint8_t attr) {
    scrollCells(script::shownVideoMemory(), lines, top, left, bottom, right, attr, false);
}

void platShowScreen() {
    std::memcpy(m.presented, script::shownVideoMemory(), VIDEO_BYTES);
    m.mouse_reporting = m.mouse_in_use;
    if (!m.pointer_shown) {
        m.ignored |= m.mouse_state;
        m.left_latched = false;
    }
}

// A check that finds a key takes no time; one that finds none is the
// terminal's short look at its input and moves the clock on.
bool platKeyWaiting() {
    if (m.observer) m.observer();
    m.check_charged = false;
    if (script::settleHead()) return true;
    m.now += script::POLL_HUNDREDTHS;
    m.check_charged = true;
    if (script::settleHead()) return true;
    if (m.events.empty()) {
        if (!m.idle) {
            m.idle = true;
            m.idle_since = m.now;
        }
        if (m.now - m.idle_since >= script::IDLE_LIMIT_HUNDREDTHS)
            script::endRun(script::RunEnded::SCRIPT_DONE, 0);
    }
    return false;
}

// Sleeping moves the virtual clock on to the first moment something can
// happen: the wake time, the end of the wait at the script's head, or the
// idle limit once the script is used up. The next key check adds its own
// hundredth and lands on that moment, as a check every hundredth would.
void platIdle(WakeTime wake) {
    // Waiting for a key alone, the check just before is the start of this
    // wait, as on the terminal: it gives its hundredth back.
    const bool for_key_alone =
        wake.hundredths == WakeTime::NO_HUNDREDTHS && wake.calendar_second == WakeTime::NO_SECOND;
    if (for_key_alone && m.check_charged) m.now -= script::POLL_HUNDREDTHS;
    m.check_charged = false;
    uint32_t until = wake.hundredths;
    if (wake.calendar_second != WakeTime::NO_SECOND) {
        const int64_t since_start = wake.calendar_second - script::CALENDAR_START;
        const int64_t h = since_start <= 0 ? 0 : since_start * 100;
        if (h < until) until = static_cast<uint32_t>(h);
    }
    if (!m.events.empty()) {
        const script::Event& head = m.events.front();
        if (head.kind == script::Event::WAIT && m.waiting_started) {
            until = std::min(until, m.wait_end);
        } else if (head.kind != script::Event::SNAP_AT_READ) {
            return;  // the next check takes it at once
        } else if (until == WakeTime::NO_HUNDREDTHS) {
            // The program waits for a key and nothing else: the moment the
            // snapshot was meant for.
            script::settleHead(true);
            return;
        }
    } else if (m.idle) {
        until = std::min(until, m.idle_since + script::IDLE_LIMIT_HUNDREDTHS);
    }
    // Only a blocking read would move the script on: the program would sleep
    // for ever.
    if (until == WakeTime::NO_HUNDREDTHS) script::endRun(script::RunEnded::SCRIPT_DONE, 0);
    if (until > m.now + script::POLL_HUNDREDTHS) m.now = until - script::POLL_HUNDREDTHS;
}

bool platKeyPasted() { return m.last_key_pasted; }

KeyCode platReadKey() {
    if (m.observer) m.observer();
    for (;;) {
        if (script::settleHead(true)) {
            uint16_t code = m.events.front().code;
            m.last_key_pasted = m.events.front().pasted;
            m.events.pop_front();
            return code;
        }
        if (m.events.empty()) script::endRun(script::RunEnded::SCRIPT_DONE, 0);
        m.now = m.wait_end;  // a blocking read sleeps through the wait
    }
}

int platMouseReset() {
    m.mouse_state = 0;
    m.left_latched = false;
    m.ignored = 0;
    m.mouse_in_use = m.mouse_buttons > 0;
    return m.mouse_buttons;
}
void platMouseOff() {
    m.mouse_in_use = false;
    m.pointer_shown = false;
}
void platMouseShow() { m.pointer_shown = true; }
void platMouseHide() { m.pointer_shown = false; }

uint16_t platMouseRead(int* x, int* y) {
    *x = m.mouse_x;
    *y = m.mouse_y;
    uint16_t state = static_cast<uint16_t>(m.mouse_state & ~m.ignored);
    if (m.left_latched) state |= 1;
    m.left_latched = false;
    return state;
}

uint32_t platHundredths() { return m.now; }
int64_t platCalendarSeconds() { return script::CALENDAR_START + m.now / 100; }

char platCurrentDrive() { return m.drive; }

std::string platCurrentDir(char drive, std::string* why) {
    auto it = m.dirs.find(drive);
    if (it == m.dirs.end()) return "\\";
    if (it->second.empty() && why) *why = currentDirFailure(ENOENT);
    return it->second;
}

std::string platProgramPath(const char*) { return m.program_path; }

// The scripted user's folders are Linux paths as the program would see them,
// kept below the test's folder that stands for "/".
std::string platUserConfigDir(const char* name) {
    auto value = [](const char* var) -> const char* {
        auto it = m.env.find(var);
        return it == m.env.end() ? nullptr : it->second.c_str();
    };
    std::string folder = userConfigFolder(value("XDG_CONFIG_HOME"), value("HOME"), name);
    std::string dos;
    if (folder.empty() || !linuxPathToDos("/", folder, &dos)) return "";
    makeFolders(m.root + folder);
    return dos;
}

// A relative name counts from the scripted current directory, found on disk
// below the test's folder as the program would find it.
bool platFolderOfName(const std::string& linux_name, std::string* dos_dir, std::string* why) {
    std::string path = m.root + linux_name;
    if (linux_name.empty() || linux_name[0] != '/') {
        const std::string current = std::string(1, MAPPED_DRIVE) + ":" + platCurrentDir(MAPPED_DRIVE);
        std::string current_on_disk;
        if (!resolveDosPath(m.root, current.c_str(), false, &current_on_disk, why)) return false;
        path = current_on_disk + "/" + linux_name;
    }
    return physicalDosFolder(m.root, path, dos_dir, why);
}

std::string platSystemPath(const std::string& dos_path) { return dosPathToLinux(dos_path); }

namespace {

// A file the script made read-only refuses writing as a read-only file
// system would; anything else opens as on the real system.
FILE* openScripted(const char* dos_path, const char* mode, std::string* why, bool* write_refused,
                   bool devices_too) {
    if (!script::passFileStep(FileStep::OPEN)) {
        if (why) *why = std::strerror(EIO);
        if (write_refused) *write_refused = false;
        return nullptr;
    }
    bool writes = std::strcmp(mode, "rb") != 0;
    if (writes && m.read_only_files.count(script::dosKey(dos_path))) {
        if (why) *why = "Read-only file system";
        if (write_refused) *write_refused = true;
        return nullptr;
    }
    if (devices_too) return openDosFileOrDevice(m.root, dos_path, mode, why, write_refused);
    return openDosFile(m.root, dos_path, mode, why, write_refused);
}

}  // namespace

FILE* platOpenFile(const char* dos_path, const char* mode, std::string* why, bool* write_refused) {
    return openScripted(dos_path, mode, why, write_refused, false);
}

FILE* platOpenFileOrDevice(const char* dos_path, const char* mode, std::string* why,
                           bool* write_refused) {
    return openScripted(dos_path, mode, why, write_refused, true);
}

bool platRemoveFile(const char* dos_path) { return removeDosFile(m.root, dos_path); }

PlatOwnFileRead platReadOwnFile(const char* dos_path, std::size_t max_bytes) {
    return readOwnFile(m.root, dos_path, max_bytes);
}

bool platReplaceOwnFile(const char* dos_path, const void* bytes, std::size_t n, bool keep_tail,
                        std::string* why) {
    if (m.read_only_files.count(script::dosKey(dos_path))) {
        if (why) *why = "Read-only file system";
        return false;
    }
    return replaceOwnFile(m.root, dos_path, bytes, n, keep_tail, why, script::passFileStep);
}

// The scripted program's folders are Linux paths as the program would see
// them, below the test's folder that stands for "/".
bool platIsSystemProgramFolder(const std::string& dos_dir) {
    return isSystemProgramFolder(dosPathToLinux(dos_dir));
}

PlatFileStatus platFileStatus(FILE* f) {
    if (!script::passFileStep(FileStep::EXAMINE)) return {false, 0, false, std::strerror(EIO)};
    return fileStatus(f);
}

bool platNameHoldsOtherFile(const char* dos_path, FILE* f) {
    return f != nullptr && nameHoldsOtherFile(m.root, dos_path, fileno(f));
}

bool platDeviceInUse(FILE* f) { return deviceInUse(f); }

std::string platLinuxName(FILE* f) { return f ? openFileLinuxPath(m.root, fileno(f)) : ""; }

int64_t platReadAt(FILE* f, int64_t offset, void* buf, std::size_t n, std::string* why) {
    return fileReadAt(f, offset, buf, n, script::passFileStep, why);
}

bool platWriteAt(FILE* f, int64_t offset, const void* buf, std::size_t n,
                 PlatWriteFailure* failure) {
    return fileWriteAt(f, offset, buf, n, script::passFileStep, failure);
}

bool platWriteOut(const char* text, std::string*) {
    m.out += text;
    return true;
}

void platWriteErr(const char* text) { m.err += text; }

// The scripted machine has no terminal to check or take over.
void platPrepare() {}
void platStart() {}

void platExit(int status) { script::endRun(script::RunEnded::EXIT, status); }

void* platAlloc(std::size_t bytes) {
    ++m.alloc_calls;
    if (m.fail_at != 0 && m.alloc_calls == m.fail_at) return nullptr;
    return std::calloc(1, bytes ? bytes : 1);
}

void platRelease(void* block) { std::free(block); }
