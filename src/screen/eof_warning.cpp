/*
 * Compares the cursor's place with the file length and sounds the warning.
 */
#include "screen/eof_warning.h"

#include "model/editor_state.h"
#include "tui/keyboard.h"
#include "tui/message_box.h"

namespace {

constexpr int BEYOND_EOF_SECONDS = 2;
constexpr const char* BEYOND_EOF_TEXT = "Cursor is beyond End-Of-File";

}  // namespace

void warnIfBeyondEof() {
    // In a 100-byte file position 99 is the last byte and position 100 warns.
    if (cursorFilePos() + 1 > editor.file_length) warnBeyondEof();
}

void warnBeyondEof() {
    // Otherwise position 0 of an empty file would warn.
    if (editor.file_length == 0) return;
    beep();  // even in Quiet: this warning always sounds
    if (optionSet(OPT_CONFIRM)) showMsg(MsgMode::TIMED, BEYOND_EOF_SECONDS, "", BEYOND_EOF_TEXT);
}
