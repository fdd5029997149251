// What every end-to-end test reads back: the title the editor's first
// screen shows, and a file's bytes as they are on disk; and a shell script
// put in the editor's place, for the tests that start it in another way.
#pragma once

#include <sys/stat.h>

#include <filesystem>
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

// The driver's copy of the editor at program is moved to editor/ravel
// beside it, and a shell script takes its place: the script runs with
// EDITOR set to the editor's new path, and gets the editor's arguments.
// Returns that path.
inline std::string wrapEditor(const std::string& program, const std::string& script) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(program).parent_path() / "editor";
    const std::string editor = (folder / "ravel").string();
    fs::create_directory(folder);
    fs::rename(program, editor);
    std::ofstream(program) << "#!/bin/sh\nEDITOR='" << editor << "'\n" << script << "\n";
    ::chmod(program.c_str(), 0755);
    return editor;
}
