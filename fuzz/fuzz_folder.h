// A folder of its own for a fuzz target's files, made once per process
// under $TMPDIR (/tmp when unset) and removed when the process ends. The run
// script points TMPDIR at a folder of the run, which it removes afterwards:
// processes that libFuzzer kills at the end never reach their own clean-up.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_check.h"

inline const std::string& fuzzFolder(const char* name) {
    static const std::string folder = [name] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name + "-XXXXXX";
        FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
        return pattern;
    }();
    static const bool removed_at_exit = [] {
        return std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }) == 0;
    }();
    (void)removed_at_exit;
    return folder;
}
