#include "platform/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/block_device.h"
#include "platform/eintr.h"
#include "platform/platform.h"

namespace {

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::vector<std::string> splitComponents(const std::string& path) {
    std::vector<std::string> parts;
    std::string piece;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            if (!piece.empty()) parts.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) parts.push_back(piece);
    return parts;
}

enum class Match { Found, Missing, Ambiguous, Unreadable };

// Find the real name of `wanted` in directory `dir`: the exact spelling when
// it exists, otherwise the one name that differs from it only by case.
Match findName(const std::string& dir, const std::string& wanted, std::string* real) {
    struct stat st;
    const std::string exact = dir + "/" + wanted;
    if (retryingEintr([&] { return ::lstat(exact.c_str(), &st); }) == 0) {
        *real = wanted;
        return Match::Found;
    }
    DIR* d = ::opendir(dir.c_str());
    if (!d) return Match::Unreadable;
    int found = 0;
    while (dirent* e = ::readdir(d)) {
        if (sameIgnoringCase(e->d_name, wanted)) {
            *real = e->d_name;
            ++found;
        }
    }
    ::closedir(d);
    if (found == 0) return Match::Missing;
    return found == 1 ? Match::Found : Match::Ambiguous;
}

// A full DOS path that starts with the drive the Linux root is mapped to.
bool onMappedDrive(const std::string& dos_path) {
    return dos_path.size() >= 2 && dos_path[1] == ':' &&
           std::toupper(static_cast<unsigned char>(dos_path[0])) == MAPPED_DRIVE;
}

void say(std::string* why, const std::string& text) {
    if (why) *why = text;
}

// The system's own words for an error number ("Permission denied").
void sayError(std::string* why, int error) { say(why, std::strerror(error)); }

// What a name may be to be opened: a regular file only (the configuration
// file), or a block device as well (the edited file). A file is only ever
// created as a regular one.
enum class Kinds { FILES, FILES_AND_DEVICES };

bool accepted(const struct stat& st, Kinds kinds) {
    return S_ISREG(st.st_mode) || (kinds == Kinds::FILES_AND_DEVICES && isBlockDevice(st));
}

const char* notAcceptedText(Kinds kinds) {
    return kinds == Kinds::FILES ? "Not a regular file" : NOT_FILE_OR_DEVICE;
}

// What a name that may not be opened names, in the system's words.
void sayNotAccepted(std::string* why, const struct stat& st, Kinds kinds) {
    if (S_ISDIR(st.st_mode))
        sayError(why, EISDIR);
    else
        say(why, notAcceptedText(kinds));
}

// How a file is opened: for update, for reading only, or created afresh.
enum class Access { UPDATE, READ, CREATE };

Access accessOf(const char* mode) {
    if (std::strcmp(mode, "w+b") == 0) return Access::CREATE;
    if (std::strcmp(mode, "rb") == 0) return Access::READ;
    return Access::UPDATE;
}

// The errors that say a file may be read but not written: its permissions,
// a read-only file system, a program that is running from it.
bool refusesWriting(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY;
}

// open and fstat, tried again when a signal cuts them short.
int openRetrying(const char* path, int flags) {
    return retryingEintr([&] { return ::open(path, flags, 0666); });
}

int fstatRetrying(int fd, struct stat* st) {
    return retryingEintr([&] { return ::fstat(fd, st); });
}

// A device opened for writing is claimed for this program alone (O_EXCL on
// a block device): nothing can mount it while it is held, and the open
// fails with EBUSY when a mount or another program holds it already.
int openFlags(Access access, bool device) {
    int flags = (access == Access::READ ? O_RDONLY : O_RDWR) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (access == Access::CREATE) flags |= O_CREAT;
    if (device && access == Access::UPDATE) flags |= O_EXCL;
    return flags;
}

// True, with the reason said, when what opened may still not be edited: a
// device or file past the size the editor handles, a kernel interface file
// whose length tells nothing of what reading it gives.
bool refusedAfterOpening(int fd, const struct stat& st, bool device, Kinds kinds,
                         std::string* why) {
    if (device) {
        int64_t bytes = blockDeviceBytes(fd);
        if (bytes < 0) sayError(why, errno);
        if (bytes > MAX_FILE_BYTES) say(why, DEVICE_TOO_LARGE);
        return bytes < 0 || bytes > MAX_FILE_BYTES;
    }
    if (st.st_size > MAX_FILE_BYTES) {
        say(why, "Files larger than 1 PiB cannot be edited");
        return true;
    }
    if (onKernelFileSystem(fd)) {
        say(why, notAcceptedText(kinds));
        return true;
    }
    if (st.st_size != 0) return false;
    switch (probeZeroLength(fd)) {
    case ZeroLength::EMPTY: return false;
    case ZeroLength::NOT_EMPTY: say(why, notAcceptedText(kinds)); return true;
    case ZeroLength::UNREADABLE: sayError(why, errno); return true;
    }
    return true;
}

