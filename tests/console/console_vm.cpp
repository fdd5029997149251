/*
 * Boots a small Linux machine in QEMU and drives its text console for tests. boot builds the RAM
 * disk and calls start, which forks QEMU and connects to two Unix sockets: the serial line carries
 * shell commands and their output, the monitor carries keys and mouse events. Both are read
 * through readUntil, which keeps unread bytes in a buffer per socket. screen fetches the console's
 * cells with a shell command, and waitFor repeats that until a condition holds.
 */
#include "console/console_vm.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <thread>

#include "e2e/e2e_files.h"
#include "e2e/e2e_process.h"

namespace {

using Clock = std::chrono::steady_clock;

// A machine that boots at all under KVM reaches its shells within a few
// seconds; one that has not by then is stuck (nested virtualisation can
// hang the kernel's first steps) and is emulated instead.
constexpr int KVM_BOOT_MS = 10000;
constexpr int EMULATED_BOOT_MS = 180000;
constexpr int SOCKET_WAIT_MS = 5000;
constexpr int POLL_PAUSE_MS = 50;
// How long QEMU holds a key down: well below the keyboard's repeat delay.
constexpr int KEY_HOLD_MS = 20;
// The text on the serial line that start takes as proof that the machine has booted.
constexpr const char* READY_MARKER = "VM-READY";
constexpr const char* MONITOR_PROMPT = "(qemu) ";
// Rows, columns, cursor column and cursor row, one byte each, ahead of the cells.
constexpr int VCSA_HEADER_BYTES = 4;

// Stops at 0 because poll takes a negative timeout as waiting without end.
int msLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Retries because QEMU needs a moment after the fork to create its sockets. Each attempt uses a
// fresh descriptor, and at least one is made even with a timeout of 0. The caller owns the
// descriptor returned; -1 means failure.
int connectTo(const std::string& path, int timeout_ms) {
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    do {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return -1;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
        ::close(fd);
        pause(POLL_PAUSE_MS);
    } while (msLeft(deadline) > 0);
    return -1;
}

// A write may take only part of the text, so the loop goes on from where it stopped. An error ends
// it without a report; the caller notices only when the expected answer does not come.
void writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

bool kvmUsable() { return ::access("/dev/kvm", R_OK | W_OK) == 0; }

// QEMU's key names for the characters of a US keyboard.
std::string keyNameOf(char c) {
    static const std::map<char, std::string> unshifted = {
        {' ', "spc"}, {'\n', "ret"}, {'.', "dot"}, {',', "comma"}, {'/', "slash"},
        {'-', "minus"}, {'=', "equal"}, {';', "semicolon"}, {'\'', "apostrophe"},
        {'\\', "backslash"}, {'[', "bracket_left"}, {']', "bracket_right"},
        {'`', "grave_accent"}};
    // A character's index is the digit on its key: '$' is at index 4 and gives "shift-4".
    static const std::string shifted_digits = ")!@#$%^&*(";
    static const std::map<char, char> shifted = {
        {'>', '.'}, {'<', ','}, {'?', '/'}, {'_', '-'}, {'+', '='}, {':', ';'},
        {'"', '\''}, {'|', '\\'}, {'{', '['}, {'}', ']'}, {'~', '`'}};
    if (c >= 'a' && c <= 'z') return std::string(1, c);
    if (c >= '0' && c <= '9') return std::string(1, c);
    if (c >= 'A' && c <= 'Z') return "shift-" + std::string(1, static_cast<char>(c - 'A' + 'a'));
    if (auto it = unshifted.find(c); it != unshifted.end()) return it->second;
    if (size_t digit = shifted_digits.find(c); digit != std::string::npos)
        return "shift-" + std::to_string(digit);
    // Looks up the plain character on the same key: '?' leads to '/', so the result is
    // "shift-slash".
    if (auto it = shifted.find(c); it != shifted.end()) return "shift-" + keyNameOf(it->second);
    return {};
}

}  // namespace

std::string ConsoleScreen::row(int r) const {
    std::string text;
    for (int c = 0; c < cols; ++c) text += static_cast<char>(ch(r, c));
    return text;
}

std::string ConsoleScreen::dump() const {
    std::string text;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            uint8_t b = ch(r, c);
            // Bytes outside printable ASCII, such as box lines, become dots so that the dump stays
            // readable in a test log.
            text += b >= 0x20 && b < 0x7F ? static_cast<char>(b) : '.';
        }
        text += '\n';
    }
    return text;
}

ConsoleVm::~ConsoleVm() {
    // QEMU has its log and sockets in the folder, so it is ended before the folder is removed.
    stop();
    if (!folder_.empty()) quietly("rm -rf " + shellQuote(folder_));
}

