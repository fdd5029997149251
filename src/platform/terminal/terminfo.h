// The terminal's terminfo entry, found in the terminfo folders and read
// from its compiled file.
#pragma once

#include <optional>

#include "platform/terminal/codec/terminal_traits.h"

// What the entry for term says, or nothing when term is null, empty or not
// a name an entry can have, or no terminfo folder holds a well-formed
// entry for it. The folders are searched as the terminfo library searches
// them: TERMINFO, ~/.terminfo, TERMINFO_DIRS (an empty part meaning the
// system's folders), then the system's folders.
std::optional<TerminalCapabilities> readTerminfo(const char* term);
