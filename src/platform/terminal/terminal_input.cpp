// Keyboard and mouse over the real terminal: bytes read from the terminal
// are decoded into a queue of keys and the mouse's state.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <deque>
#include <vector>

#include "platform/platform.h"
#include "platform/terminal/codec/cell_glyphs.h"
#include "platform/terminal/codec/input_decoder.h"
#include "platform/terminal/codec/mouse_tracker.h"
#include "platform/terminal/codec/screen_writer.h"
#include "platform/terminal/terminal_clock.h"
#include "platform/terminal/terminal_screen.h"
#include "platform/terminal/tty.h"

namespace {

constexpr size_t READ_CHUNK = 4096;
// poll's timeout for a wait with no end.
constexpr int WAIT_FOREVER = -1;
// A wait for a calendar second looks at the clock again at least this
// often, since the calendar clock may be set while it sleeps.
constexpr int64_t CALENDAR_RECHECK_MS = 1000;

// What the mouse reset reports: terminals tell left, middle and right apart.
constexpr int MOUSE_BUTTONS = 3;

struct QueuedKey {
    uint16_t code;
    bool pasted;
};

struct Input {
    std::deque<QueuedKey> keys;
    bool last_key_pasted = false;  // of the key platReadKey returned last
    MouseTracker mouse;
    bool mouse_in_use = false;    // reset by the program and not switched off
    bool pointer_shown = false;   // the program waits for clicks
    bool mouse_reporting = false;
};

Input input;

// The decoder for this terminal and locale: what a lone 08h means, and how
// characters beyond ASCII are typed.
InputDecoder makeDecoder() {
    if (tty::charset().utf8) return InputDecoder(tty::traits().control_h);
    EightBitCodes codes = eightBitInputCodes(tty::charset());
    return InputDecoder(tty::traits().control_h, &codes);
}

// Built on first use, once the terminal is known.
InputDecoder& decoder() {
    static InputDecoder decoder = makeDecoder();
    return decoder;
}

void setReporting(bool on) {
    if (input.mouse_reporting == on) return;
    input.mouse_reporting = on;
    input.mouse.reset();
    tty::setMouseReporting(on);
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
            if (input.mouse_reporting) input.mouse.apply(e.mouse, input.pointer_shown);
            continue;
        }
        if (int sig = e.pasted ? 0 : tty::signalForKey(e.key)) {
            raise(sig);
            continue;
        }
        uint16_t key = e.key;
        // The console sends Ctrl-Home as Home: its modifier state, read as
        // the key arrives, tells them apart.
        if (!e.pasted && tty::knowsHeldModifiers() && changedByHeldModifiers(key))
            key = withHeldModifiers(key, tty::heldModifiers());
        if (!blind) input.keys.push_back({key, e.pasted});
    }
}

// The terminal went away: end as a hangup does. When SIGHUP is ignored
// (nohup), end all the same rather than poll a dead terminal for ever.
[[noreturn]] void terminalGone() {
    raise(SIGHUP);
    tty::putBack();
    std::_Exit(128 + SIGHUP);
}

// The milliseconds from now until a moment (WAIT_FOREVER for none), as
// poll takes them.
int msUntil(int64_t moment_ms, int64_t now_ms) {
    if (moment_ms == InputDecoder::NEVER) return WAIT_FOREVER;
    const int64_t left = moment_ms - now_ms;
    if (left <= 0) return 0;
    return left > INT_MAX ? INT_MAX : static_cast<int>(left);
}

int earlier(int a_ms, int b_ms) {
    if (a_ms == WAIT_FOREVER) return b_ms;
    if (b_ms == WAIT_FOREVER) return a_ms;
    return a_ms < b_ms ? a_ms : b_ms;
}

int msUntilWake(const WakeTime& wake) {
    int wait = WAIT_FOREVER;
    if (wake.hundredths != WakeTime::NO_HUNDREDTHS)
        wait = msUntil(int64_t{wake.hundredths} * 10, millisecondsSinceStart());
    if (wake.calendar_second != WakeTime::NO_SECOND) {
        const int64_t now = calendarMilliseconds();
        const int64_t moment = wake.calendar_second > INT64_MAX / 1000
                                   ? InputDecoder::NEVER
                                   : wake.calendar_second * 1000;
        wait = earlier(wait, earlier(msUntil(moment, now), static_cast<int>(CALENDAR_RECHECK_MS)));
    }
    return wait;
}

// Waits up to timeout_ms (WAIT_FOREVER: until something comes) for input or
// a repaint request, and decodes what comes. A sequence held in part ends
// the wait when its time is up.
void readInput(int timeout_ms) {
    timeout_ms = earlier(timeout_ms, msUntil(decoder().giveUpAt(), millisecondsSinceStart()));
    // A descriptor of -1 is one poll passes over.
    pollfd fds[] = {{tty::inputFd(), POLLIN, 0}, {tty::wakeFd(), POLLIN, 0},
                    {tty::mouseServerFd(), POLLIN, 0}};
    const int ready = poll(fds, 3, timeout_ms);
    if (ready > 0 && fds[1].revents != 0) tty::drainWakeFd();
    const int64_t now_ms = millisecondsSinceStart();
    std::vector<InputEvent> events;
    if (ready > 0 && fds[2].revents != 0) tty::readMouseServer(&events);
    if (ready > 0 && fds[0].revents != 0) {
        char bytes[READ_CHUNK];
        ssize_t n = read(tty::inputFd(), bytes, sizeof bytes);
        // A signal between poll and read (Ctrl-Z, a resize) is no reason to
        // stop: the next check reads again.
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
        if (n <= 0) terminalGone();
        decoder().feed(std::string_view(bytes, static_cast<size_t>(n)), &events, now_ms);
    }
    decoder().tick(now_ms, &events);
    take(events);
}

}  // namespace

// The mouse half of a frame. While the mouse is in use the terminal
// reports it, dialogs included, so that the wheel pages there as PgUp and
// PgDn do; switched off, it stops, so that the user can select text as
// usual. A frame shown while the program waits for keys alone leaves the
// buttons held now to no one.
void presentMouse() {
    setReporting(input.mouse_in_use);
    if (!input.pointer_shown) input.mouse.ignoreHeld();
}

bool platKeyWaiting() {
    if (input.keys.empty()) readInput(0);
    return !input.keys.empty();
}

void platIdle(WakeTime wake) {
    if (!input.keys.empty()) return;
    readInput(msUntilWake(wake));
}

KeyCode platReadKey() {
    while (input.keys.empty()) readInput(WAIT_FOREVER);
    const QueuedKey key = input.keys.front();
    input.keys.pop_front();
    input.last_key_pasted = key.pasted;
    return key.code;
}

bool platKeyPasted() { return input.last_key_pasted; }

int platMouseReset() {
    if (!tty::traits().mouse) return -1;
    input.mouse_in_use = true;
    input.mouse.reset();
    return MOUSE_BUTTONS;
}

void platMouseOff() {
    input.mouse_in_use = false;
    input.pointer_shown = false;
}

// The pointer is the terminal's own; showing it means taking clicks.
void platMouseShow() { input.pointer_shown = true; }
void platMouseHide() { input.pointer_shown = false; }

uint16_t platMouseRead(int* x, int* y) { return input.mouse.read(x, y); }
