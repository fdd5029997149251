/*
 * Keeps one process-wide stream socket to the mouse server and turns its bytes into input events.
 * The console number found from the terminal's device goes into the connect request, and the
 * socket then serves polling and reading. Bytes are gathered into fixed-size events across reads,
 * so the partial buffer belongs to the current connection and is emptied whenever that opens or
 * closes.
 */
#include "platform/terminal/gpm_client.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/eintr.h"
#include "platform/terminal/codec/gpm_protocol.h"

namespace gpm {
namespace {

// Virtual consoles are character devices of major 4, minors 1 to 63.
constexpr unsigned VIRTUAL_CONSOLE_MAJOR = 4;
constexpr unsigned LAST_VIRTUAL_CONSOLE = 63;
constexpr size_t EVENTS_PER_READ = 32;

int socket_fd = -1;
// A part of an event that came without the rest of it.
uint8_t partial[GPM_EVENT_BYTES];
size_t partial_bytes = 0;

// Short writes continue where they stopped. On the non-blocking socket a full buffer counts as
// failure, so the caller gives up instead of waiting.
bool writeAll(int fd, const uint8_t* bytes, size_t length) {
    while (length > 0) {
        const ssize_t n = retryingEintr([&] { return write(fd, bytes, length); });
        if (n <= 0) return false;
        bytes += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

int virtualConsoleOf(int terminal_fd) {
    struct stat st {};
    if (fstat(terminal_fd, &st) != 0 || !S_ISCHR(st.st_mode)) return 0;
    if (major(st.st_rdev) != VIRTUAL_CONSOLE_MAJOR) return 0;
    const unsigned minor_number = minor(st.st_rdev);
    // Device 4:3 gives 3. Minor 0 stands for whichever console is in front, and minors from 64 are
    // serial ports, so both give 0.
    return minor_number >= 1 && minor_number <= LAST_VIRTUAL_CONSOLE ? static_cast<int>(minor_number) : 0;
}

bool connect(int vc) {
    if (socket_fd >= 0) return true;
    if (vc <= 0) return false;
    int saved_errno = errno;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, GPM_CONTROL_SOCKET, std::strlen(GPM_CONTROL_SOCKET) + 1);
    const auto request = gpmConnectRequest(static_cast<int>(getpid()), vc);
    // A local server accepts at once or not at all: a refused or busy
    // socket means no mouse, never a wait.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        !writeAll(fd, request.data(), request.size())) {
        close(fd);
        errno = saved_errno;
        return false;
    }
    // Stored only once the whole request is sent, so connected() is never true for a half-made
    // connection.
    socket_fd = fd;
    partial_bytes = 0;
    errno = saved_errno;
    return true;
}

void disconnect() {
    if (socket_fd < 0) return;
    // A signal handler may call this, so the interrupted code must find its errno unchanged.
    int saved_errno = errno;
    close(socket_fd);
    socket_fd = -1;
    partial_bytes = 0;
    errno = saved_errno;
}

bool connected() { return socket_fd >= 0; }

int fd() { return socket_fd; }

void read(std::vector<InputEvent>* out) {
    if (socket_fd < 0) return;
    uint8_t bytes[EVENTS_PER_READ * GPM_EVENT_BYTES];
    const ssize_t n = ::read(socket_fd, bytes, sizeof bytes);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {  // the server ended
        disconnect();
        return;
    }
    for (ssize_t i = 0; i < n; ++i) {
        partial[partial_bytes++] = bytes[i];
        if (partial_bytes < GPM_EVENT_BYTES) continue;
        // Emptied before decoding, so an event that yields no input is still consumed and the next
        // byte starts a new one.
        partial_bytes = 0;
        InputEvent event;
        if (gpmEventToInput(partial, &event)) out->push_back(event);
    }
}

}  // namespace gpm
