#include "platform/terminal/terminfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/eintr.h"
#include "platform/terminal/codec/terminfo_entry.h"

namespace {

// Where the system keeps compiled entries, in the order they are searched.
constexpr const char* SYSTEM_FOLDERS[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
// A compiled entry is never larger than this.
constexpr size_t MAX_ENTRY_BYTES = 32768;

std::vector<std::string> searchFolders() {
    std::vector<std::string> folders;
    auto addSystem = [&folders] {
        for (const char* folder : SYSTEM_FOLDERS) folders.emplace_back(folder);
    };
    if (const char* terminfo = std::getenv("TERMINFO"); terminfo && *terminfo) folders.emplace_back(terminfo);
    if (const char* home = std::getenv("HOME"); home && *home) folders.push_back(std::string(home) + "/.terminfo");
    if (const char* dirs = std::getenv("TERMINFO_DIRS"); dirs && *dirs) {
        std::string_view rest = dirs;
        while (true) {
            const size_t colon = rest.find(':');
            const std::string_view part = rest.substr(0, colon);
            if (part.empty())
                addSystem();
            else
                folders.emplace_back(part);
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    addSystem();
    return folders;
}

// The whole of a regular file no larger than an entry can be; nothing for
// anything else. The buffer is the file's size, not the largest entry's:
// at start-up every fresh page costs.
std::optional<std::string> readEntryFile(const std::string& path) {
    const int fd = retryingEintr([&path] { return open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY); });
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<std::string> bytes;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
        static_cast<size_t>(info.st_size) <= MAX_ENTRY_BYTES) {
        // One byte more than the size: a file that grew since is refused.
        std::string buffer(static_cast<size_t>(info.st_size) + 1, '\0');
        size_t got = 0;
        while (got < buffer.size()) {
            const ssize_t n =
                retryingEintr([&] { return read(fd, buffer.data() + got, buffer.size() - got); });
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        if (got <= static_cast<size_t>(info.st_size)) {
            buffer.resize(got);
            bytes = std::move(buffer);
        }
    }
    close(fd);
    return bytes;
}

// An entry lives under the folder named by its first letter, or on file
// systems that fold case, by that letter's code in hexadecimal.
std::vector<std::string> entryPaths(const std::string& folder, const std::string& name) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(name[0]));
    return {folder + "/" + name[0] + "/" + name, folder + "/" + hex + "/" + name};
}

}  // namespace

std::optional<TerminalCapabilities> readTerminfo(const char* term) {
    if (term == nullptr || !isTerminfoName(term)) return std::nullopt;
    const std::string name = term;
    for (const std::string& folder : searchFolders()) {
        for (const std::string& path : entryPaths(folder, name)) {
            std::optional<std::string> bytes = readEntryFile(path);
            if (!bytes) continue;
            // The first entry found decides, as in the library.
            return parseTerminfoEntry(*bytes);
        }
    }
    return std::nullopt;
}
