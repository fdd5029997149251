// Block devices (disks, partitions, memory cards, loop devices) edited like
// files, and the files that only look like files: the kernel's own interface
// files on /proc, /sys and their relatives. Shared by both backends.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

// The reason given when a name is neither a regular file nor a block
// device, or is a kernel interface file that only looks like one.
constexpr const char* NOT_FILE_OR_DEVICE = "Not a regular file or block device";
// The reason a device cannot be opened for writing: a mounted file system,
// a swap area, a RAID or device-mapper member or another program holds it.
constexpr const char* DEVICE_IN_USE = "Device is in use";
// The reason a device the kernel marks read-only (a memory card's
// write-protect switch, blockdev --setro) is opened for viewing only.
constexpr const char* DEVICE_WRITE_PROTECTED = "Device is write-protected";
constexpr const char* DEVICE_TOO_LARGE = "Devices larger than 1 PiB cannot be edited";

inline bool isBlockDevice(const struct stat& st) { return S_ISBLK(st.st_mode); }

// The size in bytes of the block device open on fd; -1, with errno set,
// when the device does not tell it.
int64_t blockDeviceBytes(int fd);

// True when the kernel refuses writes to the block device open on fd, though
// it may let it be opened for writing.
bool blockDeviceWriteProtected(int fd);

// True when something other than this program holds the block device open
// on fd (a mount, a swap area, another program's exclusive open): it is
// opened again exclusively for a moment, which only then fails.
bool blockDeviceInUse(int fd);

// True when the regular file open on fd belongs to a file system of the
// kernel's own interface files (proc, sysfs, debugfs and the like): their
// lengths say nothing of their contents, and writing them sets the kernel's
// knobs. Reading such a file is not editing it.
bool onKernelFileSystem(int fd);

// What a regular file that reports a length of 0 holds: nothing, or bytes
// all the same (files made up as they are read do this), or it cannot be
// read at all (errno set). Reads at most one byte.
enum class ZeroLength { EMPTY, NOT_EMPTY, UNREADABLE };
ZeroLength probeZeroLength(int fd);

// The Linux path of the file open on fd as the system knows it now
// ("/dev/sdb1"), made relative to root (a folder standing for "/"); "" when
// the system does not tell it.
std::string openFileLinuxPath(const std::string& root, int fd);
