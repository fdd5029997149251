// Keyboard and mouse over the real terminal: bytes read from the terminal
// are decoded into a queue of keys and the mouse's state.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <vector>

#include "platform/platform.h"
#include "platform/terminal/codec/input_decoder.h"
#include "platform/terminal/codec/mouse_tracker.h"
#include "platform/terminal/codec/screen_writer.h"
#include "platform/terminal/terminal_screen.h"
#include "platform/terminal/tty.h"

namespace {

// How long a key check may wait when nothing is there: long enough that a
// program polling the keyboard in a loop sits idle, short enough not to be
// felt.
constexpr int IDLE_WAIT_MS = 10;
// How long a blocking read sleeps before it looks around again.
constexpr int BLOCKING_WAIT_MS = 100;
// How long the rest of an escape sequence may take to come; after that a
// lone ESC is the Esc key.
constexpr int ESCAPE_WAIT_MS = 30;
constexpr size_t READ_CHUNK = 4096;

// What the mouse reset reports: terminals tell left, middle and right apart.
constexpr int MOUSE_BUTTONS = 3;
// Once the program has stopped showing and reading the mouse for this many
// key checks in a row (it switched the mouse off), the terminal stops
// reporting it, so that the user can select text as usual; showing or
// reading it again turns reporting back on. A dialog waiting for a key
// leaves reporting as it was, so that the wheel pages there as PgUp and
// PgDn do.
constexpr int MOUSE_QUIET_CHECKS = 3;

using Clock = std::chrono::steady_clock;

struct Input {
    Clock::time_point held_since;
    std::deque<uint16_t> keys;
    MouseTracker mouse;
    bool mouse_reset = false;     // the program reset the mouse and has one
    bool mouse_reporting = false;
    bool mouse_used = false;      // shown or read since the last key check
    int quiet_checks = 0;
};

Input input;

// Built on first use, once the terminal (and so what its 08h means) is known.
InputDecoder& decoder() {
    static InputDecoder decoder(tty::traits().control_h);
    return decoder;
}

void setReporting(bool on) {
    if (input.mouse_reporting == on) return;
    input.mouse_reporting = on;
    input.mouse.reset();
    tty::setMouseReporting(on);
}

void mouseWanted() {
    input.mouse_used = true;
    if (input.mouse_reset) setReporting(true);
}

// Called each time the program checks for a key and none is there.
void noteKeyCheck() {
    if (!input.mouse_reporting) return;
    if (input.mouse_used) {
        input.quiet_checks = 0;
    } else if (++input.quiet_checks >= MOUSE_QUIET_CHECKS) {
        setReporting(false);
    }
    input.mouse_used = false;
}

void take(const std::vector<InputEvent>& events) {
    // While the terminal is too small, the notice hides the screen: keys and
    // clicks would act on what the user cannot see, so they are dropped.
    // Signal keys (Ctrl-C, Ctrl-Z) still work, and a resize is still taken.
    bool blind = tooSmallForScreen(tty::size());
    if (blind) input.mouse.reset();
    for (const InputEvent& e : events) {
        if (blind && e.kind == InputEvent::MOUSE) continue;
        if (e.kind == InputEvent::MOUSE) {
            if (input.mouse_reporting) input.mouse.apply(e.mouse);
            continue;
        }
        if (int sig = tty::signalForKey(e.key)) {
            raise(sig);
            continue;
        }
        if (!blind) input.keys.push_back(e.key);
    }
}

int msUntilEscapeTimeout() {
    auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() -
                                                                        input.held_since);
    return static_cast<int>(ESCAPE_WAIT_MS - waited.count());
}

// The terminal went away: end as a hangup does. When SIGHUP is ignored
// (nohup), end all the same rather than poll a dead terminal for ever.
[[noreturn]] void terminalGone() {
    raise(SIGHUP);
    tty::putBack();
    std::_Exit(128 + SIGHUP);
}

// Waits up to timeout_ms for input and decodes what comes.
void readInput(int timeout_ms) {
    if (decoder().holding()) {
        int left = msUntilEscapeTimeout();
        if (left < timeout_ms) timeout_ms = left < 0 ? 0 : left;
    }
    pollfd p{tty::inputFd(), POLLIN, 0};
    int ready = poll(&p, 1, timeout_ms);
    std::vector<InputEvent> events;
    if (ready > 0) {
        char bytes[READ_CHUNK];
        ssize_t n = read(tty::inputFd(), bytes, sizeof bytes);
        // A signal between poll and read (Ctrl-Z, a resize) is no reason to
        // stop: the next check reads again.
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
        if (n <= 0) {
            terminalGone();
            return;
        }
        decoder().feed(std::string_view(bytes, static_cast<size_t>(n)), &events);
        // The wait for the rest of a sequence counts from its latest piece, so
        // a sequence that crosses a slow link in fragments is not cut short.
        if (decoder().holding()) input.held_since = Clock::now();
    } else if (ready == 0 && decoder().holding() && msUntilEscapeTimeout() <= 0) {
        decoder().timeOut(&events);
    }
    take(events);
}

}  // namespace

bool platKeyWaiting() {
    presentScreen();
    if (input.keys.empty()) {
        noteKeyCheck();
        readInput(IDLE_WAIT_MS);
    }
    return !input.keys.empty();
}

uint16_t platReadKey() {
    presentScreen();
    while (input.keys.empty()) {
        readInput(BLOCKING_WAIT_MS);
        presentScreen();  // a resize or a resume while waiting
    }
    uint16_t key = input.keys.front();
    input.keys.pop_front();
    return key;
}

int platMouseReset() {
    tty::bringUp();
    if (!tty::traits().mouse) return -1;
    input.mouse_reset = true;
    input.quiet_checks = 0;
    input.mouse.reset();
    mouseWanted();
    return MOUSE_BUTTONS;
}

void platMouseShow() { mouseWanted(); }

// The pointer is the terminal's own; there is nothing to hide.
void platMouseHide() {}

uint16_t platMouseRead(int* x, int* y) {
    mouseWanted();
    return input.mouse.read(x, y);
}
