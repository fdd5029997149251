// Clocks, drives and paths, the standard output and the end of the program
// for the real terminal backend. Drive C: is the Linux root folder.
#include <limits.h>
#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/block_device.h"
#include "platform/dos_files.h"
#include "platform/file_io.h"
#include "platform/own_file.h"
#include "platform/platform.h"
#include "platform/terminal/terminal_clock.h"
#include "platform/terminal/terminal_screen.h"
#include "platform/terminal/tty.h"

// Answers the program's requests for time, paths, files, memory and exit, mostly by passing them
// to shared helpers with the Linux root as drive C:. Paths the system reports are turned into DOS
// names before they are returned, and an empty name tells the caller that this failed. Both coarse
// clocks are cut down from the millisecond ones. Leaving has a fixed order: queue the last frame,
// restore the terminal, then exit. PATH_MAX counts the terminating zero, so a value of 4096 gives
// 4095 + 2 = 4097 here.
static_assert(PLAT_PATH_MAX == PATH_MAX - 1 + 2, "a full path is the drive and a Linux path");

namespace {

const std::string LINUX_ROOT = "/";
// A steady clock, so setting the system's time never moves the elapsed count. It is read during
// static initialization, before main runs.
const auto PROGRAM_START = std::chrono::steady_clock::now();

std::string linuxProgramPath(const char* argv0) {
    char resolved[PATH_MAX];
    // Only a name with a slash is resolved: a bare one came from a PATH search, and realpath would
    // look for it in the current directory instead. The link in /proc answers for that case and
    // for a failed realpath.
    if (argv0 && std::strchr(argv0, '/') && realpath(argv0, resolved)) return resolved;
    ssize_t n = readlink("/proc/self/exe", resolved, sizeof resolved - 1);
    if (n <= 0) return {};
    // readlink writes no terminator; the size passed above leaves room for it.
    resolved[n] = '\0';
    return resolved;
}

}  // namespace

int64_t millisecondsSinceStart() {
    auto since = std::chrono::steady_clock::now() - PROGRAM_START;
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
}

int64_t calendarMilliseconds() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
}

// Rounds down, so 12,345 ms gives 1234. The cast wraps to 0 after 2^32 hundredths, about 497 days
// of running.
uint32_t platHundredths() { return static_cast<uint32_t>(millisecondsSinceStart() / 10); }

// From the same clock as the input wait's, so that a wait for the next
// second ends when this reads it.
int64_t platCalendarSeconds() { return calendarMilliseconds() / 1000; }

char platCurrentDrive() { return MAPPED_DRIVE; }

// An empty result means failure, with the reason in why unless that is null. A drive other than
// the mapped one is no failure: it reports its root.
std::string platCurrentDir(char drive, std::string* why) {
    std::string dos = "\\";
    if (drive != MAPPED_DRIVE) return dos;
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) {
        // ENOENT: the directory was removed under the program; ERANGE or
        // ENAMETOOLONG: its path is longer than the system allows.
        if (why) *why = currentDirFailure(errno);
        return {};
    }
    if (!linuxDirToDos(LINUX_ROOT, cwd, &dos)) {
        if (why) *why = CURRENT_DIR_UNNAMEABLE;
        return {};
    }
    return dos;
}

std::string platProgramPath(const char* argv0) {
    std::string dos;
    std::string linux_path = linuxProgramPath(argv0);
    if (linux_path.empty() || !linuxPathToDos(LINUX_ROOT, linux_path, &dos)) return {};
    return dos;
}

std::string platUserConfigDir(const char* name) {
    const char* home = std::getenv("HOME");
    // A relative HOME counts as missing, and the home folder then comes from the password
    // database; home stays null if the user has no entry there.
    if (!home || home[0] != '/') {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : nullptr;
    }
    std::string folder = userConfigFolder(std::getenv("XDG_CONFIG_HOME"), home, name);
    std::string dos;
    if (folder.empty() || !linuxPathToDos(LINUX_ROOT, folder, &dos)) return "";
    // Folders are made only once the path has a DOS name, so none is created that the program
    // could not then open by name.
    makeFolders(folder);
    return dos;
}

bool platFolderOfName(const std::string& linux_name, std::string* dos_dir, std::string* why) {
    return physicalDosFolder(LINUX_ROOT, linux_name, dos_dir, why);
}

std::string platSystemPath(const std::string& dos_path) { return dosPathToLinux(dos_path); }

FILE* platOpenFile(const char* dos_path, const char* mode, std::string* why, bool* write_refused) {
    return openDosFile(LINUX_ROOT, dos_path, mode, why, write_refused);
}

FILE* platOpenFileOrDevice(const char* dos_path, const char* mode, std::string* why,
                           bool* write_refused) {
    return openDosFileOrDevice(LINUX_ROOT, dos_path, mode, why, write_refused);
}

bool platRemoveFile(const char* dos_path) { return removeDosFile(LINUX_ROOT, dos_path); }

PlatOwnFileRead platReadOwnFile(const char* dos_path, std::size_t max_bytes) {
    return readOwnFile(LINUX_ROOT, dos_path, max_bytes);
}

bool platReplaceOwnFile(const char* dos_path, const void* bytes, std::size_t n, bool keep_tail,
                        std::string* why) {
    return replaceOwnFile(LINUX_ROOT, dos_path, bytes, n, keep_tail, why, nullptr);
}

bool platIsSystemProgramFolder(const std::string& dos_dir) {
    return isSystemProgramFolder(dosPathToLinux(dos_dir));
}

PlatFileStatus platFileStatus(FILE* f) { return fileStatus(f); }

bool platNameHoldsOtherFile(const char* dos_path, FILE* f) {
    // The null test comes first because fileno needs an open stream.
    return f != nullptr && nameHoldsOtherFile(LINUX_ROOT, dos_path, fileno(f));
}

bool platDeviceInUse(FILE* f) { return deviceInUse(f); }

std::string platLinuxName(FILE* f) { return f ? openFileLinuxPath(LINUX_ROOT, fileno(f)) : ""; }

int64_t platReadAt(FILE* f, int64_t offset, void* buf, std::size_t n, std::string* why) {
    return fileReadAt(f, offset, buf, n, nullptr, why);
}

bool platWriteAt(FILE* f, int64_t offset, const void* buf, std::size_t n,
                 PlatWriteFailure* failure) {
    return fileWriteAt(f, offset, buf, n, nullptr, failure);
}

// While the full screen is up the text is held and printed after the terminal is restored;
// otherwise it goes out at once, and only then can a failure be reported in why.
bool platWriteOut(const char* text, std::string* why) { return tty::writeOut(text, why); }

void platWriteErr(const char* text) {
    std::fputs(text, stderr);
    std::fflush(stderr);
}

void platPrepare() { tty::prepare(); }

// bringUp calls prepare itself, and both act only once, so an earlier platPrepare merely brings a
// refusal of the terminal forward.
void platStart() { tty::bringUp(); }

void platExit(int status) {
    // The last frame goes out first (at shutdown, the cleared screen):
    // a terminal without an alternate screen keeps it on display.
    presentScreen();
    // presentScreen only queues the frame; this sends it, leaves the full screen and then prints
    // the held text. After a start, std::exit runs putBack once more, which finds the screen down
    // and nothing held.
    tty::putBack();
    std::fflush(stdout);
    std::exit(status);
}

// Blocks come zeroed. A request for 0 bytes asks for 1, since calloc may return null for an empty
// block and that would look like a failed allocation.
void* platAlloc(std::size_t bytes) { return std::calloc(1, bytes ? bytes : 1); }
void platRelease(void* block) { std::free(block); }
