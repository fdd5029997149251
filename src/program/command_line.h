// The command line: the options and the one file name.
#pragma once

#include <cstdint>
#include <string>

struct CommandLine {
    static constexpr int64_t NO_OFFSET = -1;

    enum class Action { EDIT, SHOW_HELP, SHOW_VERSION, REFUSE };
    Action action = Action::EDIT;
    const char* file = nullptr;  // the file to edit, nullptr when none is named
    int64_t offset = NO_OFFSET;  // the byte to start on (--offset N, +N)
    std::string error;           // one line saying what was wrong, for REFUSE
};

// Options may stand anywhere before "--"; every argument after it, and every
// one that does not start with "-" (or is "-" alone), names a file, except
// "+" followed by a digit, which is the offset. An offset must be a decimal
// number or 0x and hex digits, below the largest file the editor opens, and
// it needs a file; the last one given counts.
CommandLine parseCommandLine(int argc, char** argv);

// What --help prints, what --version prints, and the usage line an error
// comes with; each ends with a newline.
std::string helpText();
std::string versionText();
std::string usageLine();

// The refusal of an offset at or past the end of the named file, which only
// the file can tell: as REFUSE's error says it.
std::string offsetPastEndError(const CommandLine& line, int64_t file_length);
