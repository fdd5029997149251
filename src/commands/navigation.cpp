#include "commands/navigation.h"

#include <algorithm>
#include <cstring>

#include "model/editor_state.h"
#include "model/read_only.h"
#include "model/record_edits.h"
#include "model/record_file.h"
#include "model/typed_number.h"
#include "screen/record_view.h"
#include "tui/keyboard.h"
#include "tui/line_editor.h"
#include "tui/message_box.h"
#include "tui/prompt_box.h"
#include "tui/yes_no.h"

namespace {

constexpr int WARNING_SECONDS = 3;
constexpr const char* AT_FIRST = "Already at first record";
constexpr const char* AT_LAST = "Already at last record";
constexpr const char* OUT_OF_RANGE = "Record out of range";
constexpr const char* ASK_CLEAR = "Clear current record?";

// The Jump prompt: its window, label and the record-number field.
constexpr int JUMP_TOP = 9, JUMP_BOTTOM = 13;
constexpr int JUMP_WIDTH = 25;  // columns 27 to 51, centred
constexpr const char* JUMP_TITLE = "[ Jump ]";
constexpr const char* JUMP_LABEL = "Jump to Record:";
constexpr int JUMP_ROW = 2;
constexpr int JUMP_LABEL_COL = 2;
constexpr int JUMP_FIELD_COL = 18;
constexpr int JUMP_DIGITS = 5;

void warnSound() {
    if (!optionSet(OPT_QUIET)) beep();
}

void showWarning(const char* text) { showMsg(MsgMode::TIMED, WARNING_SECONDS, "", text); }

// The refusal at either end of the file: a sound, and the message only
// when Confirm asks for it.
void refuseAtBoundary(const char* text) {
    warnSound();
    if (optionSet(OPT_CONFIRM)) showWarning(text);
}

// Leave the current record for record n, offering to save it first; a
// failed save keeps the record.
void moveTo(int64_t n) {
    if (offerSave(ASK_SAVE_RECORD)) loadRecord(n);
}

// Record 1 counts as the last record of an empty file too, so that no move
// leads to record 0 or past the end.
bool atLastRecord() { return editor.record_no >= editor.record_count; }
bool atFirstRecord() { return editor.record_no <= 1; }

// The end of the file a move heads for.
enum class Towards { FIRST, LAST };

// First, Last, Prev and Next: refused when already at the end the move heads
// for, else to the target record.
void moveWithin(Towards end, int64_t target) {
    if (!fileOpen()) return;
    const bool at_end = end == Towards::FIRST ? atFirstRecord() : atLastRecord();
    if (at_end) {
        refuseAtBoundary(end == Towards::FIRST ? AT_FIRST : AT_LAST);
        return;
    }
    moveTo(target);
}

// The record number typed at the Jump prompt: blanks, one sign, digits up to
// the first other character; no digits give 0. A number too large stays
// too large (the reader saturates), so it is out of range like any other.
int64_t typedNumber(const char* text) {
    return readTypedNumber(text, 10, LeadingBlanks::SKIPPED).wide;
}

// The field takes every digit of the last record's number, and never fewer
// than five; the window widens by the extra digits, still centred.
int jumpDigits() {
    int digits = 1;
    for (int64_t n = editor.record_count; n >= 10; n /= 10) ++digits;
    return std::max(digits, JUMP_DIGITS);
}

// Ask for a record number in seek_text; false unless ended with Enter. The
// field starts empty; what is typed stays in seek_text for the next Seek and
// for the configuration file.
bool askRecordNumber() {
    const int digits = jumpDigits();
    const int width = JUMP_WIDTH + digits - JUMP_DIGITS;
    const int left = (SCREEN_COLS - width) / 2;
    PromptBox box(JUMP_TOP, left, JUMP_BOTTOM, left + width - 1, JUMP_TITLE);
    box.label(JUMP_ROW, JUMP_LABEL_COL, JUMP_LABEL);
    std::memset(seek_text, 0, SEEK_TEXT_SIZE);
    return box.edit(seek_text, JUMP_ROW, JUMP_FIELD_COL, digits, CaseMode::UPPER) == KEY_ENTER;
}

}  // namespace

void gotoFirst() { moveWithin(Towards::FIRST, 1); }
void gotoLast() { moveWithin(Towards::LAST, editor.record_count); }
void gotoPrev() { moveWithin(Towards::FIRST, editor.record_no - 1); }
void gotoNext() { moveWithin(Towards::LAST, editor.record_no + 1); }

void jumpToRecord() {
    if (!askRecordNumber()) return;

    int64_t n = typedNumber(seek_text);
    if (n < 1 || n > editor.record_count) {
        warnSound();
        showWarning(OUT_OF_RANGE);
        return;
    }
    if (!offerSave(ASK_SAVE_CURRENT)) return;
    loadRecord(n);
    drawRecord();
    warnIfBeyondEof();
}

void clearRecord() {
    if (!fileOpen() || refusedAsReadOnly()) return;
    if (optionSet(OPT_CONFIRM)) {
        beep();  // this question sounds even in Quiet
        if (!askYesNo(ASK_CLEAR)) return;
    }
    const uint8_t zeros[RECORD_SIZE] = {};
    changeRecordBytes(0, zeros, RECORD_SIZE);
}
