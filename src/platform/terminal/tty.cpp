#include "platform/terminal/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <linux/kd.h>
#include <linux/tiocl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/eintr.h"
#include "platform/terminal/gpm_client.h"
#include "platform/terminal/terminal_clock.h"
#include "platform/terminal/locale_charset.h"
#include "platform/terminal/terminfo.h"

namespace tty {
namespace {

// The signals that end a program by default, so that each way out restores
// the terminal, SIGPIPE (another program may send it) among them.
// SIGXFSZ is not among them: a save past the file size limit fails with its
// own error, which the editor reports while it keeps the record.
constexpr int FATAL_SIGNALS[] = {SIGTERM, SIGHUP,  SIGINT,    SIGQUIT, SIGPIPE, SIGUSR1,
                                 SIGUSR2, SIGALRM, SIGXCPU,   SIGVTALRM, SIGPROF, SIGSEGV,
                                 SIGBUS,  SIGFPE,  SIGILL,    SIGABRT, SIGTRAP, SIGSYS};
constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};
// Signals whose handlers write to the terminal: held off while a frame goes out.
constexpr int OUTPUT_SIGNALS[] = {SIGTSTP, SIGCONT, SIGWINCH, SIGTERM,   SIGHUP,
                                  SIGINT,  SIGQUIT, SIGPIPE,  SIGUSR1,   SIGUSR2,
                                  SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF};
constexpr size_t SIGNAL_STACK_BYTES = 64 * 1024;
// The byte Ctrl-H (and on some terminals Backspace) sends.
constexpr cc_t CTRL_H_BYTE = 0x08;
// How often a missing mouse server is looked for again while the mouse is on.
constexpr int64_t MOUSE_SERVER_RETRY_MS = 2000;

// All of it is read by the signal handlers, so it is set up before they
// are installed and changed only with the output signals held off.
struct Terminal {
    bool prepared = false;
    bool opened = false;
    int in_fd = -1;
    int out_fd = -1;
    termios saved{};
    termios raw{};
    TerminalTraits traits;
    LocaleCharset charset;
    std::string enter_sequence;
    std::string leave_sequence;
    std::string held_out;
    // What goes to the terminal with the next flush: a frame and a change of
    // mouse reporting, and at start the sequence that enters the full
    // screen, so that each frame leaves in one write. Changed only with the
    // output signals held off; the handlers never touch it.
    std::string queued;
    volatile sig_atomic_t screen_up = 0;
    // The sequence that enters the full screen has reached the terminal: at
    // start it waits in queued for the first frame.
    volatile sig_atomic_t entered = 0;
    volatile sig_atomic_t mouse_reporting = 0;
    volatile sig_atomic_t repaint = 0;
    // The program runs on a Linux console that tells its modifier state.
    bool console_modifiers = false;
    // The virtual console the program runs on, whose mouse comes from its
    // mouse server; 0 elsewhere.
    int virtual_console = 0;
    // Its font, read once at start.
    ConsoleFont font;
    bool font_known = false;
    // SIGTSTP was ignored by whoever started the editor: it never stops.
    bool stop_ignored = false;
    // A signal that asks for a repaint also writes a byte here, so that an
    // input wait that has already begun wakes for it.
    int wake_read_fd = -1;
    int wake_write_fd = -1;
};

Terminal term;
alignas(16) char signal_stack[SIGNAL_STACK_BYTES];

// Async-signal-safe: only write(), poll() and tcsetattr() below this line up
// to the handlers.

// A terminal that another program sharing it left non-blocking refuses a
// write while it is slow to take output: the write waits until it takes
// more, as on a blocking one, rather than drop the rest of a frame (the
// screen would then differ from what the editor thinks it shows).
bool waitUntilWritable(int fd) {
    pollfd writable{fd, POLLOUT, 0};
    return retryingEintr([&] { return poll(&writable, 1, -1); }) >= 0;
}

void writeRaw(int fd, const char* bytes, size_t length) {
    while (length > 0) {
        const ssize_t n = retryingEintr([&] { return write(fd, bytes, length); });
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitUntilWritable(fd)) continue;
        if (n <= 0) return;  // the terminal is gone: nothing more to do
        bytes += n;
        length -= static_cast<size_t>(n);
    }
}

