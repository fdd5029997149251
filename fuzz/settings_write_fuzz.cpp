// The writing of ravel.cfg on whatever stands at its name (a file, a
// symbolic link, a second name of another file, nothing) and with a write
// or flush that fails: a file reached through a link never changes, a
// failed write leaves the old file whole and nothing else in its folder,
// and a successful one leaves a regular file of the user's own holding the
// record and, when the old file was that too, what followed it.
//
// The first byte of an input chooses what stands at the name (bits 0-1) and
// which step fails (bits 2-3); the rest is the old file's content.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "harness/scenario.h"
#include "model/config_file.h"
#include "model/editor_state.h"
#include "platform/scripted/scripted.h"

namespace fs = std::filesystem;

namespace {

enum class AtTheName { FILE, SYMLINK, HARD_LINK, NOTHING };
enum class Failing { NONE, SAVE_WRITE, SAVE_FLUSH, LOAD_WRITE };

// The program is C:\RAVEL, so its configuration is C:\ravel.cfg.
const std::string& driveRoot() { return fuzzFolder("ravel-fuzz-settings"); }
std::string configPath() { return driveRoot() + "/ravel.cfg"; }
std::string targetPath() { return driveRoot() + "/target"; }

std::string bytesOf(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> namesInRoot() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(driveRoot()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void clearRoot() {
    for (const auto& entry : fs::directory_iterator(driveRoot())) fs::remove_all(entry.path());
}

void makeTheName(AtTheName at, const std::string& content) {
    switch (at) {
    case AtTheName::FILE: writeBytes(configPath(), content); break;
    case AtTheName::SYMLINK:
        writeBytes(targetPath(), content);
        FUZZ_CHECK(::symlink(targetPath().c_str(), configPath().c_str()) == 0);
        break;
    case AtTheName::HARD_LINK:
        writeBytes(targetPath(), content);
        FUZZ_CHECK(::link(targetPath().c_str(), configPath().c_str()) == 0);
        break;
    case AtTheName::NOTHING: break;
    }
}

bool isOwnRegularFile(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
           st.st_uid == ::geteuid();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t MAX_FILE = 2 * CONFIG_SIZE;
    if (size == 0 || size - 1 > MAX_FILE) return -1;
    const auto at = static_cast<AtTheName>(data[0] & 3);
    const auto failing = static_cast<Failing>((data[0] >> 2) & 3);
    const std::string content(reinterpret_cast<const char*>(data + 1), size - 1);
    script::reset(driveRoot());
    resetProgramGlobals();
    clearRoot();
    makeTheName(at, content);
    const std::vector<std::string> names_before = namesInRoot();

    try {
        if (failing == Failing::LOAD_WRITE) script::failFileStepAt(FileStep::WRITE, 1);
        const bool loaded = loadConfig("ravel");
        // Only a new file is written at start-up; there is no other place
        // to go to (no home folder), so its failure is the end.
        const bool creates = at != AtTheName::FILE;
        FUZZ_CHECK(loaded == !(creates && failing == Failing::LOAD_WRITE));
        if (!loaded) {
            FUZZ_CHECK(namesInRoot() == names_before);
            if (at == AtTheName::SYMLINK || at == AtTheName::HARD_LINK)
                FUZZ_CHECK(bytesOf(targetPath()) == content);
            return 0;
        }
        const std::string before_save = bytesOf(configPath());
        if (failing == Failing::SAVE_WRITE) script::failFileStepAt(FileStep::WRITE, 1);
        if (failing == Failing::SAVE_FLUSH) script::failFileStepAt(FileStep::FLUSH, 1);
        const bool saved = saveConfig();
        // A file read as it was takes no write at start-up: the failure
        // meant for it falls on the save.
        const bool save_fails = failing == Failing::SAVE_WRITE || failing == Failing::SAVE_FLUSH ||
                                (failing == Failing::LOAD_WRITE && !creates);
        FUZZ_CHECK(saved == !save_fails);
        if (at == AtTheName::SYMLINK || at == AtTheName::HARD_LINK)
            FUZZ_CHECK(bytesOf(targetPath()) == content);
        FUZZ_CHECK(isOwnRegularFile(configPath()));
        const std::string after = bytesOf(configPath());
        if (!saved) {
            FUZZ_CHECK(after == before_save);
        } else {
            FUZZ_CHECK(after.size() >= static_cast<size_t>(CONFIG_SIZE));
            FUZZ_CHECK(std::memcmp(after.data() + offsetof(ConfigRecord, colours), stored_colours.role,
                                   COLOUR_ROLES) == 0);
            // What followed the record in a file of the user's own stays.
            const std::string tail =
                at == AtTheName::FILE && content.size() > static_cast<size_t>(CONFIG_SIZE)
                    ? content.substr(CONFIG_SIZE)
                    : std::string();
            FUZZ_CHECK(after.substr(CONFIG_SIZE) == tail);
        }
        // Nothing but the file itself (and a link's target) is left.
        std::vector<std::string> expected = {"ravel.cfg"};
        if (at == AtTheName::SYMLINK || at == AtTheName::HARD_LINK) expected.push_back("target");
        FUZZ_CHECK(namesInRoot() == expected);
    } catch (const script::RunEnded&) {
        FUZZ_CHECK(!"loading or saving ravel.cfg ended the program");
    }
    return 0;
}
