/*
 * Tells record_history of edits, loads and saves of the current record, and settles editor.changed
 * after an edit, undo or redo.
 */
#include "model/record_edits.h"

#include <cstring>

#include "model/editor_state.h"

void changeRecordBytes(int index, const uint8_t* bytes, int count, StepMerge merge) {
    // Told first, while editor.record still holds the old bytes; the copy below overwrites them.
    record_history.bytesChanged(index, editor.record + index, bytes, count, merge);
    std::memmove(editor.record + index, bytes, static_cast<size_t>(count));
    editor.changed = true;
}

namespace {

std::optional<StepSpan> settleChanged(std::optional<StepSpan> span) {
    // Compared rather than cleared: undoing a step after a save can make the record differ from
    // the saved one again.
    if (span) editor.changed = recordDiffersFromSaved();
    return span;
}

}  // namespace

std::optional<StepSpan> undoRecordStep() {
    return settleChanged(record_history.undo(editor.record));
}

std::optional<StepSpan> redoRecordStep() {
    return settleChanged(record_history.redo(editor.record));
}

bool byteChanged(int index) { return editor.record[index] != record_history.asSaved()[index]; }

bool recordDiffersFromSaved() {
    return std::memcmp(editor.record, record_history.asSaved().data(), RECORD_SIZE) != 0;
}

void historyRecordLoaded() {
    // history_name and record_start identify the record, so both must be set before this call.
    record_history.recordLoaded(editor.history_name, editor.record_start, editor.record);
}
void historyRecordSaved(const uint8_t* overwritten) {
    record_history.recordSaved(editor.record, overwritten);
}
