// Expanding a file name into the full DOS path of the edited file.
#pragma once

#include <string>

#include "model/file_result.h"

// Expand name as given on the command line or typed at the Open prompt:
// drive (the current one when none is named), the current directory of that
// drive unless the path starts with "\" or "/", then the components, with "."
// dropped and ".." removing the previous directory; "/" separates like "\".
// The result keeps the spelling it was given; false when it would be longer
// than the system allows (*full then holds the whole expansion).
bool expandPath(const char* name, std::string* full);

// True when name counts from its drive's current directory and the system
// no longer knows that directory (it was removed while the program ran).
bool currentDirGone(const char* name);

// Open a file for the editor by its expanded path: for update, or for
// reading only (editor.read_only, with the system's reason in
// editor.read_only_why) when it may not be written. Sets editor.file_name to
// the upper-case path when it fits, and *shown_name to the name a message
// about it shows. A name that needs a current directory that is gone fails,
// with file_name empty.
FileResult openEditedFile(const char* name, std::string* shown_name);

// Open, measure and load record 1 with the cursor at its first byte, as the
// openers do. OPEN_FAILED when the file could not be opened or measured (no
// file is open then); a record that could not be read is READ_FAILED with
// the file open.
FileResult openForEditing(const char* name, std::string* shown_name);
