#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/editor_state.h"
#include "model/file_path.h"
#include "model/record_edits.h"
#include "model/record_file.h"
#include "screen/file_report.h"
#include "harness/scenario.h"
#include "harness/shell_quote.h"
#include "platform/scripted/scripted.h"

namespace {

std::string bytes(size_t n, int seed = 0) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + seed) & 0xFF);
    return s;
}

class RecordFile : public ::testing::Test {
protected:
    Scenario s;
    void SetUp() override {
        script::reset(s.root());
        resetProgramGlobals();
    }
    void TearDown() override {
        if (editor.file) std::fclose(editor.file);
        editor.file = nullptr;
    }
    void open(const std::string& content) {
        s.writeFile("data.bin", content);
        std::string message;
        ASSERT_TRUE(openEditedFile("C:\\DATA.BIN", &message).ok()) << message;
        measureFile();
        loadRecord(1);
    }
    std::string onDisk() {
        std::fflush(editor.file);
        return s.readFile("data.bin");
    }
};

TEST_F(RecordFile, MeasuresRecordsAndTheLastPartialOne) {
    struct { size_t length; int32_t records; uint8_t last; } cases[] = {
        {0, 0, 0}, {1, 1, 1}, {256, 1, 0}, {300, 2, 44}, {512, 2, 0}, {513, 3, 1}};
    for (const auto& c : cases) {
        open(bytes(c.length));
        EXPECT_EQ(editor.file_length, static_cast<int32_t>(c.length));
        EXPECT_EQ(editor.record_count, c.records) << c.length;
        EXPECT_EQ(editor.last_size, c.last) << c.length;
        std::fclose(editor.file);
        editor.file = nullptr;
    }
}

TEST_F(RecordFile, LoadingAPartialRecordFillsTheRestWithZeros) {
    std::string content = bytes(300, 3);
    open(content);
    editor.cursor_row = 5;
    editor.changed = true;
    loadRecord(2);
    EXPECT_EQ(editor.record_no, 2);
    EXPECT_EQ(editor.record_start, 256);
    EXPECT_EQ(editor.changed, 0);
    EXPECT_EQ(editor.cursor_row, 5);  // the cursor stays where it was
    EXPECT_EQ(std::memcmp(editor.record, content.data() + 256, 44), 0);
    for (int i = 44; i < RECORD_SIZE; ++i) ASSERT_EQ(editor.record[i], 0) << i;
}

TEST_F(RecordFile, SavingAPartialRecordWritesOnlyItsBytes) {
    std::string content = bytes(300, 1);
    open(content);
    loadRecord(2);
    std::memset(editor.record, 0, RECORD_SIZE);  // as Clear leaves it
    editor.changed = true;
    saveRecord();
    EXPECT_EQ(editor.changed, 0);
    std::string after = onDisk();
    ASSERT_EQ(after.size(), 300u);
    EXPECT_EQ(after.substr(0, 256), content.substr(0, 256));
    EXPECT_EQ(after.substr(256), std::string(44, '\0'));
}

TEST_F(RecordFile, SavingAFullRecordWritesAllOfItInPlace) {
    std::string content = bytes(512, 2);
    open(content);
    editor.record[0] = 0xAA;
    editor.record[255] = 0xBB;
    saveRecord();
    loadRecord(2);
    editor.record[255] = 0xCC;
    saveRecord();
    std::string after = onDisk();
    ASSERT_EQ(after.size(), 512u);
    EXPECT_EQ(static_cast<uint8_t>(after[0]), 0xAA);
    EXPECT_EQ(static_cast<uint8_t>(after[255]), 0xBB);
    EXPECT_EQ(static_cast<uint8_t>(after[511]), 0xCC);
    EXPECT_EQ(after.substr(1, 254), content.substr(1, 254));
}

TEST_F(RecordFile, AnEmptyFileGrowsToOneRecordOnSave) {
    open("");
    EXPECT_EQ(editor.record_no, 1);
    editor.record[3] = 'x';
    saveRecord();
    std::string after = onDisk();
    ASSERT_EQ(after.size(), 256u);
    EXPECT_EQ(after[3], 'x');
    EXPECT_EQ(editor.file_length, 0);  // measured when opened
}

