#include "commands/undo_commands.h"

#include <optional>

#include "model/editor_state.h"
#include "model/record_edits.h"
#include "tui/keyboard.h"
#include "tui/message_box.h"
#include "tui/yes_no.h"

namespace {

constexpr int WARNING_SECONDS = 3;
constexpr const char* NOTHING_TO_UNDO = "Nothing to undo";
constexpr const char* NOTHING_TO_REDO = "Nothing to redo";
constexpr const char* ASK_REVERT = "Revert current record?";

// Like the refusals at either end of the file: a sound unless Quiet, the
// message only when Confirm asks for it.
void refuseStep(const char* text) {
    warnSound();
    if (optionSet(OPT_CONFIRM)) showMsg(MsgMode::TIMED, WARNING_SECONDS, "", text);
}

// After a step of a few bytes the cursor stands on the first, so the user sees
// what was taken back; a step over the whole record leaves it where it is.
void showStep(const std::optional<StepSpan>& span, const char* refusal) {
    if (!span) {
        refuseStep(refusal);
        return;
    }
    if (span->count < RECORD_SIZE) {
        editor.cursor_row = static_cast<int16_t>(span->index / GRID_COLUMNS);
        editor.cursor_col = static_cast<int16_t>(span->index % GRID_COLUMNS);
    }
}

}  // namespace

void undoEdit() {
    if (!fileOpen()) return;
    showStep(undoRecordStep(), NOTHING_TO_UNDO);
}

void redoEdit() {
    if (!fileOpen()) return;
    showStep(redoRecordStep(), NOTHING_TO_REDO);
}

void revertRecord() {
    if (!fileOpen()) return;
    // Nothing differs (a Clear of zeros, say): the mark goes, nothing is asked.
    if (!recordDiffersFromSaved()) {
        editor.changed = false;
        return;
    }
    if (optionSet(OPT_CONFIRM)) {
        warnSound();
        if (!askYesNo(ASK_REVERT)) return;
    }
    changeRecordBytes(0, record_history.asSaved().data(), RECORD_SIZE);
    editor.changed = false;
}