// Returns an empty string once the machine is ready, otherwise the reason it is not.
std::string ConsoleVm::boot(const std::string& program) {
    if (!quietly("command -v qemu-system-x86_64"))
        return "no qemu-system-x86_64 (package qemu-system-x86)";
    // mkdtemp replaces the X characters in place, so this must be a writable array.
    char name[] = "/tmp/ravel-console-XXXXXX";
    if (!::mkdtemp(name)) return "no temporary folder";
    folder_ = name;

    int status = 0;
    std::string made = outputOf({"sh", std::string(RAVEL_CONSOLE_DIR) + "/make_initramfs.sh",
                                 program, std::string(RAVEL_CONSOLE_DIR) + "/vm_init.sh",
                                 folder_ + "/initrd.gz"},
                                &status, [] {});
    if (status != 0) return "the machine's RAM disk could not be made (see above)";
    // The first line the script prints is used as the kernel's path.
    std::string kernel = made.substr(0, made.find('\n'));

    std::string why;
    if (kvmUsable()) {
        // A failed KVM start is not final: the reason is printed and the same kernel and RAM disk
        // are tried again under emulation, with a longer limit.
        why = start(kernel, true, KVM_BOOT_MS);
        if (why.empty()) return {};
        std::fprintf(stderr, "KVM did not boot the machine (%s); emulating it instead\n",
                     why.c_str());
    }
    return start(kernel, false, EMULATED_BOOT_MS);
}

std::string ConsoleVm::start(const std::string& kernel, bool kvm, int boot_timeout_ms) {
    // Drops any earlier machine and its buffered output, so that an old ready marker cannot pass
    // for the new one.
    stop();
    const std::string serial_path = folder_ + "/serial";
    const std::string monitor_path = folder_ + "/monitor";
    ::unlink(serial_path.c_str());
    ::unlink(monitor_path.c_str());
    // No network card at all; the serial line waits for the test to
    // connect, so nothing the machine writes is lost.
    std::vector<std::string> argv = {
        "qemu-system-x86_64", "-accel", kvm ? "kvm" : "tcg", "-m", "256", "-nic", "none",
        "-display", "none", "-vga", "std", "-no-reboot", "-kernel", kernel,
        "-initrd", folder_ + "/initrd.gz", "-append", "console=ttyS0 quiet panic=-1",
        "-serial", "unix:" + serial_path + ",server=on,wait=on",
        "-monitor", "unix:" + monitor_path + ",server=on,wait=off"};
    // Index 3 is just after "-accel" and "kvm", so the new pair does not split an option from its
    // value. The host CPU model needs KVM, hence the condition.
    if (kvm) argv.insert(argv.begin() + 3, {"-cpu", "host"});
    const std::string log = folder_ + "/qemu.log";
    qemu_ = ::fork();
    if (qemu_ == 0) {
        // The machine ends with the test, however the test ends.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // QEMU's own messages go to the log, which the parent reads back when a connection fails.
        int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
        }
        int none = ::open("/dev/null", O_RDONLY);
        if (none >= 0) ::dup2(none, STDIN_FILENO);
        execArgv(argv);
    }
    if (qemu_ < 0) return "QEMU could not be started";
    // With wait=on QEMU holds its start until this connection is made, so the serial line comes
    // before the monitor.
    serial_ = connectTo(serial_path, SOCKET_WAIT_MS);
    monitor_ = connectTo(monitor_path, SOCKET_WAIT_MS);
    if (serial_ < 0 || monitor_ < 0) {
        std::string error = readFile(log);
        stop();
        return "QEMU did not start: " + error;
    }
    accelerator_ = kvm ? "KVM" : "emulation";
    // Reading the monitor's first prompt here keeps it from being taken as the end of the first
    // command's reply.
    if (!readUntil(monitor_, monitor_buffer_, MONITOR_PROMPT, SOCKET_WAIT_MS, nullptr) ||
        !readUntil(serial_, serial_buffer_, READY_MARKER, boot_timeout_ms, nullptr)) {
        stop();
        return "the machine did not reach its shell within " +
               std::to_string(boot_timeout_ms / 1000) + " s under " + (kvm ? "KVM" : "emulation");
    }
    return {};
}

// Can be called at any time, also twice: each handle goes back to -1 once it is dealt with.
// waitpid collects the killed process so that no zombie is left.
void ConsoleVm::stop() {
    if (serial_ >= 0) ::close(serial_);
    if (monitor_ >= 0) ::close(monitor_);
    serial_ = monitor_ = -1;
    serial_buffer_.clear();
    monitor_buffer_.clear();
    // Also keeps out -1, with which kill would signal every process it is permitted to.
    if (qemu_ > 0) {
        ::kill(qemu_, SIGKILL);
        ::waitpid(qemu_, nullptr, 0);
    }
    qemu_ = -1;
}

