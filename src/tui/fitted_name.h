// A long name shown in a field or a message that holds fewer characters:
// "..." and the name's last characters, the part that tells files apart.
#pragma once

#include <cstddef>
#include <string>

constexpr const char* CUT_MARK = "...";
constexpr std::size_t CUT_MARK_LENGTH = 3;

// name itself when it fits in cells characters, else "..." and its tail.
inline std::string fittedName(const std::string& name, std::size_t cells) {
    if (name.size() <= cells) return name;
    if (cells <= CUT_MARK_LENGTH) return std::string(CUT_MARK, cells);
    return CUT_MARK + name.substr(name.size() - (cells - CUT_MARK_LENGTH));
}
