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

// Why name cannot be expanded when it counts from its drive's current
// directory and the system cannot give that directory ("Current directory
// no longer exists", its path too long, a name in it that holds "\"); ""
// when nothing is in the way.
std::string currentDirProblem(const char* name);

// A name from the command line is a Linux file name: "x:y" names a file in
// the current folder, not drive X, and "\" is a character of a name, which
// the DOS form would read as a separator and so take for another file. The
// name in the form expandPath takes, or false, with the reason in *why,
// when it must be refused. A ".." counts as the system counts it: after a
// link to a folder it leads out of the folder linked to.
bool commandLineNameToDos(const std::string& name, std::string* dos_name, std::string* why);

// What a refused command-line name is told.
constexpr const char* BACKSLASH_IN_NAME = "Names holding \\ cannot be opened";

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
