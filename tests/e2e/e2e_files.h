// What every end-to-end test reads back: the title the editor's first
// screen shows, and a file's bytes as they are on disk.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

inline const std::string TITLE = "Ravelcraft v1.03";

// The whole file, byte for byte; empty when it cannot be read.
inline std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}
