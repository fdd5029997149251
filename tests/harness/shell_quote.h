// A text as one word for the shell, for the tests that run commands
// through it.
#pragma once

#include <string>

// s as one word for the shell, whatever it holds.
inline std::string shellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}