void writeRaw(int fd, const std::string& s) { writeRaw(fd, s.data(), s.size()); }

void wakeTheInputWait() {
    if (term.wake_write_fd < 0) return;
    const char byte = 0;
    ssize_t ignored = write(term.wake_write_fd, &byte, 1);  // a full pipe wakes all the same
    (void)ignored;
}

void askRepaint() {
    term.repaint = 1;
    wakeTheInputWait();
}

// Mouse reporting on or off: on a virtual console through the console's
// mouse server, elsewhere by the terminal's own reporting, which is written
// at once (from a signal handler) or queued for the next flush.
enum class Send { NOW, WITH_NEXT_FLUSH };
void switchMouse(bool on, Send send) {
    if (term.virtual_console > 0) {
        if (on)
            gpm::connect(term.virtual_console);
        else
            gpm::disconnect();
        return;
    }
    if (send == Send::NOW)
        writeRaw(term.out_fd, mouseReportingSequence(on));
    else
        term.queued += mouseReportingSequence(on);
}

// Back to the full screen after a stop, from the signal handler: written at
// once.
void reenterScreen() {
    tcsetattr(term.in_fd, TCSADRAIN, &term.raw);
    writeRaw(term.out_fd, term.enter_sequence);
    term.entered = 1;
    if (term.mouse_reporting) switchMouse(true, Send::NOW);
    term.screen_up = 1;
    askRepaint();
}

void leaveScreen() {
    if (!term.screen_up) return;
    term.screen_up = 0;
    gpm::disconnect();  // the mouse selects and pastes for the shell again
    // A terminal that never received the enter sequence has nothing to leave.
    if (term.entered) writeRaw(term.out_fd, term.leave_sequence);
    term.entered = 0;
    tcsetattr(term.in_fd, TCSADRAIN, &term.saved);
}

// Sends what was queued, in one write; dropped when the screen is down.
void flushQueued() {
    if (term.screen_up && !term.queued.empty()) {
        writeRaw(term.out_fd, term.queued);
        term.entered = 1;
    }
    term.queued.clear();
}

void flushHeldOut() {
    writeRaw(STDOUT_FILENO, term.held_out);
    term.held_out.clear();
}

void onFatalSignal(int sig) {
    leaveScreen();
    flushHeldOut();
    // The handler was installed to run once: the signal now does what it
    // would have done.
    raise(sig);
}

// ---- Whether a stop can happen ----
//
// The system discards a stop signal sent to a process group that no shell
// watches (an orphaned one: the editor started straight by tmux, xterm -e,
// ssh -t, or with SIGTSTP ignored by whoever started it). The terminal is
// then left as it is: putting the shell's settings back for a stop that
// never comes would let the next Ctrl-C end the editor.

constexpr size_t STAT_BYTES = 512;
// Ancestors looked at within the editor's own process group.
constexpr int MAX_GROUP_DEPTH = 32;

// The parent of a process, from /proc/PID/stat ("pid (name) state ppid
// ..."; the name may hold spaces and parentheses, so it ends at the last
// ')'). Async-signal-safe. -1 when it cannot be read.
pid_t parentOf(pid_t pid) {
    char path[32] = "/proc/";
    char digits[16];
    int n = 0;
    for (pid_t rest = pid; rest > 0 && n < 15; rest /= 10) digits[n++] = static_cast<char>('0' + rest % 10);
    size_t at = std::strlen(path);
    while (n > 0) path[at++] = digits[--n];
    std::memcpy(path + at, "/stat", 6);
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    char stat[STAT_BYTES];
    ssize_t got = read(fd, stat, sizeof stat - 1);
    close(fd);
    if (got <= 0) return -1;
    stat[got] = '\0';
    const char* p = std::strrchr(stat, ')');
    if (!p || p[1] != ' ' || p[2] == '\0' || p[3] != ' ') return -1;  // ") S ppid"
    pid_t parent = 0;
    for (p += 4; *p >= '0' && *p <= '9'; ++p) parent = parent * 10 + (*p - '0');
    return parent;
}

