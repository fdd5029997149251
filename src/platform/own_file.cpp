#include "platform/own_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/dos_files.h"
#include "platform/eintr.h"

namespace {

using Outcome = PlatOwnFileRead::Outcome;

constexpr const char* NOT_OWN_FILE = "Not a regular file of your own";
// The new file's name before it is renamed: hidden, and unique to this run.
constexpr const char* NEW_FILE_PATTERN = ".ravel-new-XXXXXX";
constexpr std::size_t COPY_BLOCK = 4096;

void tell(std::string* why, int error) {
    if (why) *why = std::strerror(error);
}

// The file at path opened for reading when it is the program's own, -1
// otherwise, with what was found in *outcome.
int openOwnFile(const std::string& path, Outcome* outcome, std::string* why) {
    const int fd = retryingEintr([&] {
        return ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    });
    if (fd < 0) {
        // O_NOFOLLOW fails a link at the final name with ELOOP.
        *outcome = errno == ENOENT ? Outcome::MISSING : errno == ELOOP ? Outcome::NOT_USABLE
                                                                       : Outcome::FAILED;
        if (errno == ELOOP)
            *why = NOT_OWN_FILE;
        else
            tell(why, errno);
        return -1;
    }
    struct stat st;
    if (retryingEintr([&] { return ::fstat(fd, &st); }) != 0) {
        *outcome = Outcome::FAILED;
        tell(why, errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1) {
        *outcome = Outcome::NOT_USABLE;
        *why = NOT_OWN_FILE;
        ::close(fd);
        return -1;
    }
    *outcome = Outcome::READ;
    return fd;
}

// Up to max bytes from offset on; false on a read error.
bool readFrom(int fd, off_t offset, std::size_t max, std::string* bytes, std::string* why) {
    std::vector<char> buf(COPY_BLOCK);
    while (bytes->size() < max) {
        std::size_t want = std::min(COPY_BLOCK, max - bytes->size());
        const off_t at = offset + static_cast<off_t>(bytes->size());
        const ssize_t got = retryingEintr([&] { return ::pread(fd, buf.data(), want, at); });
        if (got < 0) {
            tell(why, errno);
            return false;
        }
        if (got == 0) break;
        bytes->append(buf.data(), static_cast<std::size_t>(got));
    }
    return true;
}

bool writeAll(int fd, const char* bytes, std::size_t n, FileStepGate gate, std::string* why) {
    if (gate && !gate(FileStep::WRITE)) {
        tell(why, EIO);
        return false;
    }
    std::size_t done = 0;
    while (done < n) {
        const ssize_t put = retryingEintr([&] { return ::write(fd, bytes + done, n - done); });
        if (put <= 0) {
            tell(why, put < 0 ? errno : ENOSPC);
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// The old file's bytes after its first n, appended to the new file; an old
// file that is missing or not the program's own gives none.
bool copyTail(const std::string& old_path, std::size_t n, int to, FileStepGate gate,
              std::string* why) {
    Outcome found;
    std::string unused;
    int from = openOwnFile(old_path, &found, &unused);
    if (from < 0) return true;
    bool ok = true;
    for (off_t at = static_cast<off_t>(n); ok;) {
        std::string block;
        ok = readFrom(from, at, COPY_BLOCK, &block, why);
        if (!ok || block.empty()) break;
        ok = writeAll(to, block.data(), block.size(), gate, why);
        at += static_cast<off_t>(block.size());
    }
    ::close(from);
    return ok;
}

bool flushAndClose(int fd, FileStepGate gate, std::string* why) {
    bool flushed = true;
    if (gate && !gate(FileStep::FLUSH)) {
        tell(why, EIO);
        flushed = false;
    } else {
        const int result = retryingEintr([&] { return ::fsync(fd); });
        if (result != 0 && errno != EINVAL && errno != EROFS) {
            tell(why, errno);
            flushed = false;
        }
    }
    if (::close(fd) != 0 && flushed) {
        tell(why, errno);
        flushed = false;
    }
    return flushed;
}

std::string folderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

PlatOwnFileRead readOwnFile(const std::string& root, const char* dos_path, std::size_t max_bytes) {
    PlatOwnFileRead read;
    std::string path;
    if (!resolveDosPath(root, dos_path, true, &path, &read.why)) {
        read.outcome = Outcome::MISSING;
        return read;
    }
    int fd = openOwnFile(path, &read.outcome, &read.why);
    if (fd < 0) return read;
    if (!readFrom(fd, 0, max_bytes, &read.bytes, &read.why)) read.outcome = Outcome::FAILED;
    ::close(fd);
    return read;
}

bool replaceOwnFile(const std::string& root, const char* dos_path, const void* bytes,
                    std::size_t n, bool keep_tail, std::string* why, FileStepGate gate) {
    std::string path;
    if (!resolveDosPath(root, dos_path, true, &path, why)) return false;
    std::string new_path = folderOf(path) + "/" + NEW_FILE_PATTERN;
    // Not tried again: a failed call may have filled in the name's pattern.
    const int fd = ::mkostemp(new_path.data(), O_CLOEXEC);
    if (fd < 0) {
        tell(why, errno);
        return false;
    }
    bool ok = writeAll(fd, static_cast<const char*>(bytes), n, gate, why) &&
              (!keep_tail || copyTail(path, n, fd, gate, why));
    if (ok)
        ok = flushAndClose(fd, gate, why);
    else
        ::close(fd);
    // The rename replaces the name itself: a link there is replaced, never
    // followed, and a reader sees the old file or the new one, whole.
    if (ok && retryingEintr([&] { return ::rename(new_path.c_str(), path.c_str()); }) != 0) {
        tell(why, errno);
        ok = false;
    }
    if (!ok) retryingEintr([&] { return ::unlink(new_path.c_str()); });
    return ok;
}

bool isSystemProgramFolder(const std::string& linux_dir) {
    static const char* const SYSTEM_FOLDERS[] = {
        "/bin", "/sbin", "/usr/bin", "/usr/sbin", "/usr/games",
        "/usr/local/bin", "/usr/local/sbin", "/usr/local/games",
    };
    std::string dir = linux_dir;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    for (const char* folder : SYSTEM_FOLDERS)
        if (dir == folder) return true;
    // Packages that keep a tree of their own install it below /opt.
    return dir.rfind("/opt/", 0) == 0;
}
