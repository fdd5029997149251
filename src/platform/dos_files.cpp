#include "platform/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <cerrno>
#include <vector>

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
    if (::lstat((dir + "/" + wanted).c_str(), &st) == 0) {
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

// What a name that is not a regular file names, in the system's words.
void sayNotRegular(std::string* why, const struct stat& st) {
    if (S_ISDIR(st.st_mode))
        sayError(why, EISDIR);
    else
        say(why, "Not a regular file");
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
    int fd;
    do fd = ::open(path, flags, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

int fstatRetrying(int fd, struct stat* st) {
    int result;
    do result = ::fstat(fd, st);
    while (result != 0 && errno == EINTR);
    return result;
}

// Open an already resolved Linux path without ever blocking, accepting only
// a regular file of at most MAX_FILE_BYTES.
FILE* openRegularFile(const std::string& path, Access access, std::string* why,
                      bool* write_refused) {
    bool create = access == Access::CREATE;
    // Opening a device or a pipe can act on it (a writer waiting on a pipe
    // goes on), so anything that is not a regular file is refused unopened.
    // The check after the open catches a name replaced in between.
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            sayNotRegular(why, st);
            return nullptr;
        }
    } else if (!create) {
        sayError(why, errno);
        return nullptr;
    }
    int flags = (access == Access::READ ? O_RDONLY : O_RDWR) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                (create ? O_CREAT : 0);
    int fd = openRetrying(path.c_str(), flags);
    if (fd < 0) {
        if (write_refused) *write_refused = access != Access::READ && refusesWriting(errno);
        sayError(why, errno);
        return nullptr;
    }
    bool examined = fstatRetrying(fd, &st) == 0;
    if (!examined || !S_ISREG(st.st_mode)) {
        if (examined)
            sayNotRegular(why, st);
        else
            sayError(why, errno);
        ::close(fd);
        return nullptr;
    }
    if (st.st_size > MAX_FILE_BYTES) {
        ::close(fd);
        say(why, "Files larger than 1 PiB cannot be edited");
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

bool linuxDirToDos(const std::string& root, const std::string& linux_dir, std::string* dos_dir) {
    std::string base = root;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    if (base == "/") base.clear();
    if (linux_dir.compare(0, base.size(), base) != 0) return false;
    std::string rest = linux_dir.substr(base.size());
    if (!rest.empty() && rest[0] != '/') return false;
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

bool makeFolders(const std::string& linux_dir) {
    constexpr mode_t OWNER_ONLY = 0700;
    std::string path;
    for (const std::string& part : splitComponents(linux_dir)) {
        path += "/" + part;
        if (::mkdir(path.c_str(), OWNER_ONLY) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    return ::stat(linux_dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string userConfigFolder(const char* xdg_config_home, const char* home, const char* name) {
    // Relative values are not used: they would depend on the current folder.
    if (xdg_config_home && xdg_config_home[0] == '/') return std::string(xdg_config_home) + "/" + name;
    if (home && home[0] == '/') return std::string(home) + "/.config/" + name;
    return "";
}

namespace {

// The Linux path below root of a full DOS path on drive C:, each name matched
// without regard to case. With create, the last name may be missing and is
// taken as written. False, with the reason in why, when there is none.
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

}  // namespace

FILE* openDosFile(const std::string& root, const char* dos_path, const char* mode, std::string* why,
                  bool* write_refused) {
    if (write_refused) *write_refused = false;
    Access access = accessOf(mode);
    std::string linux_path;
    if (!resolveDosPath(root, dos_path, access == Access::CREATE, &linux_path, why)) return nullptr;
    return openRegularFile(linux_path, access, why, write_refused);
}

bool removeDosFile(const std::string& root, const char* dos_path) {
    std::string linux_path;
    return resolveDosPath(root, dos_path, false, &linux_path, nullptr) &&
           ::unlink(linux_path.c_str()) == 0;
}