// True when a stop signal would stop the editor: its process group has a
// member whose parent is in another group of the same session (a shell
// with job control). Members other than the editor's own ancestors are not
// looked for. Async-signal-safe.
bool stopCanHappen() {
    if (term.stop_ignored) return false;
    const pid_t group = getpgrp();
    const pid_t session = getsid(0);
    pid_t pid = getpid();
    pid_t parent = getppid();
    for (int depth = 0; depth < MAX_GROUP_DEPTH && parent > 1; ++depth) {
        const pid_t parent_group = getpgid(parent);
        if (parent_group < 0) return false;
        if (parent_group != group) return getsid(parent) == session;
        pid = parent;
        parent = parentOf(pid);
    }
    return false;
}

void onSuspend(int) {
    int saved_errno = errno;
    if (!stopCanHappen()) {
        errno = saved_errno;
        return;
    }
    bool was_up = term.screen_up;
    leaveScreen();
    signal(SIGTSTP, SIG_DFL);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    raise(SIGTSTP);  // stops here until continued
    struct sigaction again {};
    again.sa_handler = onSuspend;
    sigemptyset(&again.sa_mask);
    sigaction(SIGTSTP, &again, nullptr);
    if (was_up) reenterScreen();
    errno = saved_errno;
}

void onContinue(int) {
    // Stopped by other means than Ctrl-Z: the shell may have reset the modes.
    int saved_errno = errno;
    if (term.screen_up) tcsetattr(term.in_fd, TCSADRAIN, &term.raw);
    askRepaint();
    errno = saved_errno;
}

void onResize(int) {
    int saved_errno = errno;
    askRepaint();
    errno = saved_errno;
}

void openWakePipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;  // waits then end only on input
    term.wake_read_fd = fds[0];
    term.wake_write_fd = fds[1];
}

// Installs the handler and gives the action it replaced.
struct sigaction install(int sig, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (int s : OUTPUT_SIGNALS) sigaddset(&action.sa_mask, s);
    action.sa_flags = flags;
    struct sigaction before {};
    sigaction(sig, &action, &before);
    return before;
}

// Runs with the output signals held off, so that one ignored by whoever
// started the program can be put back to ignored before it is seen: the
// action is set and read in one call, and the rare ignored one costs a
// second (which also discards one pending meanwhile).
void installHandlers() {
    stack_t alt{};
    alt.ss_sp = signal_stack;
    alt.ss_size = sizeof signal_stack;
    sigaltstack(&alt, nullptr);  // a stack overflow still restores the terminal
    for (int sig : FATAL_SIGNALS) {
        bool crash = false;
        for (int c : CRASH_SIGNALS) crash = crash || sig == c;
        const struct sigaction before =
            install(sig, onFatalSignal, SA_RESETHAND | SA_NODEFER | (crash ? SA_ONSTACK : 0));
        // A signal ignored by whoever started the program (nohup) stays ignored.
        if (!crash && before.sa_handler == SIG_IGN) sigaction(sig, &before, nullptr);
    }
    term.stop_ignored = install(SIGTSTP, onSuspend, 0).sa_handler == SIG_IGN;
    install(SIGCONT, onContinue, SA_RESTART);
    install(SIGWINCH, onResize, SA_RESTART);
}

termios rawModeOf(const termios& saved) {
    termios raw = saved;
    raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~OPOST;
    // No character raises a signal: the interrupt and quit characters
    // (Ctrl-C, Ctrl-backslash) would end the editor on the spot and lose an
    // unsaved record, so they are ordinary keys; the suspend character
    // (Ctrl-Z) comes as a key too, and suspends only when typed, never from
    // inside a paste (see signalForKey).
    raw.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN | ISIG);
    raw.c_cflag = (raw.c_cflag & ~(CSIZE | PARENB)) | CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