// The file is judged as it is at save time: another program may have cut it
// short while it was open. Nothing is written past its end, and a record that
// the file no longer holds whole is refused: writing only its first part would
// drop the user's bytes in the rest while the save passed for done.
TEST_F(RecordFile, ASaveNeverWritesPastTheEndOfTheFileAsItIsNow) {
    struct { size_t cut_to; int64_t record; bool saved; size_t length_after; } cases[] = {
        {1000, 4, true, 1000},  // untouched: the partial last record
        {600, 3, false, 600},   // cut inside the record
        {767, 3, false, 767},   // one byte short of it
        {768, 3, true, 768},    // cut right after it
        {512, 3, false, 512},   // cut at its start
        {100, 3, false, 100},   // cut before it
        {0, 3, false, 0},       // emptied: only record 1 of an empty file may grow it
    };
    for (const auto& c : cases) {
        open(bytes(1000));
        loadRecord(c.record);
        std::memset(editor.record, 0xEE, RECORD_SIZE);
        editor.changed = true;
        ASSERT_EQ(::truncate(s.path("data.bin").c_str(), static_cast<off_t>(c.cut_to)), 0);
        EXPECT_EQ(saveRecord().ok(), c.saved) << c.cut_to;
        EXPECT_EQ(editor.changed, c.saved ? 0 : 1) << c.cut_to;
        std::string after = onDisk();
        EXPECT_EQ(after.size(), c.length_after) << c.cut_to;
        size_t start = static_cast<size_t>(editor.record_start);
        if (c.saved) {
            EXPECT_EQ(after.substr(start), std::string(after.size() - start, '\xEE'));
        }
        std::fclose(editor.file);
        editor.file = nullptr;
    }
}

// Only a file that was empty when it was opened may grow to its first
// record, and once: one that another program emptied, before or after that
// first save, is cut short like any other.
TEST_F(RecordFile, AFileEmptiedWhileOpenIsNotRegrown) {
    struct { const char* name; size_t length_at_open; bool saved_first; } cases[] = {
        {"had_bytes", 100, false},
        {"empty_and_grown_by_a_save", 0, true},
    };
    for (const auto& c : cases) {
        open(bytes(c.length_at_open));
        if (c.saved_first) {
            ASSERT_TRUE(saveRecord().ok()) << c.name;
        }
        ASSERT_EQ(::truncate(s.path("data.bin").c_str(), 0), 0);
        editor.record[0] = 'y';
        editor.changed = true;
        EXPECT_EQ(saveRecord().fault, FileFault::PAST_END) << c.name;
        EXPECT_TRUE(editor.changed) << c.name;
        EXPECT_EQ(onDisk().size(), 0u) << c.name;
        std::fclose(editor.file);
        editor.file = nullptr;
    }
}

// A read that brings fewer bytes than the length measured at open is a
// failed read: the zeros shown must never go back over what the file holds,
// even once another program has put its bytes back.
TEST_F(RecordFile, ARecordReadShortIsReportedAndNeverSavedOverTheFile) {
    const std::string content = bytes(800, 5);
    open(content);
    ASSERT_EQ(::truncate(s.path("data.bin").c_str(), RECORD_SIZE), 0);
    EXPECT_EQ(loadRecord(2).fault, FileFault::READ_FAILED);
    s.writeFile("data.bin", content);
    editor.record[0] = 0xEE;
    editor.changed = true;
    EXPECT_EQ(saveRecord().fault, FileFault::UNREAD);
    EXPECT_TRUE(editor.changed);
    EXPECT_EQ(onDisk(), content);
}

TEST_F(RecordFile, WithoutAFileNothingHappens) {
    editor.record[0] = 9;
    editor.changed = true;
    loadRecord(1);
    saveRecord();
    EXPECT_EQ(editor.record[0], 9);
    EXPECT_EQ(editor.changed, 1);
    EXPECT_EQ(editor.record_no, 0);
}