// Open an already resolved Linux path without ever blocking, accepting only
// what kinds allows, of at most MAX_FILE_BYTES.
FILE* openAccepted(const std::string& path, Access access, Kinds kinds, std::string* why,
                   bool* write_refused) {
    bool create = access == Access::CREATE;
    if (create) kinds = Kinds::FILES;
    // Opening a character device or a pipe can act on it (a writer waiting
    // on a pipe goes on), so anything not accepted is refused unopened. The
    // check after the open catches a name replaced in between.
    struct stat st;
    bool device = false;
    if (retryingEintr([&] { return ::stat(path.c_str(), &st); }) == 0) {
        if (!accepted(st, kinds)) {
            sayNotAccepted(why, st, kinds);
            return nullptr;
        }
        device = isBlockDevice(st);
    } else if (!create) {
        sayError(why, errno);
        return nullptr;
    }
    int fd = openRetrying(path.c_str(), openFlags(access, device));
    if (fd < 0) {
        // A device in use may still be read: it opens for viewing.
        bool in_use = device && errno == EBUSY;
        if (write_refused) *write_refused = access != Access::READ && (in_use || refusesWriting(errno));
        if (in_use)
            say(why, DEVICE_IN_USE);
        else
            sayError(why, errno);
        return nullptr;
    }
    bool examined = fstatRetrying(fd, &st) == 0;
    if (!examined || !accepted(st, kinds) || isBlockDevice(st) != device) {
        if (examined)
            sayNotAccepted(why, st, kinds);
        else
            sayError(why, errno);
        ::close(fd);
        return nullptr;
    }
    if (refusedAfterOpening(fd, st, device, kinds, why)) {
        ::close(fd);
        return nullptr;
    }
    // A write-protected device opens for writing all the same and refuses
    // each write; refused here, it opens for viewing instead.
    if (device && access == Access::UPDATE && blockDeviceWriteProtected(fd)) {
        say(why, DEVICE_WRITE_PROTECTED);
        if (write_refused) *write_refused = true;
        ::close(fd);
        return nullptr;
    }
    if (create && ::ftruncate(fd, 0) != 0) {
        sayError(why, errno);
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    static constexpr const char* FDOPEN_MODE[] = {"r+b", "rb", "w+b"};
    FILE* f = ::fdopen(fd, FDOPEN_MODE[static_cast<int>(access)]);
    if (!f) {
        sayError(why, errno);
        ::close(fd);
    }
    return f;
}

}  // namespace

std::string currentDirFailure(int error) {
    if (error == ENOENT) return "Current directory no longer exists";
    if (error == ERANGE || error == ENAMETOOLONG) return "Current directory's path is too long";
    return std::strerror(error);
}

bool linuxDirToDos(const std::string& root, const std::string& linux_dir, std::string* dos_dir) {
    std::string base = root;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    if (base == "/") base.clear();
    if (linux_dir.compare(0, base.size(), base) != 0) return false;
    std::string rest = linux_dir.substr(base.size());
    if (!rest.empty() && rest[0] != '/') return false;
    if (rest.find('\\') != std::string::npos) return false;
    std::string out;
    for (const std::string& part : splitComponents(rest)) out += "\\" + part;
    *dos_dir = out.empty() ? "\\" : out;
    return true;
}

bool linuxPathToDos(const std::string& root, const std::string& linux_path, std::string* dos_path) {
    std::string dir;
    if (!linuxDirToDos(root, linux_path, &dir)) return false;
    *dos_path = std::string(1, MAPPED_DRIVE) + ":" + dir;
    return true;
}

std::string dosPathToLinux(const std::string& dos_path) {
    if (!onMappedDrive(dos_path)) return "";
    std::string out;
    for (const std::string& part : splitComponents(dos_path.substr(2))) out += "/" + part;
    return out.empty() ? "/" : out;
}