bool openTerminal() {
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
        term.in_fd = STDIN_FILENO;
        term.out_fd = STDOUT_FILENO;
    } else {
        int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return false;
        term.in_fd = term.out_fd = fd;
    }
    return tcgetattr(term.in_fd, &term.saved) == 0;
}

class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t set;
        sigemptyset(&set);
        for (int s : OUTPUT_SIGNALS) sigaddset(&set, s);
        sigprocmask(SIG_BLOCK, &set, &before_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

private:
    sigset_t before_;
};

// The Linux console's shift state (TIOCLINUX subcode 6): a bit for each
// modifier by its keymap number. -1 where the terminal is no console.
constexpr char CONSOLE_SHIFT_STATE = TIOCL_GETSHIFTSTATE;
constexpr int KEYMAP_SHIFT_BIT = 1 << 0;
constexpr int KEYMAP_CTRL_BIT = 1 << 2;
constexpr int KEYMAP_ALT_BIT = 1 << 3;

// The console font's Unicode map (GIO_UNIMAP), asked for twice: once for
// its size, then for the pairs. Empty where the terminal is no console.
std::vector<UnicodeToGlyph> consoleFontMap() {
    unimapdesc request{};
    if (ioctl(term.in_fd, GIO_UNIMAP, &request) == 0 || errno != ENOMEM || request.entry_ct == 0)
        return {};
    std::vector<unipair> pairs(request.entry_ct);
    request.entries = pairs.data();
    if (ioctl(term.in_fd, GIO_UNIMAP, &request) != 0) return {};
    std::vector<UnicodeToGlyph> map;
    for (size_t i = 0; i < request.entry_ct && i < pairs.size(); ++i)
        map.push_back({pairs[i].unicode, pairs[i].fontpos});
    return map;
}

int consoleShiftState() {
    char request = CONSOLE_SHIFT_STATE;
    if (ioctl(term.in_fd, TIOCLINUX, &request) != 0) return -1;
    return static_cast<unsigned char>(request);
}

}  // namespace

const ConsoleFont* consoleFont() { return term.font_known ? &term.font : nullptr; }

HeldModifiers heldModifiers() {
    if (!term.console_modifiers) return {};
    const int state = consoleShiftState();
    if (state < 0) return {};
    return {(state & KEYMAP_SHIFT_BIT) != 0, (state & KEYMAP_CTRL_BIT) != 0,
            (state & KEYMAP_ALT_BIT) != 0};
}

bool knowsHeldModifiers() { return term.console_modifiers; }

void prepare() {
    if (term.prepared) return;
    term.prepared = true;
    signal(SIGXFSZ, SIG_IGN);
    if (!openTerminal()) {
        std::fputs("ravel: This program needs a terminal.\n", stderr);
        std::exit(EXIT_FAILURE);
    }
    const char* name = std::getenv("TERM");
    std::optional<TerminalCapabilities> caps = readTerminfo(name);
    term.traits = traitsFor(caps ? &*caps : nullptr, name, std::getenv("COLORTERM"),
                            std::getenv("NO_COLOR"));
    // A user whose erase character is Ctrl-H has a terminal whose Backspace
    // sends it: a lone 08h is then that key, whatever the entry suggests.
    if (term.saved.c_cc[VERASE] == CTRL_H_BYTE) term.traits.control_h = ControlH::CTRL_H;
    if (!term.traits.refusal.empty()) {
        std::fprintf(stderr, "ravel: %s\n", term.traits.refusal.c_str());
        std::exit(EXIT_FAILURE);
    }
}

