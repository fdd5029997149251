/*
 * Answers questions about a descriptor the caller already holds open, keeping no state between
 * calls. The in-use test and the path lookup go through the descriptor's entry under
 * /proc/self/fd, so without /proc the first answers false and the second an empty string.
 */
#include "platform/block_device.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <string>

#include "platform/eintr.h"

namespace {

// The file systems whose files are the kernel's interface rather than
// stored data. (configfs has no constant in the system headers.)
constexpr uint32_t CONFIGFS_MAGIC = 0x62656570;
constexpr uint32_t KERNEL_FILE_SYSTEMS[] = {
    PROC_SUPER_MAGIC, SYSFS_MAGIC,     DEBUGFS_MAGIC,        TRACEFS_MAGIC,
    SECURITYFS_MAGIC, SELINUX_MAGIC,   EFIVARFS_MAGIC,       PSTOREFS_MAGIC,
    CGROUP_SUPER_MAGIC, CGROUP2_SUPER_MAGIC, BPF_FS_MAGIC,   CONFIGFS_MAGIC,
};

// The name under /proc that opens the very file open on fd again.
std::string procFdName(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

}  // namespace

int64_t blockDeviceBytes(int fd) {
    uint64_t bytes = 0;
    if (::ioctl(fd, BLKGETSIZE64, &bytes) != 0) return -1;
    // Clamped so that the cast cannot turn a huge size negative and pass for a failure.
    if (bytes > static_cast<uint64_t>(INT64_MAX)) bytes = static_cast<uint64_t>(INT64_MAX);
    return static_cast<int64_t>(bytes);
}

bool blockDeviceWriteProtected(int fd) {
    int read_only = 0;
    return ::ioctl(fd, BLKROGET, &read_only) == 0 && read_only != 0;
}

bool blockDeviceInUse(int fd) {
    // O_EXCL without O_CREAT claims a block device exclusively, so fd must not hold such a claim
    // itself, or the device would be reported as in use.
    int again = ::open(procFdName(fd).c_str(), O_RDONLY | O_EXCL | O_NONBLOCK | O_CLOEXEC);
    if (again >= 0) {
        ::close(again);
        return false;
    }
    // Other failures, such as missing permission, do not count as in use.
    return errno == EBUSY;
}

bool onKernelFileSystem(int fd) {
    struct statfs fs;
    if (::fstatfs(fd, &fs) != 0) return false;
    const auto type = static_cast<uint32_t>(fs.f_type);
    for (uint32_t kernel : KERNEL_FILE_SYSTEMS)
        if (type == kernel) return true;
    return false;
}

ZeroLength probeZeroLength(int fd) {
    char byte;
    // pread leaves the descriptor's file offset where it was.
    const ssize_t got = retryingEintr([&] { return ::pread(fd, &byte, 1, 0); });
    if (got < 0) return ZeroLength::UNREADABLE;
    return got == 0 ? ZeroLength::EMPTY : ZeroLength::NOT_EMPTY;
}

std::string openFileLinuxPath(const std::string& root, int fd) {
    char target[PATH_MAX];
    ssize_t n = ::readlink(procFdName(fd).c_str(), target, sizeof target - 1);
    if (n <= 0) return "";
    std::string path(target, static_cast<size_t>(n));
    std::string base = root;
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (base.empty()) return path;
    // The match must end at a separator: with root /mnt/a, /mnt/a/dev/sdb gives /dev/sdb, but
    // /mnt/ab/x gives an empty string.
    if (path.compare(0, base.size(), base) != 0 || path.size() == base.size() ||
        path[base.size()] != '/')
        return "";
    return path.substr(base.size());
}