bool physicalDosFolder(const std::string& root, const std::string& linux_path, std::string* dos_dir,
                       std::string* why) {
    char resolved[PATH_MAX];
    char real_root[PATH_MAX];
    if (!::realpath(linux_path.c_str(), resolved) || !::realpath(root.c_str(), real_root)) {
        sayError(why, errno);
        return false;
    }
    if (!linuxPathToDos(real_root, resolved, dos_dir)) {
        // A folder whose name holds "\": the caller knows how to say it.
        if (why) why->clear();
        return false;
    }
    return true;
}

bool makeFolders(const std::string& linux_dir) {
    constexpr mode_t OWNER_ONLY = 0700;
    std::string path;
    for (const std::string& part : splitComponents(linux_dir)) {
        path += "/" + part;
        if (retryingEintr([&] { return ::mkdir(path.c_str(), OWNER_ONLY); }) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st;
    return retryingEintr([&] { return ::stat(linux_dir.c_str(), &st); }) == 0 && S_ISDIR(st.st_mode);
}

std::string userConfigFolder(const char* xdg_config_home, const char* home, const char* name) {
    // Relative values are not used: they would depend on the current folder.
    if (xdg_config_home && xdg_config_home[0] == '/') return std::string(xdg_config_home) + "/" + name;
    if (home && home[0] == '/') return std::string(home) + "/.config/" + name;
    return "";
}

bool resolveDosPath(const std::string& root, const char* dos_path, bool create,
                    std::string* linux_path, std::string* why) {
    std::string path = dos_path;
    if (!onMappedDrive(path)) {
        sayError(why, ENOENT);
        return false;
    }
    std::vector<std::string> parts = splitComponents(path.substr(2));
    if (parts.empty()) {
        sayError(why, EISDIR);
        return false;
    }
    *linux_path = root;
    while (linux_path->size() > 1 && linux_path->back() == '/') linux_path->pop_back();
    for (size_t i = 0; i < parts.size(); ++i) {
        bool last = i + 1 == parts.size();
        std::string real;
        switch (findName(linux_path->empty() ? "/" : *linux_path, parts[i], &real)) {
        case Match::Found:
            break;
        case Match::Missing:
            if (last && create) {
                real = parts[i];
                break;
            }
            sayError(why, ENOENT);
            return false;
        case Match::Ambiguous:
            say(why, "Names differ only by case: " + parts[i]);
            return false;
        case Match::Unreadable:
            sayError(why, errno);
            return false;
        }
        if (*linux_path != "/") *linux_path += "/";
        *linux_path += real;
    }
    return true;
}

namespace {

FILE* openDosName(const std::string& root, const char* dos_path, const char* mode, Kinds kinds,
                  std::string* why, bool* write_refused) {
    if (write_refused) *write_refused = false;
    Access access = accessOf(mode);
    std::string linux_path;
    if (!resolveDosPath(root, dos_path, access == Access::CREATE, &linux_path, why)) return nullptr;
    return openAccepted(linux_path, access, kinds, why, write_refused);
}

}  // namespace

FILE* openDosFile(const std::string& root, const char* dos_path, const char* mode, std::string* why,
                  bool* write_refused) {
    return openDosName(root, dos_path, mode, Kinds::FILES, why, write_refused);
}

FILE* openDosFileOrDevice(const std::string& root, const char* dos_path, const char* mode,
                          std::string* why, bool* write_refused) {
    return openDosName(root, dos_path, mode, Kinds::FILES_AND_DEVICES, why, write_refused);
}

bool nameHoldsOtherFile(const std::string& root, const char* dos_path, int fd) {
    std::string linux_path;
    if (!resolveDosPath(root, dos_path, false, &linux_path, nullptr)) return false;
    struct stat named;
    struct stat open_file;
    if (retryingEintr([&] { return ::stat(linux_path.c_str(), &named); }) != 0 ||
        fstatRetrying(fd, &open_file) != 0)
        return false;
    // A device node made again (by udev) is still the same device.
    if (isBlockDevice(named) && isBlockDevice(open_file)) return named.st_rdev != open_file.st_rdev;
    return named.st_dev != open_file.st_dev || named.st_ino != open_file.st_ino;
}

bool removeDosFile(const std::string& root, const char* dos_path) {
    std::string linux_path;
    return resolveDosPath(root, dos_path, false, &linux_path, nullptr) &&
           retryingEintr([&] { return ::unlink(linux_path.c_str()); }) == 0;
}
