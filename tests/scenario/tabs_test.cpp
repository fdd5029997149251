#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "harness/picture.h"
#include "harness/scenario.h"
#include "model/editor_state.h"
#include "model/file_path.h"
#include "model/record_file.h"
#include "platform/key_codes.h"
#include "tabs/tabs.h"

namespace {

constexpr int FIRST_LINE_ROW = 6;  // screen row of tab 1 in the list
constexpr int LINE_COL = 25;

void openData() {
    colours = DEFAULT_COLOURS;
    std::string msg;
    openEditedFile("C:\\DATA.BIN", &msg);
    measureFile();
    loadRecord(1);
}

void setTab(int k, int64_t offset, const char* label) {
    tabTable[k - 1].offset = offset;
    std::strcpy(tabTable[k - 1].label, label);
}

std::string listLine(const Screen& s, int k) { return s.text(FIRST_LINE_ROW + k - 1, LINE_COL, 30); }

TEST(TabList, ShowsPositionsAndDistances) {
    Scenario s;
    s.writeFile("data.bin", std::string(1000, 'x'));
    s.snapAtRead("list").key(KEY_ESC);
    RunResult r = s.run([] {
        openData();
        setTab(1, 99, "start");
        setTab(2, 355, "next");
        setTab(4, 40, "back");  // tab 3 is empty
        setTab(5, 20, "before");
        showTabList();
    });
    const Screen& list = r.snap("list");
    EXPECT_EQ(list.text(2, 23 + 9, 17), "[ Tab Selection ]");
    EXPECT_EQ(list.text(4, 25, 27), " #  Pos     Prev      Label");
    EXPECT_EQ(listLine(list, 1), std::string(" 1: 100     100     : start  ").append(1, ' '));
    EXPECT_EQ(listLine(list, 2), std::string(" 2: 356     256     : next   ").append(1, ' '));
    EXPECT_EQ(listLine(list, 3).substr(0, 22), " 3: 0       0       : ");
    EXPECT_EQ(listLine(list, 4).substr(0, 22), " 4: 41      0       : ");
    EXPECT_EQ(listLine(list, 5).substr(0, 22), " 5: 21      -20     : ");
    EXPECT_EQ(list.text(16, 23, 34).find("Press 1-9 or Esc to quit."), 4u);
    EXPECT_EQ(list.text(18, 23, 34).find("Press 0 to clear all tabs."), 3u);
    EXPECT_EQ(r.screen.ch(4, 30), 0);  // closed: the screen under it is back
}

// A jump leaves the record like any other move: a changed record is offered
// for saving first, and no leaves the changes behind.
TEST(TabList, ADigitOfASetTabOffersToSaveAndJumps) {
    struct { const char* answer; const char* byte0; } table[] = {{"y", "#"}, {"n", "x"}};
    for (const auto& row : table) {
        Scenario s;
        s.writeFile("data.bin", std::string(1000, 'x'));
        s.type("3").snapAtRead("question").type(row.answer).key(KEY_ENTER);
        RunResult r = s.run([] {
            openData();
            editor.record[0] = '#';
            editor.changed = true;
            setTab(3, 300, "three");
            showTabList();
            probe(std::to_string(editor.record_no) + " " + std::to_string(editor.cursor_row) +
                  " " + std::to_string(editor.cursor_col) + " " + std::to_string(editor.changed));
        });
        EXPECT_EQ(r.probe, "2 2 12 0") << row.answer;
        EXPECT_NE(r.snap("question").dump().find("Record may be altered. Save it?"),
                  std::string::npos);
        EXPECT_EQ(s.readFile("data.bin").substr(0, 1), row.byte0) << row.answer;
    }
}

// Tabs outlive their file: in a shorter file opened since, a tab in a record
// past the last one is refused, and nothing is loaded that a save could grow
// the file with. A tab in the zero fill of the file's own last record is in
// a record that exists; saving there writes only the file's bytes.
TEST(TabList, ATabPastTheLastRecordIsRefused) {
    struct { int64_t offset; const char* probe; bool refused; } table[] = {
        {299, "2 2 11 300", false},  // the last byte
        {300, "2 2 12 300", false},  // the first byte of the zero fill
        {511, "2 15 15 300", false}, // the last byte of the last record
        {512, "1 0 0 300", true},
        {900, "1 0 0 300", true},
    };
    for (const auto& row : table) {
        Scenario s;
        s.writeFile("data.bin", std::string(300, 'x'));
        s.type("1").snap("message");
        RunResult r = s.run([offset = row.offset] {
            openData();
            setTab(1, offset, "far");
            showTabList();
            editor.record[0] = '#';
            editor.changed = true;
            saveRecord();
            probe(std::to_string(editor.record_no) + " " + std::to_string(editor.cursor_row) +
                  " " + std::to_string(editor.cursor_col) + " " +
                  std::to_string(platFileStatus(editor.file).length));
        });
        EXPECT_EQ(r.probe, row.probe) << row.offset;
        // A snapshot is taken only while a message waits for its time.
        const bool refused = !r.snaps.empty() &&
                             contains(r.snaps[0].second.dump(), "Tab 1 is beyond End-Of-File");
        EXPECT_EQ(refused, row.refused) << row.offset;
    }
}

TEST(TabList, ZeroClearsEveryTabAndOtherKeysChangeNothing) {
    struct { const char* keys; const char* probe; } table[] = {
        {"0", "1 0 empty"}, {"2", "1 50 Label_1"}, {"q", "1 50 Label_1"}};
    for (const auto& row : table) {
        Scenario s;
        s.writeFile("data.bin", std::string(1000, 'x'));
        s.type(row.keys);
        RunResult r = s.run([] {
            openData();
            setTab(1, 50, "Label_1");
            showTabList();
            probe(std::to_string(editor.record_no) + " " + std::to_string(tabTable[0].offset) + " " +
                  (tabTable[0].label[0] ? tabTable[0].label : "empty"));
        });
        EXPECT_EQ(r.probe, row.probe) << row.keys;
    }
}

// The list's answer is a key pressed, never a character pasted: a pasted
// 0 clears nothing, and the list waits for a key.
TEST(TabList, APastedDigitIsNoAnswer) {
    Scenario s;
    s.writeFile("data.bin", std::string(1000, 'x'));
    s.paste("0").type("q");
    RunResult r = s.run([] {
        openData();
        setTab(1, 50, "Label_1");
        showTabList();
        probe(std::to_string(tabTable[0].offset) + " " + tabTable[0].label);
    });
    EXPECT_EQ(r.probe, "50 Label_1");
}

// Up to seven digits the list keeps its own width: a minus sign before a
// seven-digit distance runs into the blank after the column, as the line
// still fits the window.
TEST(TabList, ANegativeSevenDigitDistanceKeepsTheListAsItWas) {
    Scenario s;
    s.snapAtRead("list").key(KEY_ESC);
    RunResult r = s.run([] {
        colours = DEFAULT_COLOURS;
        setTab(1, 9999998, "last");
        setTab(2, 5, "near");
        showTabList();
    });
    EXPECT_TRUE(showsPicture(r.snap("list"), 2, 23, {
        "╔════════[ Tab Selection ]═══════╗",
        "║                                ║",
        "║  #  Pos     Prev      Label    ║",
        "║                                ║",
        "║  1: 9999999 9999999 : last     ║",
        "║  2: 6       -9999993 : near    ║",
        "║  3: 0       0       :          ║",
    }));
}

// Numbers wider than seven digits widen the list, still centred, so that
// every line and the heading stay whole and lined up.
TEST(TabList, LongNumbersWidenTheList) {
    Scenario s;
    s.snapAtRead("list").key(KEY_ESC);
    RunResult r = s.run([] {
        colours = DEFAULT_COLOURS;
        setTab(1, 1099511627775, "far-away");  // the last byte of 1 TiB
        setTab(2, 5, "near");
        showTabList();
    });
    const Screen& list = r.snap("list");
    // Pos and Prev take 14 cells each ("-1099511627770"): 48 columns, 16 to 63.
    EXPECT_TRUE(showsPicture(list, 2, 16, {
        "╔═══════════════[ Tab Selection ]══════════════╗",
        "║                                              ║",
        "║  #  Pos            Prev             Label    ║",
        "║                                              ║",
        "║  1: 1099511627776  1099511627776  : far-away ║",
        "║  2: 6              -1099511627770 : near     ║",
        "║  3: 0              0              :          ║",
        "║  4: 0              0              :          ║",
        "║  5: 0              0              :          ║",
        "║  6: 0              0              :          ║",
        "║  7: 0              0              :          ║",
        "║  8: 0              0              :          ║",
        "║  9: 0              0              :          ║",
        "║                                              ║",
        "║          Press 1-9 or Esc to quit.           ║",
        "║                                              ║",
        "║         Press 0 to clear all tabs.           ║",
        "║                                              ║",
        "╚══════════════════════════════════════════════╝",
    }));
    EXPECT_EQ(list.text(4, 18, 41), " #  Pos            Prev             Label");
    EXPECT_EQ(list.text(6, 18, 44), " 1: 1099511627776  1099511627776  : far-away");
    EXPECT_EQ(list.text(7, 18, 40), " 2: 6              -1099511627770 : near");
    EXPECT_EQ(list.text(16, 17, 46).find("Press 1-9 or Esc to quit."), 10u);
}

TEST(TabLabel, ThePrompt) {
    Scenario s;
    s.snapAtRead("prompt").key(KEY_ESC);
    RunResult r = s.run([] {
        colours = DEFAULT_COLOURS;
        askTabLabel(3);
    });
    const Screen& prompt = r.snap("prompt");
    EXPECT_TRUE(showsPicture(prompt, 9, 22, {
        "╔═════════════════════════════════╗",
        "║                                 ║",
        "║ Enter label for tab 4: Label_4  ║",
        "║                                 ║",
        "╚═════════════════════════════════╝",
    }));
    EXPECT_EQ(prompt.text(11, 24, 22), "Enter label for tab 4:");
    EXPECT_EQ(prompt.attr(11, 24), DEFAULT_COLOURS.role[BOX]);
    EXPECT_EQ(prompt.text(11, 47, 8), "Label_4 ");
    for (int col = 47; col <= 54; ++col)
        EXPECT_EQ(prompt.attr(11, col), DEFAULT_COLOURS.role[BOX_ENTRY]) << col;
    EXPECT_EQ(r.screen.ch(9, 22), 0);  // closed again
}

TEST(TabLabel, StartsAsLabelNAndKeepsItOnEsc) {
    struct { std::string keys; const char* label; } table[] = {
        {"\x1b", "Label_4"}, {"mark\r", "mark"}, {"\r", "Label_4"}};
    for (const auto& row : table) {
        Scenario s;
        s.type(row.keys);
        RunResult r = s.run([] {
            colours = DEFAULT_COLOURS;
            std::strcpy(tabTable[3].label, "old");
            askTabLabel(3);
            probe(tabTable[3].label);
        });
        EXPECT_EQ(r.probe, row.label);
    }
}

}  // namespace