void bringUp() {
    if (term.opened) return;
    term.opened = true;
    prepare();
    std::fflush(stdout);  // what was written before comes first
    term.charset = localeCharset();
    term.console_modifiers = term.traits.linux_console && consoleShiftState() >= 0;
    if (term.traits.linux_console) term.virtual_console = gpm::virtualConsoleOf(term.in_fd);
    if (term.virtual_console > 0) {
        std::vector<UnicodeToGlyph> map = consoleFontMap();
        if (!map.empty()) {
            term.font = consoleFontFrom(map);
            term.font_known = true;
            term.traits.intensity_by_underline = term.font.glyphs_512;
        }
    }
    term.enter_sequence = enterFullScreenSequence(term.traits);
    term.leave_sequence = leaveFullScreenSequence(term.traits);
    term.held_out.reserve(4096);
    term.raw = rawModeOf(term.saved);
    std::atexit(putBack);
    openWakePipe();
    SignalsHeld held;
    installHandlers();
    tcsetattr(term.in_fd, TCSADRAIN, &term.raw);
    // The first frame comes next and takes the sequence along in its write.
    term.queued = term.enter_sequence;
    term.screen_up = 1;
    term.repaint = 1;
}

bool isUp() { return term.screen_up; }

void putBack() {
    {
        SignalsHeld held;
        flushQueued();  // the last frame
        leaveScreen();
    }
    flushHeldOut();
}

bool writeOut(const char* text, std::string* why) {
    if (term.screen_up) {
        SignalsHeld held;
        term.held_out += text;
        return true;
    }
    if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0) return true;
    if (why) *why = std::strerror(errno);
    std::clearerr(stdout);
    return false;
}

void queue(std::string bytes) {
    SignalsHeld held;
    if (!term.screen_up) return;
    // The frame's own string (with room to spare) takes in what waits before
    // it, so that a frame is never copied into a string of its own.
    bytes.insert(0, term.queued);
    term.queued = std::move(bytes);
}

void flush() {
    if (term.queued.empty()) return;  // every wait asks; most have nothing new
    SignalsHeld held;
    flushQueued();
}

int inputFd() { return term.in_fd; }

int wakeFd() { return term.wake_read_fd; }

void drainWakeFd() {
    char bytes[64];
    while (term.wake_read_fd >= 0 && read(term.wake_read_fd, bytes, sizeof bytes) > 0) {
    }
}

TerminalSize size() {
    winsize ws{};
    if (ioctl(term.out_fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return {};
    return {ws.ws_row, ws.ws_col};
}

const TerminalTraits& traits() { return term.traits; }
const LocaleCharset& charset() { return term.charset; }

bool takeRepaintRequest() {
    if (!term.repaint) return false;
    term.repaint = 0;
    return true;
}

void setMouseReporting(bool on) {
    SignalsHeld held;
    if (term.mouse_reporting == (on ? 1 : 0)) return;
    term.mouse_reporting = on ? 1 : 0;
    if (term.screen_up) switchMouse(on, Send::WITH_NEXT_FLUSH);
}

int mouseServerFd() {
    // A server started after the mouse was switched on is tried again, now
    // and then.
    static int64_t last_try_ms = -MOUSE_SERVER_RETRY_MS;
    if (term.screen_up && term.mouse_reporting && term.virtual_console > 0 && !gpm::connected() &&
        millisecondsSinceStart() - last_try_ms >= MOUSE_SERVER_RETRY_MS) {
        last_try_ms = millisecondsSinceStart();
        SignalsHeld held;
        gpm::connect(term.virtual_console);
    }
    return gpm::fd();
}

void readMouseServer(std::vector<InputEvent>* out) { gpm::read(out); }

int signalForKey(uint16_t key) {
    if (!(term.saved.c_lflag & ISIG)) return 0;
    struct Pair {
        int index;
        int sig;
    };
    constexpr Pair SIGNAL_CHARS[] = {{VSUSP, SIGTSTP}};
    for (const Pair& p : SIGNAL_CHARS) {
        cc_t c = term.saved.c_cc[p.index];
        if (c != _POSIX_VDISABLE && c < 0x20 && (key & 0xFF) == c && (key >> 8) != 0) return p.sig;
    }
    return 0;
}

}  // namespace tty
