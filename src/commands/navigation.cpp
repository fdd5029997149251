#include "commands/navigation.h"

#include <cstring>

#include "commands/jump_target.h"
#include "model/editor_state.h"
#include "model/read_only.h"
#include "model/record_edits.h"
#include "model/record_file.h"
#include "screen/eof_warning.h"
#include "screen/file_report.h"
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

// The Jump prompt: its window, label and the field for a record number or
// a byte offset. The field holds the longest offset a file can have, with
// its sign and marker ("-@1125899906842623"), and so every record number.
constexpr int JUMP_TOP = 9, JUMP_BOTTOM = 13;
constexpr const char* JUMP_TITLE = "[ Jump ]";
constexpr const char* JUMP_LABEL = "Jump to Record:";
constexpr int JUMP_ROW = 2;
constexpr int JUMP_LABEL_COL = 2;
constexpr int JUMP_FIELD_COL = 18;
constexpr int JUMP_FIELD_CHARS = 18;
constexpr int JUMP_WIDTH = JUMP_FIELD_COL + JUMP_FIELD_CHARS + 2;  // columns 21 to 58, centred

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
    if (reportFileResult(offerSave(ASK_SAVE_RECORD))) reportFileResult(loadRecord(n));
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

// Ask for a record number or an offset in seek_text; false unless ended
// with Enter. The field starts empty; what is typed stays in seek_text for
// the next Seek and for the configuration file.
bool askJumpTarget() {
    const int left = (SCREEN_COLS - JUMP_WIDTH) / 2;
    PromptBox box(JUMP_TOP, left, JUMP_BOTTOM, left + JUMP_WIDTH - 1, JUMP_TITLE);
    box.label(JUMP_ROW, JUMP_LABEL_COL, JUMP_LABEL);
    std::memset(seek_text, 0, SEEK_TEXT_SIZE);
    return box.edit(seek_text, JUMP_ROW, JUMP_FIELD_COL, JUMP_FIELD_CHARS, CaseMode::UPPER) ==
           KEY_ENTER;
}

}  // namespace

void gotoFirst() { moveWithin(Towards::FIRST, 1); }
void gotoLast() { moveWithin(Towards::LAST, editor.record_count); }
void gotoPrev() { moveWithin(Towards::FIRST, editor.record_no - 1); }
void gotoNext() { moveWithin(Towards::LAST, editor.record_no + 1); }

void jumpToRecord() {
    if (!askJumpTarget()) return;

    const JumpTarget target =
        jumpTarget(seek_text, cursorFilePos(), editor.file_length, editor.record_count);
    if (target.kind == JumpTarget::Kind::OUT_OF_RANGE) {
        warnSound();
        showWarning(OUT_OF_RANGE);
        return;
    }
    if (!reportFileResult(offerSave(ASK_SAVE_CURRENT))) return;
    if (target.kind == JumpTarget::Kind::RECORD)
        reportFileResult(loadRecord(target.value));
    else
        reportFileResult(loadRecordAt(target.value));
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
