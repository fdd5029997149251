// The backend's own reading of compiled terminfo entries, against the
// terminfo library's reading of every entry installed here, and on
// entries cut short or made up.
#include "platform/terminal/codec/terminfo_entry.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/terminal/terminfo.h"

namespace {

namespace fs = std::filesystem;

std::string libraryString(const char* name);
int libraryNumber(const char* name);

// The entry as the terminfo library reads it (its header comes last, as
// its macros would rewrite the names above).
std::optional<TerminalCapabilities> libraryReading(const std::string& term);

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const char* const SYSTEM_FOLDERS[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};

std::set<std::string> installedNames() {
    std::set<std::string> names;
    for (const char* folder : SYSTEM_FOLDERS) {
        std::error_code error;
        for (const auto& file : fs::recursive_directory_iterator(folder, error))
            if (file.is_regular_file()) names.insert(file.path().filename().string());
    }
    return names;
}

TEST(TerminfoEntry, EveryInstalledEntryReadsAsTheLibraryReadsIt) {
    const std::set<std::string> names = installedNames();
    ASSERT_GT(names.size(), 20u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::optional<TerminalCapabilities> ours = readTerminfo(name.c_str());
        std::optional<TerminalCapabilities> library = libraryReading(name);
        ASSERT_EQ(ours.has_value(), library.has_value());
        if (!ours) continue;
        EXPECT_EQ(ours->colours, library->colours);
        EXPECT_EQ(ours->cursor_shape, library->cursor_shape);
        EXPECT_EQ(ours->bracketed_paste, library->bracketed_paste);
        EXPECT_EQ(ours->acs_pairs, library->acs_pairs);
        EXPECT_TRUE(*ours == *library);
    }
}

// Both forms of entry: 16-bit numbers (xterm) and 32-bit ones (256
// colours), with the extended names the editor reads.
TEST(TerminfoEntry, ReadsBothFormsAndTheExtendedNames) {
    std::optional<TerminalCapabilities> xterm = readTerminfo("xterm-256color");
    ASSERT_TRUE(xterm);
    EXPECT_EQ(xterm->colours, 256);
    EXPECT_TRUE(xterm->cursor_address && xterm->alternate_screen && xterm->mouse);
    EXPECT_TRUE(xterm->save_cursor);
    std::optional<TerminalCapabilities> tmux = readTerminfo("tmux-256color");
    ASSERT_TRUE(tmux);
    EXPECT_TRUE(tmux->cursor_shape) << "Ss, an extended name";
    std::optional<TerminalCapabilities> vt100 = readTerminfo("vt100");
    ASSERT_TRUE(vt100);
    EXPECT_EQ(vt100->colours, -1);
    EXPECT_FALSE(vt100->alternate_screen);
}

// A name never reaches outside the terminfo folders, and TERMINFO names
// the folder searched first.
TEST(TerminfoEntry, TheNameIsAnEntryNameAndTerminfoIsSearchedFirst) {
    for (const char* name : {"", ".", "..", "../x/xterm", "x/xterm", "/lib/terminfo/x/xterm", ".xterm"})
        EXPECT_FALSE(readTerminfo(name)) << name;
    EXPECT_FALSE(readTerminfo(nullptr));
    EXPECT_FALSE(readTerminfo(std::string(200, 'x').c_str()));

    const fs::path folder = fs::temp_directory_path() / ("ravel-terminfo-" + std::to_string(getpid()));
    fs::create_directories(folder / "r");
    fs::copy_file("/lib/terminfo/v/vt100", folder / "r" / "ravel-test-vt");
    fs::create_directories(folder / "d" / "ravel-test-dir");  // a folder is no entry
    const char* before = getenv("TERMINFO");
    const std::string saved = before ? before : "";
    setenv("TERMINFO", folder.c_str(), 1);
    std::optional<TerminalCapabilities> found = readTerminfo("ravel-test-vt");
    std::optional<TerminalCapabilities> folder_entry = readTerminfo("ravel-test-dir");
    if (before) setenv("TERMINFO", saved.c_str(), 1); else unsetenv("TERMINFO");
    fs::remove_all(folder);
    ASSERT_TRUE(found);
    EXPECT_TRUE(*found == *readTerminfo("vt100"));
    EXPECT_FALSE(folder_entry);
}

// Every cut of a real entry, and headers whose counts or offsets point
// past the end: nothing read out of bounds (the sanitizer run holds the
// reader to that), and a header cut short is no entry.
TEST(TerminfoEntry, EntriesCutShortOrMadeUpAreReadWithinTheirBounds) {
    for (const char* name : {"/lib/terminfo/x/xterm-256color", "/lib/terminfo/t/tmux-256color"}) {
        const std::string bytes = fileBytes(name);
        ASSERT_FALSE(bytes.empty()) << name;
        EXPECT_TRUE(parseTerminfoEntry(bytes));
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            std::optional<TerminalCapabilities> caps = parseTerminfoEntry(std::string_view(bytes).substr(0, cut));
            if (cut < 12) {
                EXPECT_FALSE(caps) << cut;
            }
        }
    }
    auto header = [](int magic, int names, int bools, int numbers, int strings, int table) {
        std::string out;
        for (int v : {magic, names, bools, numbers, strings, table}) {
            out += char(v & 0xFF);
            out += char((v >> 8) & 0xFF);
        }
        return out;
    };
    struct Case {
        const char* what;
        std::string bytes;
        bool well_formed;
    };
    const Case cases[] = {
        {"nothing", "", false},
        {"another magic", header(0x1234, 0, 0, 0, 0, 0), false},
        {"an empty entry", header(0432, 0, 0, 0, 0, 0), true},
        {"a negative count", header(0432, 0, -5 & 0xFFFF, 0, 0, 0), false},
        {"names past the end", header(0432, 400, 0, 0, 0, 0), false},
        {"strings past the end", header(0432, 0, 0, 0, 30, 0), false},
        {"a string offset past its table", header(0432, 0, 0, 0, 11, 2) + std::string(20, '\0') + std::string("\x40\x00", 2) + "ab", true},
        {"a string without its end", header(0432, 0, 0, 0, 11, 2) + std::string(22, '\0') + "ab", true},
    };
    for (const Case& c : cases) {
        std::optional<TerminalCapabilities> caps = parseTerminfoEntry(c.bytes);
        EXPECT_EQ(caps.has_value(), c.well_formed) << c.what;
        if (caps) {
            EXPECT_FALSE(caps->cursor_address) << c.what;
        }
    }
}

}  // namespace

#include <term.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

std::string libraryString(const char* name) {
    char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    return value;
}

int libraryNumber(const char* name) {
    int value = tigetnum(const_cast<char*>(name));
    return value < 0 ? -1 : value;
}

// The library keeps what it allocated for an entry it refuses (a generic
// or hardcopy one): not the editor's leak, so not counted as one.
#if defined(__SANITIZE_ADDRESS__)
struct LibraryAllocations {
    LibraryAllocations() { __lsan_disable(); }
    ~LibraryAllocations() { __lsan_enable(); }
};
#else
struct LibraryAllocations {
    LibraryAllocations() {}  // nothing to hold back without the leak checker
};
#endif

std::optional<TerminalCapabilities> libraryReading(const std::string& term) {
    LibraryAllocations not_ours;
    int error = 0;
    if (setupterm(term.c_str(), -1, &error) != 0) return std::nullopt;  // curses.h calls it OK
    TerminalCapabilities caps = capabilitiesFrom(libraryString, libraryNumber);
    del_curterm(cur_term);
    return caps;
}

}  // namespace
