/*
 * Runs the editor's configuration code inside scripted scenarios and checks what it leaves behind:
 * the settings in memory, the bytes on disk, the exit status and the printed message. A test lays
 * out files, program path, environment and keys, starts a body with run or the whole program with
 * runProgram, and then reads the result. configBytes builds input files and expected ones alike,
 * and probeSettings turns the global settings into one line of text to compare. Each body that
 * calls saveConfig calls loadConfig first, because that fills in the settings the save writes.
 * Later groups cover failing writes and the choice between the program's folder and the user's.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "commands/navigation.h"
#include "harness/scenario.h"
#include "model/config_file.h"
#include "platform/key_codes.h"
#include "platform/scripted/scripted.h"
#include "program/program.h"
#include "scenario/navigation_fixture.h"

namespace {

// One byte per colour role, in role order. None is zero, which matters because a std::string built
// from a plain literal stops at the first zero byte.
const std::string DEFAULT_COLOUR_BYTES = "\x07\x0F\x70\x07\x70\x70\x07";

// A configuration file's 115 bytes from its fields.
std::string configBytes(const std::string& colours, const std::string& seek,
                        const std::string& reserved, uint16_t opts) {
    // The fields lie in file order: colours, Seek text, reserved bytes, options. Each resize pads
    // a short argument with zeros and cuts a long one, so the options land at the same offset
    // whatever is passed.
    std::string bytes = colours;
    bytes.resize(7, '\0');
    std::string seek_field = seek;
    seek_field.resize(SEEK_TEXT_SIZE, '\0');
    std::string reserved_field = reserved;
    reserved_field.resize(CONFIG_RESERVED, '\0');
    bytes += seek_field + reserved_field;
    // Low byte first, whatever the byte order of the host: 0x0019 becomes 19 00.
    bytes += static_cast<char>(opts & 0xFF);
    bytes += static_cast<char>(opts >> 8);
    return bytes;
}

// Must stay below DEFAULT_COLOUR_BYTES: globals of one source file are initialised from top to
// bottom, and this one reads the other.
const std::string DEFAULT_CONFIG = configBytes(DEFAULT_COLOUR_BYTES, "", "", 0x0019);

// Inside a scenario body: what the configuration set, as
// "stored=... active=... options=... seek=... path=...".
void probeSettings() {
    // Two digits per role with no separator, so the default colours read 070F7007707007. The
    // buffer has room for the two digits and the terminator.
    auto hex = [](const ColourSet& set) {
        std::string s;
        char two[3];
        for (Attr a : set.role) {
            std::snprintf(two, sizeof two, "%02X", a);
            s += two;
        }
        return s;
    };
    // Four digits and the terminator. All 16 bits are printed, so option bits without a name show
    // up in the comparison too.
    char opts[5];
    std::snprintf(opts, sizeof opts, "%04X", options);
    probe("stored=" + hex(stored_colours) + " active=" + hex(colours) + " options=" + opts +
          " seek=" + seek_text + " path=" + config_path);
}

// The program is called EDIT.EXE here, yet the file is still ravel.cfg: the program path supplies
// the folder, not the file's name. The body makes no saveConfig call, so the file on disk comes
// from loadConfig alone.
TEST(Config, MissingFileIsCreatedWithDefaultsBesideTheProgram) {
    Scenario s;
    s.makeDir("TOOLS");
    s.programPath("C:\\TOOLS\\EDIT.EXE");
    RunResult r = s.run([] {
        loadConfig("edit");
        probeSettings();
    });
    ASSERT_EQ(r.end, RunResult::End::RETURNED);
    // The probed path is in DOS form and upper case, while the file made on the host has a
    // lower-case name.
    EXPECT_EQ(r.probe, "stored=070F7007707007 active=070F7007707007 options=0019 seek= "
                       "path=C:\\TOOLS\\RAVEL.CFG");
    EXPECT_EQ(s.readFile("TOOLS/ravel.cfg"), DEFAULT_CONFIG);
    EXPECT_FALSE(s.exists("ravel.cfg")) << "not in the current directory";
}

TEST(Config, TheFileIsFoundWhateverTheCaseOfItsNameAndDirectory) {
    Scenario s;
    s.programPath("C:\\Tools\\ravel");
    // Seven different colours, none of them at its default, so a swapped or skipped role would
    // change the probed line.
    std::string stored = configBytes("\x1E\x1F\x2E\x2F\x3E\x3F\x4E", "HELLO", "", 0x0041);
    s.writeFile("TOOLS/RAVEL.CFG", stored);
    RunResult r = s.run([] {
        loadConfig("ravel");
        probeSettings();
        saveConfig();
    });
    EXPECT_EQ(r.probe, "stored=1E1F2E2F3E3F4E active=1E1F2E2F3E3F4E options=0041 seek=HELLO "
                       "path=C:\\TOOLS\\RAVEL.CFG");
    EXPECT_EQ(s.readFile("TOOLS/RAVEL.CFG"), stored);
    // The settings are saved unchanged, so the comparison above would also pass if the save had
    // gone to a second, lower-case file. This check rules that out.
    EXPECT_FALSE(s.exists("TOOLS/ravel.cfg"));
}

// Covers the round trip of settings changed while running: the first scenario changes and saves
// them, the second loads the resulting file.
TEST(Config, ChangedSettingsAreWrittenAndReadBackAtTheNextStart) {
    Scenario s;
    s.writeFile("DATA.BIN", numberedRecords(20 * RECORD_SIZE));
    // Answers the prompt that jumpToRecord opens in the body. The typed 12 is also what ends up in
    // the file's Seek text.
    s.type("12").key(KEY_ENTER);
    RunResult first = s.run([] {
        loadConfig("ravel");
        openForTest("DATA.BIN");
        // Starting from the default 0x0019, this clears bit 0x10 and sets 0x02 and 0x20, which
        // gives the 0x002B expected in the file.
        options = static_cast<OptionFlags>((options & ~OPT_EDIT_BLOCK) | OPT_HEX | OPT_AUTOSAVE);
        // The changes go to stored_colours and are not activated, yet they reach the file, so the
        // save takes its colours from there. The two roles are the first and last of the seven
        // bytes: 1E and 4F in the expected record.
        stored_colours.role[TEXT_NORMAL] = 0x1E;
        stored_colours.role[BOX_ENTRY] = 0x4F;
        jumpToRecord();
        probeRecordState();
        saveConfig();
    });
    ASSERT_EQ(first.end, RunResult::End::RETURNED);
    EXPECT_EQ(first.probe, "record=12 changed=0 byte0=12");
    EXPECT_EQ(s.readFile("ravel.cfg"),
              configBytes("\x1E\x0F\x70\x07\x70\x70\x4F", "12", "", 0x002B));

    // A fresh scenario that gets nothing but the file's bytes, so the values probed below can only
    // have come through the file.
    Scenario next;
    next.writeFile("ravel.cfg", s.readFile("ravel.cfg"));
    RunResult second = next.run([] {
        loadConfig("ravel");
        probeSettings();
    });
    EXPECT_EQ(second.probe, "stored=1E0F700770704F active=1E0F700770704F options=002B seek=12 "
                            "path=C:\\RAVEL.CFG");
}

TEST(Config, ReservedBytesAndHighOptionBitsAreKeptAndTheTextEndsAtItsTerminator) {
    Scenario s;
    // Fills the reserved field with A0 to AF over and over. As no byte is zero, a save that
    // cleared or shifted the field would be caught.
    std::string reserved;
    for (int i = 0; i < CONFIG_RESERVED; ++i) reserved += static_cast<char>(0xA0 + i % 16);
    // The explicit length 11 counts the two letters, the zero byte and the eight letters after it;
    // without it the string would end at AB. After the save those eight letters are zeros, while
    // the reserved bytes and the high options byte C1 are unchanged.
    s.writeFile("ravel.cfg",
                configBytes(DEFAULT_COLOUR_BYTES, std::string("AB\0leftover", 11), reserved, 0xC119));
    RunResult r = s.run([] {
        loadConfig("ravel");
        probeSettings();
        saveConfig();
    });
    EXPECT_EQ(r.probe, "stored=070F7007707007 active=070F7007707007 options=C119 seek=AB "
                       "path=C:\\RAVEL.CFG");
    EXPECT_EQ(s.readFile("ravel.cfg"), configBytes(DEFAULT_COLOUR_BYTES, "AB", reserved, 0xC119));
}

// What a hand-made file holds after the text's terminator never comes back
// into the Seek field, not even by Del at the end of the offered text.
TEST(Config, BytesAfterTheSeekTextStayOutOfTheField) {
    constexpr int FIELD_ROW = 15, FIELD_COL = 24;
    Scenario s;
    s.writeFile("ravel.cfg",
                configBytes(DEFAULT_COLOUR_BYTES, std::string("ab\0ZZZ", 6), "", 0x0019));
    s.writeFile("data.bin", std::string(RECORD_SIZE, '.'));
    // Alt-S offers the stored text, End moves behind the b, and Del there would pull in whatever
    // byte follows. Esc leaves the field and Alt-Q ends the program.
    s.key(KEY_ALT_S).key(KEY_END).key(KEY_DEL).snap("field").key(KEY_ESC).key(KEY_ALT_Q);
    RunResult r = s.runProgram({"data.bin"});
    // The four cells after ab hold zero bytes; a Z among them would mean the rest of the file's
    // field had been loaded.
    EXPECT_EQ(r.snap("field").text(FIELD_ROW, FIELD_COL, 6), std::string("ab\0\0\0\0", 6));
}

// content is a std::string so that it can carry a length of its own; settings is the complete line
// that probeSettings must give.
struct ShortCase {
    const char* what;
    std::string content;
    const char* settings;
};

// Parts that a file is too short to reach keep the values they had before the read. The nine-byte
// file holds seven colours and AB, so the options stay 0x0019. Its literal is split before AB
// because A and B are hex digits and would otherwise be read as part of the \x17 escape. In the
// last case only the low options byte is read, 61, and the high byte stays 00.
const ShortCase SHORT_FILES[] = {
    {"empty: black on black", "",
     "stored=00000000000000 active=00000000000000 options=0019 seek= path=C:\\RAVEL.CFG"},
    {"colours and part of the text", std::string("\x17\x1F\x71\x17\x71\x71\x17" "AB", 9),
     "stored=171F7117717117 active=171F7117717117 options=0019 seek=AB path=C:\\RAVEL.CFG"},
    {"all but the high options byte",
     configBytes(DEFAULT_COLOUR_BYTES, "Q", "", 0x0061).substr(0, CONFIG_SIZE - 1),
     "stored=070F7007707007 active=070F7007707007 options=0061 seek=Q path=C:\\RAVEL.CFG"},
};

TEST(Config, AShortFileReplacesOnlyTheLeadingPartOfTheRecord) {
    for (const ShortCase& c : SHORT_FILES) {
        SCOPED_TRACE(c.what);
        Scenario s;
        s.writeFile("ravel.cfg", c.content);
        RunResult r = s.run([] {
            loadConfig("ravel");
            probeSettings();
            saveConfig();
        });
        EXPECT_EQ(r.probe, c.settings);
        // However short the file was, a save brings it up to the full record.
        EXPECT_EQ(s.readFile("ravel.cfg").size(), static_cast<size_t>(CONFIG_SIZE));
    }
}

TEST(Config, ALongFileIsReadFromItsStartAndKeepsItsTail) {
    Scenario s;
    std::string record = configBytes("\x1E\x0F\x70\x07\x70\x70\x07", "XYZ", "", 0x0045);
    // Bytes past the record, which make the file 200 bytes long. The save must replace the first
    // 115 and leave these 85 as they are.
    std::string tail(85, '\x5A');
    s.writeFile("ravel.cfg", record + tail);
    RunResult r = s.run([] {
        loadConfig("ravel");
        probeSettings();
        options = OPT_CONFIRM | OPT_ASCII;
        saveConfig();
    });
    EXPECT_EQ(r.probe, "stored=1E0F7007707007 active=1E0F7007707007 options=0045 seek=XYZ "
                       "path=C:\\RAVEL.CFG");
    EXPECT_EQ(s.readFile("ravel.cfg"),
              configBytes("\x1E\x0F\x70\x07\x70\x70\x07", "XYZ", "", 0x0041) + tail);
}

// Without a terminator in the file the loaded text still needs one, and it takes the last place of
// the field: 33 bytes read, 32 characters kept.
TEST(Config, ThirtyThreeCharactersWithoutATerminatorAreCutToThirtyTwo) {
    Scenario s;
    std::string text(SEEK_TEXT_SIZE, 'W');
    s.writeFile("ravel.cfg", configBytes(DEFAULT_COLOUR_BYTES, text, "", 0x0019));
    RunResult r = s.run([] {
        loadConfig("ravel");
        probe(seek_text);
    });
    EXPECT_EQ(r.probe, std::string(SEEK_TEXT_SIZE - 1, 'W'));
}

// Here the save has no old file to update and makes a new one. The Seek text and options in it are
// the current ones, but the colours are the defaults and not the 1E values loaded earlier.
TEST(Config, AFileDeletedDuringTheRunIsCreatedAgainWithDefaultColours) {
    Scenario s;
    s.writeFile("ravel.cfg", configBytes("\x1E\x1E\x1E\x1E\x1E\x1E\x1E", "OLD", "", 0x0019));
    std::string cfg = s.path("ravel.cfg");
    RunResult r = s.run([cfg] {
        loadConfig("ravel");
        options = OPT_QUIET | OPT_ASCII;
        std::snprintf(seek_text, SEEK_TEXT_SIZE, "abc");
        ::unlink(cfg.c_str());
        saveConfig();
    });
    ASSERT_EQ(r.end, RunResult::End::RETURNED);
    EXPECT_EQ(s.readFile("ravel.cfg"), configBytes(DEFAULT_COLOUR_BYTES, "abc", "", 0x0044));
}

// Loads and saves through the real program with no setting changed, so the record and the four
// bytes behind it must come out exactly as they went in.
TEST(Config, AWholeRunRewritesTheFile) {
    Scenario s;
    s.writeFile("DATA.BIN", numberedRecords(RECORD_SIZE));
    s.writeFile("ravel.cfg", configBytes(DEFAULT_COLOUR_BYTES, "KEEP", "", 0x0029) + "tail");
    s.key(KEY_ALT_Q);
    RunResult r = s.runProgram({"data.bin"});
    EXPECT_EQ(r.end, RunResult::End::EXITED);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.readFile("ravel.cfg"), configBytes(DEFAULT_COLOUR_BYTES, "KEEP", "", 0x0029) + "tail");
}

// ---- The file cannot be created ----

struct FatalCase {
    // what labels the case in a failure report, program is the DOS path the program is started as,
    // and message is the exact output expected.
    const char* what;
    const char* program;
    const char* message;
};

// The message gives the path with forward slashes and keeps the folder's case. Control bytes
// appear as visible text, so the byte 1B is printed as the four characters \x1B.
TEST(Config, AtStartUpAFileThatCannotBeCreatedEndsTheProgram) {
    const FatalCase cases[] = {
        {"missing directory", "C:\\NOWHERE\\RAVEL", "\nUnable to create /NOWHERE/ravel.cfg\n"},
        {"a file in the way of the directory", "C:\\PLAIN\\RAVEL",
         "\nUnable to create /PLAIN/ravel.cfg\n"},
        // Nothing in a folder's name may drive the terminal that shows it.
        {"control bytes in the name", "C:\\NO\x1B]0;X\x07WHERE\\RAVEL",
         "\nUnable to create /NO\\x1B]0;X\\x07WHERE/ravel.cfg\n"},
    };
    for (const FatalCase& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s;
        s.writeFile("PLAIN", "not a directory");
        s.writeFile("DATA.BIN", numberedRecords(RECORD_SIZE));
        // Should the program start after all, the queued Alt-Q would end it with status 0, which
        // the check for status 1 tells apart from the expected failure.
        s.programPath(c.program).key(KEY_ALT_Q);
        RunResult r = s.runProgram({"data.bin"});
        EXPECT_EQ(r.end, RunResult::End::EXITED);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, c.message);
        EXPECT_EQ(r.screen.dump(), Screen().dump()) << "the screen is not touched";
    }
}

TEST(Config, ADirectoryThatCannotBeWrittenEndsTheProgram) {
    Scenario s;
    if (::geteuid() == 0) {
        // Permissions do not bind the superuser; no one can create files in
        // a process's /proc folder.
        ASSERT_EQ(::symlink("/proc/self", s.path("LOCKED").c_str()), 0);
    } else {
        // Read and search permission stay, write permission goes: the folder can be looked into
        // but takes no new file.
        s.makeDir("LOCKED");
        ::chmod(s.path("LOCKED").c_str(), 0555);
    }
    s.programPath("C:\\LOCKED\\RAVEL").key(KEY_ALT_Q);
    RunResult r = s.runProgram({});
    // Gives the folder its write permission back, since nothing inside a folder can be deleted
    // without it. Root skips this because LOCKED is then a link, and chmod would follow it to
    // /proc/self.
    if (::geteuid() != 0) ::chmod(s.path("LOCKED").c_str(), 0755);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\nUnable to create /LOCKED/ravel.cfg\n");
    EXPECT_FALSE(s.exists("LOCKED/ravel.cfg"));
}

// A full file system: the new file is created, but its record cannot be
// written. The start-up says so as a failed rewrite does, and takes the empty
// file away again: left behind, it would give black on black colours at the
// next start.
TEST(Config, AtStartUpAFullFileSystemEndsTheProgram) {
    Scenario s;
    s.writeFile("DATA.BIN", numberedRecords(RECORD_SIZE));
    s.key(KEY_ALT_Q);
    RunResult r = s.run([] {
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
        // A limit of zero bytes still lets an empty file be created, and the first byte written to
        // it fails. By default the signal ignored above would kill the process at that point.
        rlimit no_room{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &no_room);
        // argv needs writable characters and a closing null pointer, hence the named strings.
        // ravelMain is called directly so that it runs under the limit just set.
        std::string program = "ravel", file = "data.bin";
        char* argv[] = {program.data(), file.data(), nullptr};
        ravelMain(2, argv);
    });
    EXPECT_EQ(r.end, RunResult::End::EXITED);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\nUnable to create /ravel.cfg\n");
    EXPECT_EQ(r.screen.dump(), Screen().dump()) << "the screen is not touched";
    EXPECT_FALSE(s.exists("ravel.cfg"));
}

// The file deleted while the editor runs, and no room to make it again.
TEST(Config, AtShutdownAFullFileSystemLeavesNoEmptyFile) {
    Scenario s;
    s.writeFile("DATA.BIN", numberedRecords(RECORD_SIZE));
    const std::string config = s.path("ravel.cfg");
    RunResult r = s.run([config] {
        // The load must come before the limit, as it has to create the file first. The file is
        // then removed, so the save has to make a new one and fails at its first write.
        loadConfig("ravel");
        std::filesystem::remove(config);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit no_room{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &no_room);
        if (!saveConfig()) failToCreateConfig();
    });
    EXPECT_EQ(r.end, RunResult::End::EXITED);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\nUnable to create /ravel.cfg\n");
    EXPECT_FALSE(s.exists("ravel.cfg"));
}

TEST(Config, AtShutdownAFileThatCannotBeWrittenEndsWithStatusOne) {
    Scenario s;
    s.makeDir("TOOLS");
    s.writeFile("DATA.BIN", numberedRecords(RECORD_SIZE));
    std::string tools = s.path("TOOLS");
    s.programPath("C:\\TOOLS\\RAVEL");
    RunResult r = s.run([tools] {
        loadConfig("ravel");
        openForTest("DATA.BIN");
        // The program's directory goes away while the editor runs.
        std::filesystem::remove_all(tools);
        // failToCreateConfig prints the message and ends the process with status 1, so the probe
        // after it is not reached and r.probe stays empty.
        if (!saveConfig()) failToCreateConfig();
        probe("returned");
    });
    EXPECT_EQ(r.end, RunResult::End::EXITED);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\nUnable to create /TOOLS/ravel.cfg\n");
    EXPECT_EQ(r.probe, "");
}

// ---- Writing the file safely ----

// What a folder holds, names only: a write must leave no file of its own
// behind.
std::vector<std::string> namesIn(const std::string& folder) {
    // Sorted because a directory iterator gives its entries in no fixed order, and callers compare
    // the whole list.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Whatever stands at the name that is not a regular file of the user's own
// is neither read nor written through: the settings start from the defaults
// and the file that is written replaces the name itself.
TEST(ConfigSafety, WhatIsNotTheUsersOwnFileIsNeitherReadNorWrittenThrough) {
    // The colours, Seek text and options all differ from the defaults, so reading through to this
    // file would show in the probed line.
    const std::string target_bytes = configBytes("\x11\x11\x11\x11\x11\x11\x11", "SECRET", "", 0x0042);
    // make puts the obstacle at ravel.cfg and runs after target is written, since three of the
    // four cases need that file. An ASSERT inside it leaves only the lambda, not the test.
    struct Case {
        const char* what;
        std::function<void(Scenario&)> make;
    };
    const Case cases[] = {
        {"a symbolic link",
         [](Scenario& s) { ASSERT_EQ(::symlink(s.path("target").c_str(), s.path("ravel.cfg").c_str()), 0); }},
        {"a second name of another file",
         [](Scenario& s) { ASSERT_EQ(::link(s.path("target").c_str(), s.path("ravel.cfg").c_str()), 0); }},
        {"a named pipe", [](Scenario& s) { ASSERT_EQ(::mkfifo(s.path("ravel.cfg").c_str(), 0600), 0); }},
        {"another user's file",
         [](Scenario& s) {
             s.writeFile("ravel.cfg", s.readFile("target"));
             if (::geteuid() == 0) {
                 ASSERT_EQ(::chown(s.path("ravel.cfg").c_str(), 65534, 65534), 0);
             }
         }},
    };
    for (const Case& c : cases) {
        // Only root can give a file to another user. Run by anyone else, this case would leave an
        // ordinary file of the user's own, which is rightly read.
        if (std::string(c.what) == "another user's file" && ::geteuid() != 0) continue;  // needs chown
        SCOPED_TRACE(c.what);
        Scenario s;
        s.writeFile("target", target_bytes);
        c.make(s);
        RunResult r = s.run([] {
            if (!loadConfig("ravel")) failToCreateConfig();
            probeSettings();
            std::snprintf(seek_text, SEEK_TEXT_SIZE, "mine");
            if (!saveConfig()) failToCreateConfig();
        });
        EXPECT_EQ(r.end, RunResult::End::RETURNED) << r.out;
        // The pattern stops after the empty Seek text, so the path that follows it in the line is
        // left unchecked.
        EXPECT_NE(r.probe.find("stored=070F7007707007 active=070F7007707007 options=0019 seek= "),
                  std::string::npos) << r.probe;
        EXPECT_EQ(s.readFile("target"), target_bytes);
        struct stat st;
        // lstat looks at the name itself; stat would follow a symbolic link and report the regular
        // file behind it. The link count of 1 shows that the name no longer shares its file with
        // target.
        ASSERT_EQ(::lstat(s.path("ravel.cfg").c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_nlink, 1u);
        EXPECT_EQ(st.st_uid, ::geteuid());
        EXPECT_EQ(s.readFile("ravel.cfg"), configBytes(DEFAULT_COLOUR_BYTES, "mine", "", 0x0019));
    }
}

// A write that fails part way (a full disk, a size limit, an I/O error)
// leaves the old file whole, and nothing else in its folder.
TEST(ConfigSafety, AFailedRewriteLeavesTheOldFileWhole) {
    for (FileStep step : {FileStep::WRITE, FileStep::FLUSH}) {
        Scenario s;
        s.makeDir("TOOLS");
        const std::string stored = configBytes(DEFAULT_COLOUR_BYTES, "OLD", "", 0x0019) + "tail";
        s.writeFile("TOOLS/ravel.cfg", stored);
        s.programPath("C:\\TOOLS\\RAVEL");
        RunResult r = s.run([step] {
            loadConfig("ravel");
            std::snprintf(seek_text, SEEK_TEXT_SIZE, "NEW");
            // Armed after loadConfig, so the first write or flush to fail belongs to the save.
            script::failFileStepAt(step, 1);
            if (!saveConfig()) failToCreateConfig();
        });
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "\nUnable to create /TOOLS/ravel.cfg\n");
        EXPECT_EQ(s.readFile("TOOLS/ravel.cfg"), stored);
        // A leftover working file would appear here as a second name.
        EXPECT_EQ(namesIn(s.path("TOOLS")), std::vector<std::string>{"ravel.cfg"});
    }
}

// The program's folder takes a new file but cannot fill it (a full disk):
// the settings go to the user's folder instead, and the program's folder is
// left as it was.
TEST(ConfigSafety, AProgramFolderThatCannotFillTheFileGivesWayToTheUsersFolder) {
    Scenario s;
    s.makeDir("TOOLS");
    s.makeDir("home/ann");
    s.programPath("C:\\TOOLS\\RAVEL").env("HOME", "/home/ann");
    RunResult r = s.run([] {
        // Only the first write fails. That is the one in TOOLS, so the second attempt, in the
        // user's folder, goes through.
        script::failFileStepAt(FileStep::WRITE, 1);
        if (!loadConfig("ravel")) failToCreateConfig();
        probeSettings();
    });
    EXPECT_EQ(r.end, RunResult::End::RETURNED) << r.out;
    EXPECT_NE(r.probe.find("path=C:\\HOME\\ANN\\.CONFIG\\RAVELCRAFT\\RAVEL.CFG"), std::string::npos)
        << r.probe;
    EXPECT_EQ(s.readFile("home/ann/.config/ravelcraft/ravel.cfg"), DEFAULT_CONFIG);
    EXPECT_TRUE(namesIn(s.path("TOOLS")).empty());
}

// A program installed into a folder of the system's packages never writes
// there, even where it could (root): its settings are the user's.
TEST(ConfigPlace, AProgramInASystemFolderKeepsItsSettingsInTheUsersFolder) {
    // The folders exist and nothing makes them read-only, so staying out of them depends on their
    // location and not on a failed attempt to write.
    for (const char* folder : {"usr/bin", "usr/local/bin", "opt/ravelcraft/bin"}) {
        SCOPED_TRACE(folder);
        Scenario s;
        s.makeDir(folder);
        s.makeDir("root");
        s.programPath("C:\\" + std::string(folder) + "\\ravel").env("HOME", "/root");
        RunResult r = s.run([] {
            if (!loadConfig("ravel")) failToCreateConfig();
            if (!saveConfig()) failToCreateConfig();
        });
        EXPECT_EQ(r.end, RunResult::End::RETURNED) << r.out;
        EXPECT_EQ(s.readFile("root/.config/ravelcraft/ravel.cfg"), DEFAULT_CONFIG);
        EXPECT_TRUE(namesIn(s.path(folder)).empty());
    }
}

// ---- A program folder that cannot hold the file ----

// A program installed where the user cannot write: /proc/self stands for
// such a folder even for root.
void installLocked(Scenario& s) {
    // An ASSERT in a helper returns from the helper alone, so a failed symlink is reported but the
    // calling test carries on.
    ASSERT_EQ(::symlink("/proc/self", s.path("LOCKED").c_str()), 0);
    s.programPath("C:\\LOCKED\\RAVEL");
}

TEST(ConfigFallback, TheFileGoesToTheUsersConfigFolderMadeWhenMissing) {
    struct Place {
        const char* what;
        std::vector<std::pair<std::string, std::string>> env;
        // Relative to the scenario's root, hence no leading slash, unlike the values in env.
        std::string folder;
    };
    // XDG_CONFIG_HOME wins over HOME when it is absolute; a relative value is passed over and
    // .config under HOME is used.
    const Place places[] = {
        {"XDG_CONFIG_HOME", {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "/xdg/conf"}}, "xdg/conf/ravelcraft"},
        {"HOME", {{"HOME", "/home/ann"}}, "home/ann/.config/ravelcraft"},
        {"relative XDG_CONFIG_HOME", {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "rel"}},
         "home/ann/.config/ravelcraft"},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.what);
        Scenario s;
        installLocked(s);
        // Only the home folder is made. The folders below it, and all of xdg/conf, have to be
        // created by the program.
        s.makeDir("home/ann");
        for (const auto& [name, value] : p.env) s.env(name, value);
        s.writeFile("data.bin", "abc");
        // Alt-X changes the options from 0x0019 to 0x0029, so the expected bytes prove that the
        // save on quitting also reaches the user's folder and not just the first creation.
        s.keys({KEY_ALT_X, KEY_ALT_Q});
        RunResult r = s.runProgram({"data.bin"});
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(s.readFile(p.folder + "/ravel.cfg"), configBytes(DEFAULT_COLOUR_BYTES, "", "", 0x0029));
        struct stat st;
        ASSERT_EQ(::stat(s.path(p.folder).c_str(), &st), 0);
        // The mask drops the file type bits and leaves the permissions: the new folder is open to
        // its owner alone.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
}

TEST(ConfigFallback, TheNextStartReadsTheUsersFileBack) {
    Scenario s;
    installLocked(s);
    s.makeDir("home/ann/.config/ravelcraft");
    s.writeFile("home/ann/.config/ravelcraft/ravel.cfg", configBytes(DEFAULT_COLOUR_BYTES, "abc", "", 0x0023));
    s.env("HOME", "/home/ann");
    RunResult r = s.run([] {
        loadConfig("ravel");
        probeSettings();
    });
    EXPECT_EQ(r.probe, "stored=070F7007707007 active=070F7007707007 options=0023 seek=abc "
                       "path=C:\\HOME\\ANN\\.CONFIG\\RAVELCRAFT\\RAVEL.CFG");
}

// Both files exist and differ only in the Seek text, which therefore tells which of them was read.
TEST(ConfigFallback, AFileBesideTheProgramIsPreferred) {
    Scenario s;
    s.makeDir("TOOLS");
    s.makeDir("home/ann/.config/ravelcraft");
    s.writeFile("TOOLS/ravel.cfg", configBytes(DEFAULT_COLOUR_BYTES, "beside", "", 0x0019));
    s.writeFile("home/ann/.config/ravelcraft/ravel.cfg", configBytes(DEFAULT_COLOUR_BYTES, "home", "", 0x0019));
    s.programPath("C:\\TOOLS\\RAVEL").env("HOME", "/home/ann");
    RunResult r = s.run([] {
        loadConfig("ravel");
        probeSettings();
    });
    EXPECT_NE(r.probe.find("seek=beside path=C:\\TOOLS\\RAVEL.CFG"), std::string::npos) << r.probe;
}

TEST(ConfigFallback, WhenNeitherPlaceWorksTheUsersPathIsNamed) {
    Scenario s;
    installLocked(s);
    // With a plain file at home/ann no .config folder can be made below it, so the second place
    // fails as well. The message then names this path and not the one under LOCKED.
    s.writeFile("home/ann", "a file where the home folder should be");
    s.env("HOME", "/home/ann").key(KEY_ALT_Q);
    RunResult r = s.runProgram({});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\nUnable to create /home/ann/.config/ravelcraft/ravel.cfg\n");
    EXPECT_EQ(r.screen.dump(), Screen().dump()) << "the screen is not touched";
}

}  // namespace
