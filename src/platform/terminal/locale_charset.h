// The character set of the user's locale, for the cells' glyphs.
#pragma once

#include <string>

#include "platform/terminal/codec/cell_glyphs.h"

// LC_CTYPE's character set. When the locale named in the environment is not
// installed, a name that says UTF-8 is taken at its word (as terminals and
// tmux do); anything else is plain ASCII.
LocaleCharset localeCharset();

// A character set by its iconv name ("UTF-8", "ISO-8859-1",
// "ANSI_X3.4-1968"); one iconv does not know has no characters beyond
// ASCII's.
LocaleCharset charsetNamed(const std::string& codeset);
