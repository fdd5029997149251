// The rule applied before a changed record is left: save it at once with
// AutoSave, otherwise ask. Every command that leaves the record (a move, a
// jump, Seek, New, Quit) asks this first and goes on only when it may.
#pragma once

constexpr const char* ASK_SAVE_RECORD = "Record may be altered. Save it?";
constexpr const char* ASK_SAVE_CURRENT = "Current record may be altered. Save it?";

// True when the record may be left: it is unchanged, it was saved, or the
// user chose not to save it. False when a save was asked for (by AutoSave
// or the answer yes) and failed: the caller must then keep the record, its
// changes and the cursor, and abandon the command.
bool offerSave(const char* question);

// Save the record, as the Save command does. The first save to a device
// asks once more, naming it; false when that answer was No (the record
// stays changed) or the save failed.
bool saveRecordAsked();
