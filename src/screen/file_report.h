// Telling the user what an access to the edited file came to: the commands
// that read, save or open call these with the result they got, so that the
// record file code below never opens a dialog.
#pragma once

#include <string>
#include <vector>

#include "model/file_result.h"

// Shows why a record could not be read or saved, or why the file is
// read-only (with the sound unless Quiet); nothing for a result that is ok,
// had no file to work on, or was left unsaved at the user's answer. True
// when the result is ok.
bool reportFileResult(const FileResult& result);

// True when the edited file is read-only, after the refusal has sounded
// (unless Quiet) and been shown, with the reason, as a timed message.
bool refusedAsReadOnly();

// The lines that say a file could not be opened: "Unable to open" with
// its full name, fitted to the box, on a line of its own, then the reason.
std::vector<std::string> openFailureLines(const std::string& name, const FileResult& result);
