#include "program/command_line.h"

#include <cstdio>
#include <cstring>

#include "version.h"

namespace {

constexpr const char* PROGRAM_NAME = "ravel";
constexpr const char* END_OF_OPTIONS = "--";

bool isOption(const char* arg) { return arg[0] == '-' && arg[1] != '\0'; }

// An argument as an error message shows it: in quotes, with control and
// non-ASCII bytes as \xNN so that nothing typed can drive the terminal.
std::string quoted(const char* arg) {
    std::string out = "'";
    for (const char* p = arg; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out + "'";
}

CommandLine refuse(const std::string& error) {
    CommandLine line;
    line.action = CommandLine::Action::REFUSE;
    line.error = std::string(PROGRAM_NAME) + ": " + error + "\n";
    return line;
}

}  // namespace

CommandLine parseCommandLine(int argc, char** argv) {
    CommandLine line;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!options_ended && std::strcmp(arg, END_OF_OPTIONS) == 0) {
            options_ended = true;
        } else if (!options_ended && isOption(arg)) {
            if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) {
                line.action = CommandLine::Action::SHOW_HELP;
            } else if (std::strcmp(arg, "-V") == 0 || std::strcmp(arg, "--version") == 0) {
                if (line.action != CommandLine::Action::SHOW_HELP) line.action = CommandLine::Action::SHOW_VERSION;
            } else {
                return refuse("unknown option " + quoted(arg));
            }
        } else if (line.file) {
            return refuse("only one file can be edited at a time; " + quoted(line.file) + " and " +
                          quoted(arg) + " were given");
        } else {
            line.file = arg;
        }
    }
    return line;
}

std::string usageLine() { return "Usage: ravel [-h | --help] [-V | --version] [--] [FILE]\n"; }

std::string versionText() { return std::string(PROGRAM_NAME) + " (Ravelcraft) " + PROGRAM_VERSION + "\n"; }

std::string helpText() {
    return usageLine() +
           "A full-screen editor for binary files in a terminal: the file is shown\n"
           "and edited as 256-byte records, in hex beside ASCII. Without FILE it\n"
           "asks for the name of a file.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "  -V, --version  show the version and exit\n"
           "  --             end the options: what follows is the file name\n"
           "\n"
           "The colours, the options and the last search text are kept in ravel.cfg:\n"
           "beside the program when that folder holds one or can hold one, otherwise\n"
           "in $XDG_CONFIG_HOME/ravelcraft/ (by default ~/.config/ravelcraft/).\n"
           "\n"
           "In the editor, Alt-H shows help on every command. See also: man ravel\n";
}
