// A compiled terminfo entry, as the terminfo compiler writes it, read for
// the capabilities the editor uses.
//
// Both forms are read: the first, with numbers of 16 bits, and the one with
// numbers of 32 bits (entries of 256 colours and more), each with or
// without the extended section of user-defined names (Ss, BE). Entries are
// complete once compiled: use= is resolved by the compiler, so one file is
// the whole entry.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/terminal/codec/terminal_traits.h"

// The capabilities in bytes, or nothing when they are not a well-formed
// compiled entry (every count and offset is checked against its bounds).
std::optional<TerminalCapabilities> parseTerminfoEntry(std::string_view bytes);

// Whether a terminal name can name an entry file: not empty, not too long,
// no path separator and no leading dot, so that TERM never reaches outside
// the terminfo folders.
bool isTerminfoName(std::string_view name);

// The editor's capabilities from an entry's string capabilities (empty
// when absent) and numbers (-1 when absent), by their terminfo names.
using StringCapability = std::function<std::string(const char* name)>;
using NumberCapability = std::function<int(const char* name)>;
TerminalCapabilities capabilitiesFrom(const StringCapability& string_cap,
                                      const NumberCapability& number_cap);
