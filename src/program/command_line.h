// The command line: the options and the one file name.
#pragma once

#include <string>

struct CommandLine {
    enum class Action { EDIT, SHOW_HELP, SHOW_VERSION, REFUSE };
    Action action = Action::EDIT;
    const char* file = nullptr;  // the file to edit, nullptr when none is named
    std::string error;           // one line saying what was wrong, for REFUSE
};

// Options may stand anywhere before "--"; every argument after it, and every
// one that does not start with "-" (or is "-" alone), names a file.
CommandLine parseCommandLine(int argc, char** argv);

// What --help prints, what --version prints, and the usage line an error
// comes with; each ends with a newline.
std::string helpText();
std::string versionText();
std::string usageLine();
