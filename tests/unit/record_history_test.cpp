// The history model alone: steps taken back and again, saves logged per
// record and turned into steps when a record is read again, and its bounds.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/record_history.h"

namespace {

using Image = RecordHistory::Image;

Image filled(uint8_t value) {
    Image image;
    image.fill(value);
    return image;
}

Image with(Image image, int index, uint8_t value) {
    image[index] = value;
    return image;
}

// A record and its history, changed the way the editor changes them.
struct Record {
    RecordHistory history;
    Image bytes = filled(0x11);
    int64_t start = 0;

    void load(int64_t at, const Image& in_file, const std::string& file = "C:\\DATA.BIN") {
        start = at;
        bytes = in_file;
        history.recordLoaded(file, at, bytes.data());
    }
    void set(int index, uint8_t value, StepMerge merge = StepMerge::NEW_STEP) {
        history.bytesChanged(index, &bytes[index], &value, 1, merge);
        bytes[index] = value;
    }
    void setAll(uint8_t value) {
        Image after = filled(value);
        history.bytesChanged(0, bytes.data(), after.data(), RECORD_SIZE);
        bytes = after;
    }
    void save() { history.recordSaved(bytes.data(), history.asSaved().data()); }
    bool undo() { return history.undo(bytes.data()).has_value(); }
    bool redo() { return history.redo(bytes.data()).has_value(); }
    // The first bytes, as hex pairs, to compare with a line of expectations.
    std::string head(int n = 3) const {
        std::string s;
        static const char digits[] = "0123456789ABCDEF";
        for (int i = 0; i < n; ++i) {
            s += digits[bytes[i] >> 4];
            s += digits[bytes[i] & 15];
        }
        return s;
    }
};

TEST(RecordHistory, UndoAndRedoWalkTheStepsAndANewStepDropsTheUndoneOnes) {
    Record r;
    r.load(0, filled(0x11));
    r.set(0, 0xA1);
    r.set(0, 0xAB, StepMerge::WITH_LAST);  // the second digit of the same byte
    r.set(1, 0x22);
    r.setAll(0x00);  // Clear
    EXPECT_EQ(r.head(), "000000");

    struct { bool undo; bool took; const char* head; } walk[] = {
        {true, true, "AB2211"},  {true, true, "AB1111"},  {true, true, "111111"},
        {true, false, "111111"}, {false, true, "AB1111"}, {false, true, "AB2211"},
        {false, true, "000000"}, {false, false, "000000"}, {true, true, "AB2211"},
    };
    for (const auto& w : walk) {
        EXPECT_EQ(w.undo ? r.undo() : r.redo(), w.took) << w.head;
        EXPECT_EQ(r.head(), w.head);
    }
    r.set(2, 0x33);  // new typing: the Clear can no longer be redone
    EXPECT_FALSE(r.redo());
    EXPECT_EQ(r.head(), "AB2233");
    EXPECT_EQ(r.history.asSaved(), filled(0x11));
}

TEST(RecordHistory, ASecondDigitOnAnotherByteIsAStepOfItsOwn) {
    Record r;
    r.load(0, filled(0x11));
    r.set(0, 0x41);
    r.set(5, 0x13, StepMerge::WITH_LAST);  // a click moved the cursor between the digits
    ASSERT_TRUE(r.undo());
    EXPECT_EQ(r.bytes[5], 0x11);
    EXPECT_EQ(r.bytes[0], 0x41);
}

TEST(RecordHistory, UndoGoesOnPastASaveAndTheSavedImageIsWhatChangesAreMeasuredFrom) {
    Record r;
    r.load(0, filled(0x11));
    r.set(0, 0xAA);
    r.save();
    EXPECT_EQ(r.history.asSaved()[0], 0xAA);
    EXPECT_EQ(r.history.savesKept(), 1u);
    ASSERT_TRUE(r.undo());
    EXPECT_EQ(r.head(), "111111");
    EXPECT_EQ(r.history.asSaved()[0], 0xAA);  // the file still holds the saved byte
    r.save();                                  // saved again: the save is taken back in the file
    EXPECT_EQ(r.history.asSaved(), filled(0x11));
    r.save();  // nothing new written: nothing logged
    EXPECT_EQ(r.history.savesKept(), 2u);
}

TEST(RecordHistory, ARecordReadAgainCanUndoItsSavesOneByOneAndOtherRecordsKeepTheirOwn) {
    Record r;
    r.load(0, filled(0x11));
    r.set(0, 0xA1);
    r.save();  // record 1: 11 -> A1
    r.load(256, filled(0x55));
    r.setAll(0x66);
    r.save();  // record 2: 55 -> 66
    r.load(0, with(filled(0x11), 0, 0xA1));
    r.set(1, 0xB2);
    r.save();  // record 1: A1 11 -> A1 B2

    r.load(256, filled(0x66));
    ASSERT_TRUE(r.undo());
    EXPECT_EQ(r.bytes, filled(0x55));
    EXPECT_FALSE(r.undo());

    const Image now = with(with(filled(0x11), 0, 0xA1), 1, 0xB2);
    r.load(0, now);
    const char* back[] = {"A11111", "111111"};
    for (const char* expected : back) {
        ASSERT_TRUE(r.undo());
        EXPECT_EQ(r.head(), expected);
    }
    EXPECT_FALSE(r.undo());
    ASSERT_TRUE(r.redo());
    ASSERT_TRUE(r.redo());
    EXPECT_EQ(r.bytes, now);  // the last save's image is the record as read
    EXPECT_FALSE(r.redo());
}

TEST(RecordHistory, KeepsTheLastSavesAndStepsOnly) {
    Record r;
    Image in_file[2] = {filled(0x00), filled(0x00)};  // two records, saved in turn
    const size_t saves = RecordHistory::MAX_SAVES_KEPT + 5;
    for (size_t i = 0; i < saves; ++i) {
        r.load(static_cast<int64_t>(i % 2) * RECORD_SIZE, in_file[i % 2]);
        r.set(0, static_cast<uint8_t>(i % 250 + 1));
        r.save();
        in_file[i % 2] = r.bytes;
    }
    EXPECT_EQ(r.history.savesKept(), RecordHistory::MAX_SAVES_KEPT);

    r.load(0, in_file[0]);
    size_t undone = 0;
    while (r.undo()) ++undone;
    EXPECT_EQ(undone, RecordHistory::MAX_SAVES_KEPT / 2);

    for (size_t i = 0; i < RecordHistory::MAX_STEPS_KEPT + 3; ++i)
        r.set(static_cast<int>(i % RECORD_SIZE), static_cast<uint8_t>(i));
    undone = 0;
    while (r.undo()) ++undone;
    EXPECT_EQ(undone, RecordHistory::MAX_STEPS_KEPT);
}

// Undo past a save, in a record read again, goes only as far back as the
// file still holds what the saves wrote: where another program wrote into
// the record since, the bytes a save overwrote would go back over its change
// unseen, and a save after the undo would write them with no question.
TEST(RecordHistory, ARecordReadAgainUndoesOnlyTheSavesTheFileStillHolds) {
    const Image as_read = filled(0x11);
    const Image first = with(as_read, 0, 0xA1);
    const Image others = with(first, 5, 0x5A);  // another program's byte
    const Image second = with(others, 1, 0xB2);
    struct {
        const char* name;
        bool second_save;     // a save of the record with the other byte in it
        Image read_again;     // the record when it is read again
        std::vector<Image> undone;  // each undo's record, until none is left
    } cases[] = {
        {"as_saved", false, first, {as_read}},
        {"changed_since", false, others, {}},
        {"changed_since_the_second_save", true, with(second, 9, 0x99), {}},
        {"changed_between_the_saves", true, second, {others}},
    };
    for (const auto& c : cases) {
        Record r;
        r.load(0, as_read);
        r.set(0, 0xA1);
        r.save();
        if (c.second_save) {
            r.load(RECORD_SIZE, filled(0x22));  // away, and back to find the byte
            r.load(0, others);
            r.set(1, 0xB2);
            r.save();
        }
        r.load(RECORD_SIZE, filled(0x22));
        r.load(0, c.read_again);
        for (const Image& expected : c.undone) {
            ASSERT_TRUE(r.undo()) << c.name;
            EXPECT_EQ(r.bytes, expected) << c.name;
        }
        EXPECT_FALSE(r.undo()) << c.name;
    }
}

// Saves belong to their file: another file's record at the same offset has
// none, and the file opened again has all of its own.
TEST(RecordHistory, EachFileKeepsItsOwnSavesAcrossClosingIt) {
    Record r;
    r.load(0, filled(0x11), "C:\\A.BIN");
    r.setAll(0x22);
    r.save();
    r.set(5, 0x33);  // unsaved when the file is closed: gone with it
    r.history.fileClosed();
    EXPECT_FALSE(r.history.canUndo());

    r.load(0, filled(0x11), "C:\\B.BIN");
    EXPECT_FALSE(r.history.canUndo());
    r.history.fileClosed();

    r.load(0, filled(0x22), "C:\\A.BIN");
    ASSERT_TRUE(r.undo());
    EXPECT_EQ(r.bytes, filled(0x11));
    EXPECT_FALSE(r.undo());
}

}  // namespace
