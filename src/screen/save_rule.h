// The rule applied before a changed record is left: save it at once with
// AutoSave, otherwise ask. Every command that leaves the record (a move, a
// jump, Seek, New, Quit) asks this first and goes on only when it may.
#pragma once

#include <string>

#include "model/file_result.h"

constexpr const char* ASK_SAVE_RECORD = "Record may be altered. Save it?";
constexpr const char* ASK_SAVE_CURRENT = "Current record may be altered. Save it?";

// Done when the record may be left: it is unchanged, it was saved, or the
// user chose not to save it. Otherwise a save was asked for (by AutoSave or
// the answer yes) and did not happen: the caller reports the result, keeps
// the record, its changes and the cursor, and abandons the command.
FileResult offerSave(const char* question);

// Save the record; when another program changed it on disk since it was
// read, only after the user has answered yes to saving over it, AutoSave or
// not. CHANGED_ON_DISK when the answer was no (nothing more to say). The
// first save to a device asks once more, naming it, unless AutoSave is on;
// NOT_ALLOWED when that answer was no.
FileResult saveRecordAsked();

// "NAME changed on disk since record N was read. Save over it?", the name
// fitted to the question's line.
std::string changedOnDiskQuestion();