// Puts what came before the marker in text, if given, and removes both from buffer; bytes after
// the marker stay for the next call. On a timeout, an error or a closed connection it returns
// false and leaves what has arrived in buffer.
bool ConsoleVm::readUntil(int fd, std::string& buffer, const std::string& marker, int timeout_ms,
                          std::string* text) {
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        // The buffer is searched before waiting, since an earlier read may already have brought
        // the marker in.
        size_t at = buffer.find(marker);
        if (at != std::string::npos) {
            if (text) *text = buffer.substr(0, at);
            buffer.erase(0, at + marker.size());
            return true;
        }
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, msLeft(deadline)) <= 0) return false;
        char chunk[8192];
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0) return false;
        buffer.append(chunk, static_cast<size_t>(n));
    }
}

std::string ConsoleVm::run(const std::string& command, int* status, int timeout_ms) {
    if (serial_ < 0) return {};
    // The number keeps a late marker of a command that timed out from ending a later one. The
    // space after it keeps "@@done-1 " from matching "@@done-12 ".
    const std::string marker = "@@done-" + std::to_string(++commands_run_) + " ";
    // The marker is split in the command, so that only its output holds
    // it whole.
    writeAll(serial_, command + "\necho \"@@done-" + std::to_string(commands_run_) + " $?@@\"\n");
    std::string text, rest;
    // Two reads: the first yields the command's output, the second the exit status between the
    // marker and the closing "@@".
    if (!readUntil(serial_, serial_buffer_, marker, timeout_ms, &text) ||
        !readUntil(serial_, serial_buffer_, "@@\n", timeout_ms, &rest)) {
        // A status of -1 means no complete answer in time. The text is then empty unless the first
        // marker did arrive.
        if (status) *status = -1;
        return text;
    }
    if (status) *status = std::atoi(rest.c_str());
    return text;
}

std::string ConsoleVm::monitor(const std::string& command) {
    if (monitor_ < 0) return {};
    writeAll(monitor_, command + "\n");
    std::string reply;
    // Waiting for the prompt keeps commands and replies in step, and QEMU has taken the command by
    // the time this returns.
    readUntil(monitor_, monitor_buffer_, MONITOR_PROMPT, DEFAULT_TIMEOUT_MS, &reply);
    return reply;
}

void ConsoleVm::key(const std::string& name) {
    monitor("sendkey " + name + " " + std::to_string(KEY_HOLD_MS));
    // The next key goes in after this one is released.
    pause(KEY_HOLD_MS * 2);
}

void ConsoleVm::type(const std::string& text) {
    // Each key costs at least the 40 ms pause in key, so 25 characters take a second or more.
    for (char c : text) key(keyNameOf(c));
}

void ConsoleVm::mouseMove(int dx, int dy) {
    monitor("mouse_move " + std::to_string(dx) + " " + std::to_string(dy));
}

// The mask is the state of all the buttons, so 0 releases them.
void ConsoleVm::mouseButtons(int mask) { monitor("mouse_button " + std::to_string(mask)); }

ConsoleScreen ConsoleVm::screen() {
    // -An leaves out the offsets, which would be read as bytes, and -v stops od from shortening
    // repeated lines to a "*".
    std::istringstream hex(run("od -An -v -tx1 /dev/vcsa1"));
    std::vector<uint8_t> bytes;
    std::string word;
    while (hex >> word) bytes.push_back(static_cast<uint8_t>(std::strtoul(word.c_str(), nullptr, 16)));
    ConsoleScreen s;
    if (bytes.size() < VCSA_HEADER_BYTES) return s;
    s.rows = bytes[0];
    s.cols = bytes[1];
    s.cursor_col = bytes[2];
    s.cursor_row = bytes[3];
    s.cells.assign(bytes.begin() + VCSA_HEADER_BYTES, bytes.end());
    // A partial read must not pass for a screen: 25 rows of 80 columns need exactly 4000 bytes.
    // Zero rows is what waitFor skips.
    if (s.cells.size() != static_cast<size_t>(s.rows * s.cols * 2)) s.rows = s.cols = 0;
    return s;
}

// Looks at the screen at least once, even with a timeout of 0. The deadline is checked only
// between looks, so a slow screen read can make the wait longer than timeout_ms.
bool ConsoleVm::waitFor(const std::function<bool(const ConsoleScreen&)>& predicate,
                        int timeout_ms) {
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    do {
        ConsoleScreen s = screen();
        if (s.rows > 0 && predicate(s)) return true;
        pause(POLL_PAUSE_MS);
    } while (msLeft(deadline) > 0);
    return false;
}
