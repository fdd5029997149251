// Clocks, drives and paths, the standard output and the end of the program
// for the real terminal backend. Drive C: is the Linux root folder.
#include <limits.h>
#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/dos_files.h"
#include "platform/file_io.h"
#include "platform/platform.h"
#include "platform/terminal/tty.h"

static_assert(PLAT_PATH_MAX == PATH_MAX - 1 + 2, "a full path is the drive and a Linux path");

namespace {

const std::string LINUX_ROOT = "/";
const char* const FALLBACK_PROGRAM_PATH = "C:\\RAVEL";
const auto PROGRAM_START = std::chrono::steady_clock::now();

std::string linuxProgramPath(const char* argv0) {
    char resolved[PATH_MAX];
    if (argv0 && std::strchr(argv0, '/') && realpath(argv0, resolved)) return resolved;
    ssize_t n = readlink("/proc/self/exe", resolved, sizeof resolved - 1);
    if (n <= 0) return {};
    resolved[n] = '\0';
    return resolved;
}

}  // namespace

uint32_t platHundredths() {
    auto since = std::chrono::steady_clock::now() - PROGRAM_START;
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count() / 10);
}

int64_t platCalendarSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

char platCurrentDrive() { return MAPPED_DRIVE; }

std::string platCurrentDir(char drive) {
    std::string dos = "\\";
    if (drive != MAPPED_DRIVE) return dos;
    char cwd[PATH_MAX];
    // getcwd fails when the directory was removed under the program.
    if (!getcwd(cwd, sizeof cwd)) return {};
    linuxDirToDos(LINUX_ROOT, cwd, &dos);
    return dos;
}

std::string platProgramPath(const char* argv0) {
    std::string dos = FALLBACK_PROGRAM_PATH;
    std::string linux_path = linuxProgramPath(argv0);
    if (!linux_path.empty()) linuxPathToDos(LINUX_ROOT, linux_path, &dos);
    return dos;
}

std::string platUserConfigDir(const char* name) {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : nullptr;
    }
    std::string folder = userConfigFolder(std::getenv("XDG_CONFIG_HOME"), home, name);
    std::string dos;
    if (folder.empty() || !linuxPathToDos(LINUX_ROOT, folder, &dos)) return "";
    makeFolders(folder);
    return dos;
}

std::string platSystemPath(const std::string& dos_path) { return dosPathToLinux(dos_path); }

FILE* platOpenFile(const char* dos_path, const char* mode, std::string* why) {
    return openDosFile(LINUX_ROOT, dos_path, mode, why);
}

PlatFileStatus platFileStatus(FILE* f) { return fileStatus(f); }

int64_t platReadAt(FILE* f, int64_t offset, void* buf, std::size_t n) {
    return fileReadAt(f, offset, buf, n, nullptr);
}

bool platWriteAt(FILE* f, int64_t offset, const void* buf, std::size_t n) {
    return fileWriteAt(f, offset, buf, n, nullptr);
}

void platWriteOut(const char* text) { tty::writeOut(text); }

void platWriteErr(const char* text) {
    std::fputs(text, stderr);
    std::fflush(stderr);
}

void platExit(int status) {
    tty::putBack();
    std::fflush(stdout);
    std::exit(status);
}

void* platAlloc(std::size_t bytes) { return std::calloc(1, bytes ? bytes : 1); }
void platRelease(void* block) { std::free(block); }
