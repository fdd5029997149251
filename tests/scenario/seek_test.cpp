#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "harness/picture.h"
#include "harness/scenario.h"
#include "model/editor_state.h"
#include "model/file_path.h"
#include "model/record_file.h"
#include "platform/key_codes.h"
#include "platform/scripted/scripted.h"
#include "search/file_search.h"
#include "search/pattern_finder.h"
#include "search/seek.h"

namespace {

// Inside a scenario body: C:\DATA.BIN open at a record, with the cursor on a
// grid position.
void openDataAt(int64_t record, int row = 0, int col = 0) {
    std::string msg;
    openEditedFile("C:\\DATA.BIN", &msg);
    measureFile();
    loadRecord(record);
    editor.cursor_row = static_cast<int16_t>(row);
    editor.cursor_col = static_cast<int16_t>(col);
}

std::string patternOf(const char* text) {
    std::memset(seek_text, 0, SEEK_TEXT_SIZE);
    std::strcpy(seek_text, text);
    buildSeekPattern();
    return std::string(reinterpret_cast<char*>(seek_pattern), seek_length);
}

TEST(SeekPattern, HexAndTextForms) {
    struct { const char* typed; std::string bytes; const char* text_after; } table[] = {
        {"x41 42", "AB", "x41 42"},
        {"x41,42", "AB", "x41,42"},
        {"x 41 42", "AB", "x 41 42"},
        {"x41 , 42", "AB", "x41 , 42"},
        {"x0a 0d", "\x0A\x0D", "x0A 0D"},
        {"x1FF -1 ZZ 7FFFFFFFFF", std::string("\xFF\xFF\x00\xFF", 4), "x1FF -1 ZZ 7FFFFFFFFF"},
        {"x0x10", "\x10", "x0X10"},
        {"x41 ?? 42", std::string("A\0B", 3), "x41 ?? 42"},  // any byte, 00h in seek_pattern
        {"X41 42", "X41 42", "X41 42"},
        {"   xylophone", "xylophone", "   xylophone"},
        {"banana  ", "banana  ", "banana  "},
        {"x , ,", "", "x , ,"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(patternOf(row.typed), row.bytes) << row.typed;
        EXPECT_STREQ(seek_text, row.text_after);
    }
}

TEST(FindBytes, FirstOccurrenceWithinTheBlockOnly) {
    const uint8_t block[] = {1, 2, 3, 1, 2, 4, 1, 2};
    const uint8_t p12[] = {1, 2}, p124[] = {1, 2, 4}, p21[] = {2, 1};
    auto findBytes = [](const uint8_t* bytes, size_t size, const uint8_t* pattern, size_t length) {
        return PatternFinder(pattern, length).findIn(bytes, size);
    };
    EXPECT_EQ(findBytes(block, 8, p12, 2), 0);
    EXPECT_EQ(findBytes(block, 8, p124, 3), 3);
    EXPECT_EQ(findBytes(block, 8, p21, 2), -1);
    EXPECT_EQ(findBytes(block, 5, p124, 3), -1);  // the match needs byte 5
    EXPECT_EQ(findBytes(block, 2, p124, 3), -1);  // pattern longer than block
    EXPECT_EQ(findBytes(block, 8, p12, 0), -1);
}

TEST(TrimLeading, RemovesAllKindsOfWhiteSpace) {
    char text[] = " \t\r\n\v\fword  ";
    EXPECT_STREQ(trimLeading(text), "word  ");
}

// The file has "needle" at 0, 300, 10238 (across the first block's end) and
// 11994 (ending on the file's last byte).
std::string needleFile() {
    std::string data(12000, '.');
    data.replace(0, 6, "needle");
    data.replace(300, 6, "needle");
    data.replace(10238, 6, "needle");
    data.replace(11994, 6, "needle");
    return data;
}

// Seek from a cursor position with a typed text; the probe is where the
// cursor ends, then whether the record is still changed. With change_first
// the record is changed before and the save question declined.
RunResult seekFrom(Scenario& s, int32_t record, int row, int col, const std::string& text,
                   bool change_first = false) {
    s.writeFile("data.bin", needleFile());
    s.key(KEY_HOME).type(text).key(KEY_ENTER);
    if (change_first) s.key(KEY_ENTER);  // the save question, answered N
    s.snap("after");
    return s.run([=] {
        colours = DEFAULT_COLOURS;
        openDataAt(record, row, col);
        if (change_first) {
            editor.record[0] = '#';
            editor.changed = true;
        }
        seek();
        probe(std::to_string(cursorFilePos()) + (editor.changed ? " changed" : ""));
    });
}

TEST(Seek, FromTheFirstByteAMatchThereIsFound) {
    Scenario s;
    EXPECT_EQ(seekFrom(s, 1, 0, 0, "needle").probe, "0");
}

TEST(Seek, TheOccurrenceUnderTheCursorIsSkipped) {
    Scenario a, b;
    EXPECT_EQ(seekFrom(a, 1, 0, 1, "needle").probe, "300");
    EXPECT_EQ(seekFrom(b, 2, 2, 12, "needle").probe, "10238");  // cursor on offset 300
}

TEST(Seek, AMatchEndingOnTheLastByteIsFound) {
    Scenario s;
    EXPECT_EQ(seekFrom(s, 40, 15, 14, "needle").probe, "11994");  // cursor on offset 10238
}

TEST(Seek, AMatchAcrossTheBlockBoundaryIsFound) {
    Scenario s;
    EXPECT_EQ(seekFrom(s, 3, 0, 0, "x6E 65 65 64").probe, "10238");
}

// The file is read a block at a time; a match across the end of the first
// block is found, and lands on its record and byte.
TEST(Seek, AMatchAcrossTheEndOfAReadBlockIsFound) {
    Scenario s;
    std::string data(SearchPieces::READ_BYTES + 1000, '.');
    const size_t at = SearchPieces::READ_BYTES - 3;
    data.replace(at, 6, "needle");
    s.writeFile("data.bin", data);
    s.key(KEY_HOME).type("needle").key(KEY_ENTER);
    RunResult r = s.run([] {
        colours = DEFAULT_COLOURS;
        openDataAt(1);
        seek();
        probe(std::to_string(editor.record_no) + " " + std::to_string(editor.cursor_row) + " " +
              std::to_string(editor.cursor_col));
    });
    EXPECT_EQ(r.probe, std::to_string(at / 256 + 1) + " " + std::to_string(at % 256 / 16) + " " +
                           std::to_string(at % 16));
}

TEST(Seek, NotFoundLeavesTheCursorAndSaysSo) {
    Scenario s;
    RunResult r = seekFrom(s, 1, 0, 5, "x0a 0d");
    EXPECT_EQ(r.probe, "5");
    EXPECT_NE(r.snap("after").dump().find("[x0A 0D] Not found"), std::string::npos);
}

// Nothing to find: the cursor stays, a sound unless Quiet, and the text as it
// now stands for 3 seconds.
TEST(Seek, NotFoundCases) {
    struct Case {
        const char* name;
        int32_t record;
        int row, col;
        const char* typed;
        OptionFlags opts;
        const char* probe;
        const char* message;
        uint32_t beeps;
    };
    const Case cases[] = {
        {"case matters", 1, 0, 0, "Needle", 0, "0", "[Needle] Not found", 1},
        {"Quiet: no sound", 1, 0, 0, "Needle", OPT_QUIET, "0", "[Needle] Not found", 0},
        {"no bytes after the x", 1, 0, 3, "x , ,", 0, "3", "[x , ,] Not found", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        s.writeFile("data.bin", needleFile());
        s.key(KEY_HOME).type(c.typed).key(KEY_ENTER).wait(50).snap("message");
        RunResult r = s.run([&c] {
            colours = DEFAULT_COLOURS;
            options = c.opts;
            openDataAt(c.record, c.row, c.col);
            seek();
            probe(std::to_string(cursorFilePos()));
        });
        EXPECT_EQ(r.probe, c.probe);
        EXPECT_NE(r.snap("message").dump().find(c.message), std::string::npos);
        EXPECT_EQ(r.screen.dump().find("Not found"), std::string::npos);
        EXPECT_GE(r.clock, 400u);  // 3 seconds: 4 to 5 of the clock
        EXPECT_LE(r.clock, 510u);
        EXPECT_EQ(r.beeps, c.beeps);
    }
}

// The prompt shows its help text and the previous text; Esc leaves
// everything as it was and makes no save offer.
TEST(Seek, ThePromptAndEsc) {
    Scenario s;
    s.writeFile("data.bin", needleFile());
    s.snapAtRead("prompt").key(KEY_ESC);
    RunResult r = s.run([] {
        colours = DEFAULT_COLOURS;
        std::strcpy(seek_text, "old text");
        openDataAt(1);
        editor.record[0] = '#';
        editor.changed = true;
        seek();
        probe(std::to_string(cursorFilePos()) + " " + std::to_string(editor.changed) + " " +
              seek_text);
    });
    EXPECT_EQ(r.probe, "0 1 old text");
    EXPECT_EQ(r.beeps, 0u);
    EXPECT_EQ(s.readFile("data.bin"), needleFile());
    const Screen& prompt = r.snap("prompt");
    EXPECT_TRUE(showsPicture(prompt, 5, 14, {
        "╔══════════════════════════════════════════════════╗",
        "║                                                  ║",
        "║ Search for hex values with x as first character. ║",
        "║ Eg: x02 ba 0f dd  <= finds hex sequence          ║",
        "║ Eg: banana        <= finds ascii sequence        ║",
        "║                                                  ║",
        "║ To find an ascii string starting with an x       ║",
        "║ Leave an empty space before the x                ║",
        "║ Eg:  xylophone    <= finds ascii sequence        ║",
        "║                                                  ║",
        "║ String: old text                                 ║",
        "║ Tab: any case [ ]   Up/Down: search forward      ║",
        "╚══════════════════════════════════════════════════╝",
    }));
    // The box and its texts in Box, the 32-character field in Box Entry.
    const std::string box(52, 'b');
    const std::string field_row = "bbbbbbbbbb" + std::string(32, 'e') + "bbbbbbbbbb";
    EXPECT_TRUE(showsColours(prompt, 5, 14,
                             {box, box, box, box, box, box, box, box, box, box, field_row, box, box},
                             {{'b', DEFAULT_COLOURS.role[BOX]}, {'e', DEFAULT_COLOURS.role[BOX_ENTRY]}}));
    EXPECT_EQ(r.screen.ch(5, 14), 0);  // closed again
}

TEST(Seek, AutoSaveSavesAChangedRecordWithoutAsking) {
    Scenario s;
    s.writeFile("data.bin", needleFile());
    s.key(KEY_HOME).type("needle").key(KEY_ENTER);
    RunResult r = s.run([] {
        colours = DEFAULT_COLOURS;
        options = OPT_AUTOSAVE;
        openDataAt(1, 0, 1);
        editor.record[0] = '#';
        editor.changed = true;
        seek();
        probe(std::to_string(cursorFilePos()));
    });
    EXPECT_EQ(r.probe, "300");
    EXPECT_EQ(r.beeps, 0u);
    std::string expected = needleFile();
    expected[0] = '#';
    EXPECT_EQ(s.readFile("data.bin"), expected);
}

TEST(Seek, WithNoFileOpenNothingHappens) {
    Scenario s;
    s.type("needle").key(KEY_ENTER);
    RunResult r = s.run([] {
        colours = DEFAULT_COLOURS;
        size_t keys = script::scriptLeft();
        seek();
        probe(script::scriptLeft() == keys ? "no key read" : "keys read");
    });
    EXPECT_EQ(r.probe, "no key read");
    EXPECT_EQ(r.screen.ch(5, 14), 0);
}

TEST(Seek, DecliningTheSaveAndFindingReloadsTheRecordFromDisk) {
    Scenario s;
    RunResult r = seekFrom(s, 2, 0, 0, "needle", true);
    EXPECT_EQ(r.probe, "300");
    EXPECT_EQ(s.readFile("data.bin"), needleFile());
}

TEST(Seek, DecliningTheSaveAndNotFindingKeepsTheChanges) {
    Scenario s;
    RunResult r = seekFrom(s, 2, 0, 0, "haystack", true);
    EXPECT_EQ(r.probe, "256 changed");
}

// Bytes another program appends after the open lie past the last record the
// editor shows: Seek does not land there, outside the file it knows, and a
// file emptied at open still has its first record searched.
TEST(Seek, StopsAtTheEndOfTheFileAsItWasOpened) {
    struct {
        const char* name;
        std::string at_open;
        std::string appended;
        const char* probe;
    } cases[] = {
        {"grown", std::string(300, '.'), "needle", "not found, record 1 of 2"},
        {"empty at open", "", "..needle", "2, record 1 of 0"},
    };
    for (const auto& c : cases) {
        Scenario s;
        s.writeFile("data.bin", c.at_open);
        s.type("needle").key(KEY_ENTER);
        const std::string path = s.path("data.bin");
        const std::string appended = c.appended;
        RunResult r = s.run([path, appended] {
            colours = DEFAULT_COLOURS;
            openDataAt(1);
            FILE* other = std::fopen(path.c_str(), "ab");
            std::fputs(appended.c_str(), other);
            std::fclose(other);
            seek();
            std::string where = editor.cursor_row == 0 && editor.cursor_col == 0
                                    ? "not found"
                                    : std::to_string(cursorFilePos());
            probe(where + ", record " + std::to_string(editor.record_no) + " of " +
                  std::to_string(editor.record_count));
        });
        EXPECT_EQ(r.probe, c.probe) << c.name;
    }
}

}  // namespace
