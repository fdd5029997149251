// Telling the user what an access to the edited file came to: the commands
// that read, save or open call these with the result they got.
#pragma once

#include <string>
#include <vector>

#include "app/file_result.h"

// Shows why a record could not be read or saved, or why the file is
// read-only (with the sound unless Quiet); nothing for a result that is ok
// or had no file to work on. True when the result is ok.
bool reportFileResult(const FileResult& result);

// The lines that say a file could not be opened: "Unable to open" with
// its full name, fitted to the box, on a line of its own, then the reason.
std::vector<std::string> openFailureLines(const std::string& name, const FileResult& result);
