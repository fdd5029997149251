#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/editor_state.h"
#include "app/file_path.h"
#include "app/record_file.h"
#include "harness/scenario.h"
#include "search/seek.h"
#include "tui/key_codes.h"

namespace {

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

// The file has "needle" at 0, 300 and 10238 (across the first block's end).
std::string needleFile() {
    std::string data(12000, '.');
    data.replace(0, 6, "needle");
    data.replace(300, 6, "needle");
    data.replace(10238, 6, "needle");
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
        std::string msg;
        openEditedFile("C:\\DATA.BIN", &msg);
        measureFile();
        loadRecord(record);
        editor.cursor_row = static_cast<int16_t>(row);
        editor.cursor_col = static_cast<int16_t>(col);
        if (change_first) {
            editor.record[0] = '#';
            editor.changed = 1;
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

TEST(Seek, AMatchAcrossTheBlockBoundaryIsFound) {
    Scenario s;
    EXPECT_EQ(seekFrom(s, 3, 0, 0, "x6E 65 65 64").probe, "10238");
}

TEST(Seek, NotFoundLeavesTheCursorAndSaysSo) {
    Scenario s;
    RunResult r = seekFrom(s, 1, 0, 5, "x0a 0d");
    EXPECT_EQ(r.probe, "5");
    EXPECT_NE(r.snap("after").dump().find("[x0A 0D] Not found"), std::string::npos);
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

}  // namespace