// A write that does not reach the disk must leave the record marked changed
// and tell the user instead of passing for a save.
TEST(RecordFileFailure, AFailedSaveKeepsTheRecordChangedAndSaysSo) {
    Scenario s;
    s.snap("message");
    RunResult r = s.run([] {
        colours = DEFAULT_COLOURS;
        editor.file = std::fopen("/dev/full", "r+b");
        std::strcpy(editor.file_name, "C:\\DATA.BIN");
        editor.record_no = 1;
        editor.record_count = 1;
        editor.changed = true;
        reportFileResult(saveRecord());
        probe(editor.changed == 1 ? "still changed" : "cleared");
    });
    EXPECT_EQ(r.end, RunResult::End::RETURNED);
    EXPECT_EQ(r.probe, "still changed");
    EXPECT_NE(r.snap("message").dump().find("Unable to save record 1"), std::string::npos)
        << r.snap("message").dump();
}

}  // namespace

namespace {

// Saving into a file that was deleted while open, or whose name now holds
// another file, would report success for bytes the file under that name
// never gets. A file only moved away is still the user's: it is saved.
TEST(RecordFileFailure, ASaveToADeletedOrReplacedFileSaysSo) {
    struct {
        const char* name;
        const char* commands;  // run in drive C:'s folder after the file was opened
        const char* shown;     // in the message; "" when it saves
        const char* saved_in;  // the files that hold the saved byte, "" for none
    } cases[] = {
        {"deleted", "rm data.bin", "C:\\DATA.BIN was deleted", ""},
        {"renamed_over", "cp data.bin new && mv new data.bin",
         "C:\\DATA.BIN was replaced by another file", ""},
        {"kept_as_a_backup", "mv data.bin data.bak && cp data.bak data.bin",
         "C:\\DATA.BIN was replaced by another file", ""},
        {"moved_away", "mv data.bin data.bak", "", "data.bak"},
        {"given_a_second_name", "ln data.bin data.bak", "", "data.bin data.bak"},
    };
    for (const auto& c : cases) {
        Scenario s;
        s.writeFile("data.bin", std::string(512, 'a'));
        s.snap("message");
        const std::string commands = "cd " + shellQuote(s.root()) + " && " + c.commands;
        RunResult r = s.run([commands] {
            colours = DEFAULT_COLOURS;
            std::string message;
            openEditedFile("C:\\DATA.BIN", &message);
            measureFile();
            loadRecord(1);
            if (std::system(commands.c_str()) != 0) probe("commands failed ");
            editor.record[0] = 'b';
            editor.changed = true;
            probe(reportFileResult(saveRecord()) ? "saved" : "refused");
            probe(editor.changed == 1 ? " changed" : " cleared");
        });
        const bool saves = *c.saved_in != '\0';
        EXPECT_EQ(r.probe, saves ? "saved cleared" : "refused changed") << c.name;
        if (!saves) {
            EXPECT_TRUE(contains(r.snap("message").dump(), c.shown))
                << c.name << "\n" << r.snap("message").dump();
        }
        for (const char* file : {"data.bin", "data.bak"}) {
            if (!s.exists(file)) continue;
            const bool holds = contains(c.saved_in, file);
            EXPECT_EQ(s.readFile(file)[0], holds ? 'b' : 'a') << c.name << " " << file;
        }
    }
}

// A size limit stops the write part way: what the message says must be true
// (some bytes may be in the file), and the record stays changed so that the
// save can be tried again.
TEST(RecordFileFailure, ASaveCutShortSaysTheRecordMayBePartlySaved) {
    Scenario s;
    s.writeFile("data.bin", std::string(800, 'a'));
    s.snap("message");
    RunResult r = s.run([] {
        colours = DEFAULT_COLOURS;
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {300, 300};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string name;
        openForEditing("C:\\DATA.BIN", &name);
        loadRecord(2);
        std::memset(editor.record, 'b', RECORD_SIZE);
        editor.changed = true;
        probe(reportFileResult(saveRecord()) ? "saved" : "refused");
        probe(editor.changed ? " changed" : " cleared");
    });
    EXPECT_EQ(r.probe, "refused changed");
    const std::string shown = r.snap("message").dump();
    for (const char* line : {"Unable to save record 2", "to C:\\DATA.BIN", "File too large",
                             "The record may be partly saved"})
        EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;
    EXPECT_EQ(s.readFile("data.bin"),
              std::string(256, 'a') + std::string(44, 'b') + std::string(500, 'a'));
}

// The bytes a save cut short did write are the program's own: once the limit
// is lifted, saving again (after another edit) writes the record without
// taking them for another program's change, and without asking.
TEST(RecordFileFailure, ASaveRepeatedAfterAPartSaveIsNotTakenForAChangeOnDisk) {
    struct {
        const char* name;
        std::string content;  // the file when opened
        int64_t record;
        rlim_t limit;         // the file size limit the first save runs into
        std::string saved;    // the file after the second save
    } cases[] = {
        {"within_the_file", std::string(800, 'a'), 2, 300,
         std::string(256, 'a') + std::string(255, 'b') + "c" + std::string(288, 'a')},
        // Its first record, cut short, still grows the file when repeated.
        {"growing_an_empty_file", "", 1, 100, std::string(255, 'b') + "c"},
    };
    for (const auto& c : cases) {
        Scenario s;
        s.writeFile("data.bin", c.content);
        const char as_read = c.content.empty() ? '\0' : 'a';
        RunResult r = s.run([&c, as_read] {
            colours = DEFAULT_COLOURS;
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit limit;
            ::getrlimit(RLIMIT_FSIZE, &limit);
            const rlim_t unlimited = limit.rlim_cur;
            limit.rlim_cur = c.limit;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            std::string name;
            openForEditing("C:\\DATA.BIN", &name);
            loadRecord(c.record);
            std::memset(editor.record, 'b', RECORD_SIZE);
            editor.changed = true;
            probe(saveRecord().fault == FileFault::PARTLY_WRITTEN ? "part" : "other");
            limit.rlim_cur = unlimited;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            editor.record[RECORD_SIZE - 1] = 'c';
            probe(reportFileResult(saveRecord()) ? " saved" : " refused");
            probe(editor.changed ? " changed" : " cleared");
            // One undo takes the save back to the record as read, not to the
            // mix the cut-short save left on disk.
            undoRecordStep();
            probe(editor.record[0] == as_read && editor.record[RECORD_SIZE - 1] == as_read
                      ? " undone"
                      : " mixed");
        });
        EXPECT_EQ(r.probe, "part saved cleared undone") << c.name;
        EXPECT_EQ(s.readFile("data.bin"), c.saved) << c.name;
    }
}

// Two files whose names differ only by case are two files: a save in one
// is never offered for undo in the other.
TEST(RecordFileFailure, TheUndoOfASaveStaysWithItsOwnFile) {
    Scenario s;
    s.writeFile("DATA.BIN", std::string(256, 'a'));
    s.writeFile("data.bin", std::string(256, 'x'));
    RunResult r = s.run([] {
        colours = DEFAULT_COLOURS;
        std::string name;
        openForEditing("C:\\DATA.BIN", &name);
        std::memset(editor.record, 'b', RECORD_SIZE);
        editor.changed = true;
        probe(saveRecord().ok() ? "saved" : "refused");
        closeEditedFile();
        openForEditing("C:\\data.bin", &name);
        probe(undoRecordStep() ? " undo offered" : " nothing to undo");
        probe(editor.record[0] == 'x' ? " x" : " changed");
    });
    EXPECT_EQ(r.probe, "saved nothing to undo x");
    EXPECT_EQ(s.readFile("data.bin"), std::string(256, 'x'));
}

TEST(RecordFileFailure, ARecordPastTheEndIsRefusedWithAMessage) {
    Scenario s;
    s.writeFile("data.bin", std::string(512, 'a'));
    s.snap("message");
    RunResult r = s.run([] {
        colours = DEFAULT_COLOURS;
        std::string message;
        openEditedFile("C:\\DATA.BIN", &message);
        measureFile();
        loadRecord(4);
        editor.changed = true;
        probe(reportFileResult(saveRecord()) ? "saved" : "refused");
    });
    EXPECT_EQ(r.probe, "refused");
    EXPECT_NE(r.snap("message").dump().find("past the end of C:\\DATA.BIN"), std::string::npos)
        << r.snap("message").dump();
    EXPECT_EQ(s.readFile("data.bin"), std::string(512, 'a'));
}

}  // namespace
