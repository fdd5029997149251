/*
 * Runs the record moves, Jump and Clear inside scenarios and checks the editor's state, the data
 * file, the beeps and what was on screen. Tables of cases drive the larger tests: a case queues
 * the keys it expects to need, then its body opens the file with openForTest, sets the state,
 * calls the command and reports through probe. Because numberedRecords fills a record with its own
 * number, byte 0 shows which record was really read. A queued snapshot is taken when something
 * waits for a key, so an absent label means that nothing asked.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "commands/navigation.h"
#include "harness/picture.h"
#include "harness/scenario.h"
#include "scenario/navigation_fixture.h"
#include "platform/key_codes.h"

namespace {

constexpr int THREE_RECORDS = 3 * RECORD_SIZE;
// A timed message of 3 seconds stays 4 to 5 seconds of the virtual clock.
constexpr uint32_t MESSAGE_AT_LEAST = 400;
// The clock counts hundredths of a second, so the upper bound is the 5 seconds and 10 ticks to
// spare.
constexpr uint32_t MESSAGE_AT_MOST = 510;

enum class Move { FIRST, LAST, PREV, NEXT };

void runMove(Move m) {
    switch (m) {
    case Move::FIRST: gotoFirst(); break;
    case Move::LAST: gotoLast(); break;
    case Move::PREV: gotoPrev(); break;
    case Move::NEXT: gotoNext(); break;
    }
}

// One move in one file. The message and the beep are expected separately because the options act
// on them separately: without Confirm a refusal still beeps, and with Quiet it still shows its
// message.
struct MoveCase {
    const char* what;
    Move move;
    int file_bytes;
    int32_t from;
    OptionFlags opts;
    int32_t to;
    const char* message;  // nullptr: nothing on screen
    uint32_t beeps;
};

const MoveCase MOVES[] = {
    {"next", Move::NEXT, THREE_RECORDS, 1, OPT_CONFIRM, 2, nullptr, 0},
    {"prev", Move::PREV, THREE_RECORDS, 3, OPT_CONFIRM, 2, nullptr, 0},
    {"first", Move::FIRST, THREE_RECORDS, 3, OPT_CONFIRM, 1, nullptr, 0},
    {"last", Move::LAST, THREE_RECORDS, 1, OPT_CONFIRM, 3, nullptr, 0},
    {"next onto a partial last record", Move::NEXT, 300, 1, OPT_CONFIRM, 2, nullptr, 0},
    {"first at first", Move::FIRST, THREE_RECORDS, 1, OPT_CONFIRM, 1, "Already at first record", 1},
    {"prev at first", Move::PREV, THREE_RECORDS, 1, OPT_CONFIRM, 1, "Already at first record", 1},
    {"last at last", Move::LAST, THREE_RECORDS, 3, OPT_CONFIRM, 3, "Already at last record", 1},
    {"next at last", Move::NEXT, THREE_RECORDS, 3, OPT_CONFIRM, 3, "Already at last record", 1},
    {"first at first, Confirm clear", Move::FIRST, THREE_RECORDS, 1, 0, 1, nullptr, 1},
    {"prev at first, Confirm clear", Move::PREV, THREE_RECORDS, 1, 0, 1, nullptr, 1},
    {"last at last, Confirm clear", Move::LAST, THREE_RECORDS, 3, 0, 3, nullptr, 1},
    {"next at last, Confirm clear", Move::NEXT, THREE_RECORDS, 3, 0, 3, nullptr, 1},
    {"next at last, Quiet", Move::NEXT, THREE_RECORDS, 3, OPT_CONFIRM | OPT_QUIET, 3,
     "Already at last record", 0},
    {"empty file: first", Move::FIRST, 0, 1, OPT_CONFIRM, 1, "Already at first record", 1},
    {"empty file: prev", Move::PREV, 0, 1, OPT_CONFIRM, 1, "Already at first record", 1},
    {"empty file: last", Move::LAST, 0, 1, OPT_CONFIRM, 1, "Already at last record", 1},
    {"empty file: next", Move::NEXT, 0, 1, OPT_CONFIRM, 1, "Already at last record", 1},
};

TEST(Navigation, MovesAndRefusalsAtEitherEnd) {
    for (const MoveCase& c : MOVES) {
        SCOPED_TRACE(c.what);
        Scenario s;
        s.writeFile("DATA.BIN", numberedRecords(c.file_bytes));
        // No key is queued behind the snapshot, so a message has to run out by itself, which is
        // what the clock is checked for below.
        s.snap("during");
        RunResult r = s.run([&c] {
            openForTest("DATA.BIN");
            options = c.opts;
            if (c.from != 1) loadRecord(c.from);
            // Position 7,9 is byte 121 of a record, past the 44 bytes that the last record of the
            // 300-byte file holds; the cursor must stay there all the same. Neither number is 0,
            // so a reset would show.
            editor.cursor_row = 7;
            editor.cursor_col = 9;
            runMove(c.move);
            probeRecordState();
            probe(" cursor=" + std::to_string(editor.cursor_row) + "," +
                  std::to_string(editor.cursor_col));
        });
        ASSERT_EQ(r.end, RunResult::End::RETURNED);
        // The loaded record is the target as read from the file; the cursor
        // keeps its grid position.
        int byte0 = c.file_bytes == 0 ? 0 : c.to;
        EXPECT_EQ(r.probe, "record=" + std::to_string(c.to) + " changed=0 byte0=" +
                               std::to_string(byte0) + " cursor=7,9");
        EXPECT_EQ(r.beeps, c.beeps);
        if (c.message) {
            EXPECT_TRUE(shows(r.snap("during"), c.message)) << r.snap("during").dump();
            EXPECT_GE(r.clock, MESSAGE_AT_LEAST);
            EXPECT_LE(r.clock, MESSAGE_AT_MOST);
        } else {
            EXPECT_TRUE(r.snaps.empty()) << "something waited for a key";
        }
        EXPECT_FALSE(shows(r.screen, "Already at")) << "the message must be gone";
    }
}

// The same refusal takes at least 400 ticks when no key comes, so a clock below 100 shows that the
// waiting Esc cut it short.
TEST(Navigation, EscEndsABoundaryMessageAtOnce) {
    Scenario s;
    s.writeFile("DATA.BIN", numberedRecords(THREE_RECORDS));
    s.key(KEY_ESC);
    RunResult r = s.run([] {
        openForTest("DATA.BIN");
        gotoFirst();
    });
    EXPECT_LT(r.clock, 100u);
}

TEST(Navigation, NoFileOpenMovesAndClearDoNothing) {
    Scenario s;
    RunResult r = s.run([] {
        // Record 2 of 3 leaves room to move either way, and the changed flag would bring up a save
        // question, so a command that overlooked the absence of a file would show in the state or
        // by a beep.
        editor.record_no = 2;
        editor.record_count = 3;
        editor.record[0] = 0x55;
        editor.changed = true;
        options = OPT_CONFIRM;
        gotoFirst();
        gotoPrev();
        gotoLast();
        gotoNext();
        clearRecord();
        probeRecordState();
    });
    EXPECT_EQ(r.probe, "record=2 changed=1 byte0=85");
    EXPECT_EQ(r.beeps, 0u);
    EXPECT_TRUE(r.snaps.empty());
}

// Jump still asks with no file open; its range is that of the file last
// closed, and an accepted number loads nothing.
TEST(Navigation, NoFileOpenJumpAsksAndLoadsNothing) {
    // 3 is the last number in range and 4 the first one past it, as record_count is set to 3 by
    // hand.
    for (const char* typed : {"3", "4"}) {
        SCOPED_TRACE(typed);
        Scenario s;
        s.snapAtRead("prompt").type(typed).key(KEY_ENTER).snap("after");
        RunResult r = s.run([] {
            useDefaultColours();
            editor.record_no = 2;
            editor.record_count = 3;
            editor.record[0] = 0x55;
            jumpToRecord();
            probeRecordState();
        });
        EXPECT_EQ(r.probe, "record=2 changed=0 byte0=85");
        EXPECT_EQ(r.snap("prompt").text(11, JUMP_LABEL_COL, 15), "Jump to Record:");
        bool refused = typed[0] == '4';
        EXPECT_EQ(hasSnap(r, "after") && shows(r.snap("after"), "Record out of range"), refused);
        EXPECT_EQ(r.beeps, refused ? 1u : 0u);
    }
}

// ---- Leaving a changed record ----

struct LeaveCase {
    const char* what;
    OptionFlags opts;
    // An empty string still presses Enter, which counts as No, whereas nullptr queues no keys at
    // all.
    const char* answer;  // typed at the question, then Enter; nullptr: none
    bool saved;
    uint32_t beeps;
};

const LeaveCase LEAVES[] = {
    {"answered Y", OPT_CONFIRM, "y", true, 1},
    {"answered N", OPT_CONFIRM, "n", false, 1},
    {"answered with Enter alone", OPT_CONFIRM, "", false, 1},
    {"Quiet: asked without a sound", OPT_CONFIRM | OPT_QUIET, "y", true, 0},
    {"AutoSave: no question", OPT_CONFIRM | OPT_AUTOSAVE, nullptr, true, 0},
};

TEST(Navigation, NextFromAChangedRecordOffersToSaveIt) {
    for (const LeaveCase& c : LEAVES) {
        SCOPED_TRACE(c.what);
        Scenario s;
        std::string original = numberedRecords(THREE_RECORDS);
        s.writeFile("DATA.BIN", original);
        if (c.answer) s.snap("question").type(c.answer).key(KEY_ENTER);
        RunResult r = s.run([&c] {
            openForTest("DATA.BIN");
            options = c.opts;
            // Byte 5 is altered instead of byte 0, so the probe can still identify the record by
            // byte 0 while the file shows whether the change was written.
            editor.record[5] = 0xAB;
            editor.changed = true;
            gotoNext();
            probeRecordState();
        });
        ASSERT_EQ(r.end, RunResult::End::RETURNED);
        EXPECT_EQ(r.probe, "record=2 changed=0 byte0=2");
        std::string expected = original;
        if (c.saved) expected[5] = static_cast<char>(0xAB);
        EXPECT_EQ(s.readFile("DATA.BIN"), expected);
        EXPECT_EQ(r.beeps, c.beeps);
        if (c.answer) {
            EXPECT_TRUE(shows(r.snap("question"), "Record may be altered. Save it?"));
        } else {
            EXPECT_TRUE(r.snaps.empty());
        }
        EXPECT_FALSE(shows(r.screen, "Save it?"));
    }
}

TEST(Navigation, SavingAPartialLastRecordKeepsTheFileLength) {
    Scenario s;
    s.writeFile("DATA.BIN", numberedRecords(300));
    s.type("y").key(KEY_ENTER);
    s.run([] {
        openForTest("DATA.BIN");
        loadRecord(2);
        // The whole 256-byte buffer is filled, although the file has just 300 - 256 = 44 bytes of
        // this record. A save that wrote the full buffer would lengthen the file to 512 bytes.
        std::fill(std::begin(editor.record), std::end(editor.record), 0xEE);
        editor.changed = true;
        gotoFirst();
    });
    std::string expected = numberedRecords(256) + std::string(44, '\xEE');
    EXPECT_EQ(s.readFile("DATA.BIN"), expected);
}

// ---- Jump ----

struct JumpCase {
    const char* typed;
    int records;
    int32_t to;  // 0: refused with "Record out of range"
};

// Leading digits count and what follows them is dropped, so 12ab is record 12, while text without
// a number is refused like 0. The jump starts at record 3, yet +7 goes to 7 and not to 10: a plus
// sign does not make a record number relative, as it does an offset. 40000 lies above 32767, the
// largest signed 16-bit value, and is refused when the file is one record shorter.
const JumpCase JUMPS[] = {
    {"12ab", 20, 12}, {"7", 20, 7}, {"+7", 20, 7}, {" 5", 20, 5}, {"20", 20, 20},
    {"0", 20, 0},     {"-3", 20, 0}, {"", 20, 0},  {"21", 20, 0}, {"abc", 20, 0},
    {"40000", 40000, 40000},         {"40000", 39999, 0},
};

TEST(Navigation, JumpGoesToTheTypedRecordOrRefusesIt) {
    for (const JumpCase& c : JUMPS) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\" in " + std::to_string(c.records));
        Scenario s;
        // Large files are made sparse: only the record numbers matter here.
        s.writeFile("DATA.BIN", "");
        std::filesystem::resize_file(s.path("DATA.BIN"),
                                     static_cast<uintmax_t>(c.records) * RECORD_SIZE);
        s.snap("prompt").type(c.typed).key(KEY_ENTER).snap("after");
        RunResult r = s.run([] {
            openForTest("DATA.BIN");
            // Starting from record 3, which is no target in the table, makes a refusal visible as
            // record 3 kept.
            loadRecord(3);
            jumpToRecord();
            probeRecordState();
            probe(std::string(" seek_text=") + seek_text);
        });
        ASSERT_EQ(r.end, RunResult::End::RETURNED);
        int32_t record = c.to ? c.to : 3;
        // The field converts letters to upper case, and the text stays.
        std::string stored = c.typed;
        // toupper needs a value in the range of unsigned char, and a plain char may be negative,
        // hence the inner cast. Typed 12ab is expected back as 12AB.
        for (char& ch : stored) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        // Byte 0 is 0 whichever record is loaded, since the enlarged file holds zeros, so the
        // record number has to identify the target. The text is expected back even after a
        // refusal.
        EXPECT_EQ(r.probe,
                  "record=" + std::to_string(record) + " changed=0 byte0=0 seek_text=" + stored);
        const Screen& prompt = r.snap("prompt");
        EXPECT_EQ(prompt.text(11, JUMP_LABEL_COL, 15), "Jump to Record:");
        EXPECT_TRUE(showsPicture(prompt, JUMP_TOP, JUMP_LEFT, JUMP_PROMPT));
        if (c.to == 0) {
            EXPECT_TRUE(shows(r.snap("after"), "Record out of range"));
            EXPECT_GE(r.clock, MESSAGE_AT_LEAST);
            EXPECT_LE(r.clock, MESSAGE_AT_MOST);
        } else {
            EXPECT_FALSE(hasSnap(r, "after")) << "nothing waited after the jump";
        }
        EXPECT_EQ(r.beeps, c.to == 0 ? 1u : 0u);
        EXPECT_FALSE(shows(r.screen, "Jump to Record:"));
    }
}

// An offset puts the cursor on its byte, in its record; a relative one
// counts from the byte under the cursor (here 274: record 2, row 1, col 2).
TEST(Navigation, JumpToAnOffsetPutsTheCursorOnThatByte) {
    // Both x (hexadecimal) and @ (decimal) mark an offset. x3E7 is 999 = 3 * 256 + 231, so record
    // 4, and 231 = 14 * 16 + 7 gives row and column. +x10 is 274 + 16 = 290, byte 34 of record 2,
    // and -@19 is 255, the last byte of record 1. -@275 would be -1 and is refused.
    struct { const char* typed; const char* landed; } cases[] = {
        {"x3E7", "record=4 row=14 col=7"},  // the last byte of 1000
        {"@0", "record=1 row=0 col=0"},
        {"+x10", "record=2 row=2 col=2"},
        {"-@19", "record=1 row=15 col=15"},
        {"x3E8", "refused"},  // past the end, though record 4 holds it
        {"-@275", "refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Scenario s;
        s.writeFile("DATA.BIN", numberedRecords(1000));
        s.type(c.typed).key(KEY_ENTER).snap("after");
        RunResult r = s.run([] {
            openForTest("DATA.BIN");
            loadRecord(2);
            editor.cursor_row = 1;
            editor.cursor_col = 2;
            jumpToRecord();
            // The order of the fields matters to the checks below, which cut the text at byte0 and
            // take the single character after "record=", so the records used here must have one
            // digit.
            probe("record=" + std::to_string(editor.record_no) + " row=" +
                  std::to_string(editor.cursor_row) + " col=" + std::to_string(editor.cursor_col) +
                  " byte0=" + std::to_string(editor.record[0]));
        });
        const bool refused = std::string(c.landed) == "refused";
        EXPECT_EQ(hasSnap(r, "after") && shows(r.snap("after"), "Record out of range"), refused);
        if (refused) {
            EXPECT_EQ(r.probe, "record=2 row=1 col=2 byte0=2");
        } else {
            EXPECT_EQ(r.probe.substr(0, r.probe.find(" byte0")), c.landed);
            // The record was read from the file: its bytes hold its number.
            EXPECT_EQ(r.probe.substr(r.probe.find("byte0=") + 6), r.probe.substr(7, 1));
        }
    }
}

TEST(Navigation, JumpShowsTheTypedNumberInItsField) {
    Scenario s;
    s.writeFile("DATA.BIN", numberedRecords(THREE_RECORDS));
    s.type("2").snap("typed").key(KEY_ENTER);
    RunResult r = s.run([] {
        useDefaultColours();
        openForTest("DATA.BIN");
        jumpToRecord();
    });
    const Screen& typed = r.snap("typed");
    EXPECT_EQ(typed.ch(11, JUMP_FIELD_COL), '2');
    // The field has its colour over its full 18 columns, 39 to 56, beyond the one digit typed;
    // column 57, still inside the frame, has the box's colour again.
    for (int col = JUMP_FIELD_COL; col < JUMP_FIELD_COL + JUMP_FIELD_CHARS; ++col)
        EXPECT_EQ(typed.attr(11, col), DEFAULT_COLOURS.role[BOX_ENTRY]);
    EXPECT_EQ(typed.attr(11, JUMP_FIELD_COL + JUMP_FIELD_CHARS), DEFAULT_COLOURS.role[BOX]);
    EXPECT_EQ(typed.attr(11, JUMP_LABEL_COL), DEFAULT_COLOURS.role[BOX]);
}

TEST(Navigation, JumpCancelledWithEscChangesNothingAndEmptiesSeekText) {
    for (const char* typed : {"", "2"}) {
        SCOPED_TRACE(typed);
        Scenario s;
        s.writeFile("DATA.BIN", numberedRecords(THREE_RECORDS));
        s.type(typed).key(KEY_ESC);
        RunResult r = s.run([] {
            // An old text is put in first, so the empty result shows that Esc clears it, unlike a
            // refused number, whose text stays.
            std::snprintf(seek_text, SEEK_TEXT_SIZE, "abc");
            openForTest("DATA.BIN");
            // An unsaved change must survive the cancelled jump: 0x77 is the 119 in the probe, and
            // the changed flag stays set.
            editor.record[0] = 0x77;
            editor.changed = true;
            jumpToRecord();
            probeRecordState();
            probe(std::string(" seek_text=") + seek_text);
        });
        EXPECT_EQ(r.probe, "record=1 changed=1 byte0=119 seek_text=");
        EXPECT_EQ(r.beeps, 0u);
    }
}

// Record 1 is both the start and the target. Yes writes 0x77 and reads it back as 119; No drops
// the change, and reloading brings back the 1 from the file.
TEST(Navigation, JumpFromAChangedRecordAsksAndReloadsEvenTheSameRecord) {
    for (const char* answer : {"y", "n"}) {
        SCOPED_TRACE(answer);
        Scenario s;
        std::string original = numberedRecords(THREE_RECORDS);
        s.writeFile("DATA.BIN", original);
        s.type("1").key(KEY_ENTER).snap("question").type(answer).key(KEY_ENTER);
        RunResult r = s.run([] {
            openForTest("DATA.BIN");
            editor.record[0] = 0x77;
            editor.changed = true;
            jumpToRecord();
            probeRecordState();
        });
        EXPECT_TRUE(shows(r.snap("question"), "Current record may be altered. Save it?"));
        bool yes = answer[0] == 'y';
        EXPECT_EQ(r.probe, std::string("record=1 changed=0 byte0=") + (yes ? "119" : "1"));
        std::string expected = original;
        if (yes) expected[0] = 0x77;
        EXPECT_EQ(s.readFile("DATA.BIN"), expected);
    }
}

// ---- Clear ----

struct ClearCase {
    const char* what;
    OptionFlags opts;
    const char* answer;  // nullptr: no question expected
    bool cleared;
    // Quiet does not lower this count, unlike at the question asked when leaving a changed record.
    uint32_t beeps;
};

const ClearCase CLEARS[] = {
    {"Confirm clear: at once", OPT_HEX, nullptr, true, 0},
    {"in View", OPT_VIEW, nullptr, true, 0},
    {"Confirm, answered Y", OPT_CONFIRM | OPT_HEX, "y", true, 1},
    {"Confirm, answered N", OPT_CONFIRM | OPT_HEX, "n", false, 1},
    {"Confirm and Quiet: the question still sounds", OPT_CONFIRM | OPT_QUIET | OPT_VIEW, "y",
     true, 1},
};

// Clear zeroes the buffer and sets the changed flag, but the file must still equal the original
// afterwards. Answering N leaves both buffer and flag as they were.
TEST(Navigation, ClearEmptiesTheRecordBufferOnly) {
    for (const ClearCase& c : CLEARS) {
        SCOPED_TRACE(c.what);
        Scenario s;
        std::string original = numberedRecords(THREE_RECORDS);
        s.writeFile("DATA.BIN", original);
        if (c.answer) s.snap("question").type(c.answer).key(KEY_ENTER);
        RunResult r = s.run([&c] {
            openForTest("DATA.BIN");
            options = c.opts;
            clearRecord();
            probeRecordState();
        });
        EXPECT_EQ(r.probe, c.cleared ? "record=1 changed=1 byte0=0" : "record=1 changed=0 byte0=1");
        EXPECT_EQ(r.beeps, c.beeps);
        if (c.answer) EXPECT_TRUE(shows(r.snap("question"), "Clear current record?"));
        else EXPECT_TRUE(r.snaps.empty());
        EXPECT_EQ(s.readFile("DATA.BIN"), original);
    }
}

// The flag follows the command and not a comparison of contents: byte 0 is zero before and after,
// and changed is still 1.
TEST(Navigation, ClearMarksEvenAnAllZeroRecordChanged) {
    Scenario s;
    s.writeFile("DATA.BIN", std::string(RECORD_SIZE, '\0'));
    RunResult r = s.run([] {
        openForTest("DATA.BIN");
        options = OPT_VIEW;
        clearRecord();
        probeRecordState();
    });
    EXPECT_EQ(r.probe, "record=1 changed=1 byte0=0");
}

}  // namespace
