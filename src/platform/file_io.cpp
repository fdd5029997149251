#include "platform/file_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/block_device.h"
#include "platform/eintr.h"

static_assert(sizeof(off_t) == 8, "file offsets must be 64-bit");

namespace {

bool allowed(FileStepGate gate, FileStep step) { return gate == nullptr || gate(step); }

// A step a test failed on purpose reads as the error a failing disk gives.
constexpr int INJECTED_ERROR = EIO;

void tell(std::string* why, int error) {
    if (why) *why = std::strerror(error);
}

// The file is used through its descriptor only, never through the stdio
// buffer: a write that failed must not linger in a buffer and reach the file
// later, after the user chose to discard the record. Reads and writes name
// their offset themselves (pread, pwrite), so positioning takes no system
// call of its own; it is still a step the gate may fail.
bool mayPosition(int64_t offset, FileStepGate gate, std::string* why) {
    if (!allowed(gate, FileStep::SEEK)) {
        tell(why, INJECTED_ERROR);
        return false;
    }
    if (offset < 0) tell(why, EINVAL);
    return offset >= 0;
}

// fdatasync reports the write errors a file system only finds when the data
// goes out (a full disk behind a network mount, a failing device). Files that
// cannot be synchronised at all are not an error.
bool flushToFile(int fd, FileStepGate gate, std::string* why) {
    if (!allowed(gate, FileStep::FLUSH)) {
        tell(why, INJECTED_ERROR);
        return false;
    }
    const int result = retryingEintr([&] { return ::fdatasync(fd); });
    if (result == 0 || errno == EINVAL || errno == EROFS) return true;
    tell(why, errno);
    return false;
}

}  // namespace

// A device's size is not in its node (st_size is 0): the device tells it.
PlatFileStatus fileStatus(FILE* f) {
    struct stat st;
    if (f == nullptr) return {false, 0, false, std::strerror(EBADF)};
    if (retryingEintr([&] { return ::fstat(fileno(f), &st); }) != 0)
        return {false, 0, false, std::strerror(errno)};
    bool deleted = st.st_nlink == 0;
    if (!isBlockDevice(st)) return {true, static_cast<int64_t>(st.st_size), deleted, {}};
    int64_t bytes = blockDeviceBytes(fileno(f));
    if (bytes < 0) return {false, 0, deleted, std::strerror(errno), true};
    return {true, bytes, deleted, {}, true};
}

bool deviceInUse(FILE* f) {
    struct stat st;
    return f != nullptr && ::fstat(fileno(f), &st) == 0 && isBlockDevice(st) &&
           blockDeviceInUse(fileno(f));
}

int64_t fileReadAt(FILE* f, int64_t offset, void* buf, size_t n, FileStepGate gate,
                   std::string* why) {
    if (!mayPosition(offset, gate, why)) return -1;
    int fd = fileno(f);
    auto* out = static_cast<char*>(buf);
    size_t done = 0;
    while (done < n) {
        const auto at = static_cast<off_t>(offset + static_cast<int64_t>(done));
        const ssize_t got = retryingEintr([&] { return ::pread(fd, out + done, n - done, at); });
        if (got < 0) {
            tell(why, errno);
            return -1;
        }
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    return static_cast<int64_t>(done);
}

bool fileWriteAt(FILE* f, int64_t offset, const void* buf, size_t n, FileStepGate gate,
                 PlatWriteFailure* failure) {
    PlatWriteFailure unused;
    PlatWriteFailure* told = failure ? failure : &unused;
    if (!mayPosition(offset, gate, &told->why)) return false;
    if (!allowed(gate, FileStep::WRITE)) {
        tell(&told->why, INJECTED_ERROR);
        return false;
    }
    int fd = fileno(f);
    const auto* in = static_cast<const char*>(buf);
    size_t done = 0;
    while (done < n) {
        const auto at = static_cast<off_t>(offset + static_cast<int64_t>(done));
        const ssize_t put = retryingEintr([&] { return ::pwrite(fd, in + done, n - done, at); });
        if (put <= 0) {
            // A write that took no bytes and gave no error is a full disk.
            tell(&told->why, put < 0 ? errno : ENOSPC);
            told->partly_written = done > 0;
            return false;
        }
        done += static_cast<size_t>(put);
    }
    // The bytes have gone to the file; a failed flush cannot take them back.
    told->partly_written = true;
    return flushToFile(fd, gate, &told->why);
}
