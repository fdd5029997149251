// Drives the built program on a real Linux console: a small virtual machine
// (QEMU, a Debian kernel, a busybox initial RAM disk made at test time)
// whose tty1 runs a shell with job control, as at a login. Keys and mouse
// moves go in through QEMU's monitor, as from the machine's PS/2 keyboard
// and mouse; the screen comes back exactly, characters and attributes, from
// /dev/vcsa1, read by a shell loop on the serial line, which also runs any
// other command a test needs inside the machine.
//
// The machine has no network card. KVM is used when it boots the machine;
// otherwise the machine is emulated.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The console as /dev/vcsa1 holds it: the cells as character and attribute
// byte pairs (the characters are font positions, which for the PC's own
// font are code page 437 codes), and the cursor.
struct ConsoleScreen {
    int rows = 0, cols = 0;
    int cursor_row = 0, cursor_col = 0;
    std::vector<uint8_t> cells;

    uint8_t ch(int row, int col) const { return cells[(row * cols + col) * 2]; }
    uint8_t attr(int row, int col) const { return cells[(row * cols + col) * 2 + 1]; }
    // A row's characters as bytes.
    std::string row(int r) const;
    // Every row, one line each, bytes outside ASCII shown as '.'.
    std::string dump() const;
};

class ConsoleVm {
public:
    // Generous: the machine may be emulated on a busy host.
    static constexpr int DEFAULT_TIMEOUT_MS = 20000;

    ConsoleVm() = default;
    ~ConsoleVm();
    ConsoleVm(const ConsoleVm&) = delete;
    ConsoleVm& operator=(const ConsoleVm&) = delete;

    // Makes the RAM disk with this program and boots the machine up to its
    // shells. Empty when the machine runs; else why it could not be
    // started, for the message of a skipped test.
    std::string boot(const std::string& program);
    // "KVM" or "emulation".
    const std::string& accelerator() const { return accelerator_; }

    // Runs a shell command line inside the machine (on the serial line,
    // not on the console) and returns what it wrote; *status gets its exit
    // status when asked for.
    std::string run(const std::string& command, int* status = nullptr,
                    int timeout_ms = DEFAULT_TIMEOUT_MS);

    // A key by QEMU's name: "a", "shift-a", "alt-x", "ctrl-end", "esc",
    // "ret", "f1". The call returns once the monitor took it.
    void key(const std::string& name);
    // ASCII text typed on the machine's US keyboard.
    void type(const std::string& text);
    // The PS/2 mouse: a relative move, and the buttons now held (bit 0 the
    // left one).
    void mouseMove(int dx, int dy);
    void mouseButtons(int mask);

    ConsoleScreen screen();
    // Polls the console until the predicate holds; false on timeout.
    bool waitFor(const std::function<bool(const ConsoleScreen&)>& predicate,
                 int timeout_ms = DEFAULT_TIMEOUT_MS);

private:
    std::string start(const std::string& kernel, bool kvm, int boot_timeout_ms);
    void stop();
    std::string monitor(const std::string& command);
    // Reads from fd into buffer until it holds marker; what came before
    // the marker is taken out of buffer and returned in *text.
    bool readUntil(int fd, std::string& buffer, const std::string& marker, int timeout_ms,
                   std::string* text);

    std::string folder_;
    std::string accelerator_;
    pid_t qemu_ = -1;
    int serial_ = -1;
    int monitor_ = -1;
    std::string serial_buffer_;
    std::string monitor_buffer_;
    int commands_run_ = 0;
};
