// Every change to the current record goes through here, so that it can be
// taken back: the editor's one RecordHistory, fed by typing, Clear, Revert,
// loads and saves, and read by the screen to show the changed bytes.
#pragma once

#include <cstdint>
#include <optional>

#include "model/editor_state.h"
#include "model/record_history.h"

// Write count bytes into the current record at index, as one undoable step,
// and mark the record changed.
void changeRecordBytes(int index, const uint8_t* bytes, int count,
                       StepMerge merge = StepMerge::NEW_STEP);

// Take back the last step, or take the next undone one again; the record
// counts as changed exactly when it then differs from the record as read or
// last saved. Nothing when there is no such step.
std::optional<StepSpan> undoRecordStep();
std::optional<StepSpan> redoRecordStep();

// The byte at index differs from the record as read or last saved; and
// whether any byte does.
bool byteChanged(int index);
bool recordDiffersFromSaved();

// Called by the record file access: the current record was just read, or
// just written to the file over the bytes overwritten.
void historyRecordLoaded();
void historyRecordSaved(const uint8_t* overwritten);
