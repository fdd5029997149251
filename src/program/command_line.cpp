/*
 * Turns the arguments into one CommandLine, in a single pass from left to right, and words the
 * texts that answer or refuse them. Nothing is printed here and no file is opened: a refusal is a
 * CommandLine whose action is REFUSE, and the caller prints its error. Whether an offset lies
 * inside the file is left to the caller, which gets its message from offsetPastEndError.
 */
#include "program/command_line.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "tui/ascii_text.h"
#include "version.h"

namespace {

constexpr const char* PROGRAM_NAME = "ravel";
constexpr const char* END_OF_OPTIONS = "--";

constexpr const char* OFFSET_OPTION = "--offset";
constexpr char SHORT_OFFSET_MARK = '+';

// "-" alone and an empty argument are not options, so both name a file.
bool isOption(const char* arg) { return arg[0] == '-' && arg[1] != '\0'; }

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// "+" and a digit, as less and vi take a starting place.
bool isShortOffset(const char* arg) { return arg[0] == SHORT_OFFSET_MARK && isDecimalDigit(arg[1]); }

// The offset an option gives: decimal digits, or 0x (0X) and hex digits,
// and nothing else.
enum class OffsetText { NUMBER, NOT_A_NUMBER, TOO_LARGE };

// "0x1F" gives 1, then 1 * 16 + 15 = 31. After NOT_A_NUMBER, *value may hold the digits read so
// far and is not to be used.
OffsetText readOffset(const char* text, int64_t* value) {
    int radix = 10;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        radix = 16;
        text += 2;
    }
    // Catches an empty text, as from "--offset=", and "0x" without digits.
    if (*text == '\0') return OffsetText::NOT_A_NUMBER;
    // The scan goes on after the limit is reached, so that a long number with a stray letter in it
    // is reported as not a number rather than as too large.
    bool too_large = false;
    *value = 0;
    for (; *text; ++text) {
        const int digit = digitValueIn(*text, radix);
        if (digit < 0) return OffsetText::NOT_A_NUMBER;
        // No file reaches MAX_FILE_BYTES, so the value stops growing there.
        if (!too_large) *value = *value * radix + digit;
        // MAX_FILE_BYTES itself is already too large: the highest offset accepted is one less.
        too_large = too_large || *value >= MAX_FILE_BYTES;
    }
    return too_large ? OffsetText::TOO_LARGE : OffsetText::NUMBER;
}

// An argument as an error message shows it: in quotes, with control and
// non-ASCII bytes as \xNN so that nothing typed can drive the terminal.
std::string quoted(const char* arg) {
    std::string out = "'";
    for (const char* p = arg; *p; ++p) {
        // Unsigned, because a negative char would be widened with its sign and print as more than
        // two hex digits.
        unsigned char c = static_cast<unsigned char>(*p);
        if (isPrintableAscii(c)) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out + "'";
}

// Starts from a fresh CommandLine, so a file or an offset read before the mistake is dropped.
CommandLine refuse(const std::string& error) {
    CommandLine line;
    line.action = CommandLine::Action::REFUSE;
    line.error = std::string(PROGRAM_NAME) + ": " + error + "\n";
    return line;
}

// Reads an offset into line; false, with line refused, when it is no good.
bool takeOffset(const char* text, CommandLine* line) {
    // A failed read may leave part of a number in line->offset; refuse then replaces the whole
    // line.
    switch (readOffset(text, &line->offset)) {
    case OffsetText::NUMBER:
        return true;
    case OffsetText::NOT_A_NUMBER:
        *line = refuse("the offset " + quoted(text) +
                       " is not a byte number (decimal, or hex after 0x)");
        return false;
    case OffsetText::TOO_LARGE:
        *line = refuse("the offset " + quoted(text) + " is past the end of any file");
        return false;
    }
    return false;
}

}  // namespace

// A mistake ends the pass at once, while --help and --version only set the action and let it go
// on, so a bad argument after them is still refused.
CommandLine parseCommandLine(int argc, char** argv) {
    CommandLine line;
    bool options_ended = false;
    const size_t offset_option_length = std::strlen(OFFSET_OPTION);
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* offset_text = nullptr;
        if (!options_ended && std::strcmp(arg, OFFSET_OPTION) == 0) {
            if (i + 1 == argc) return refuse("the option '--offset' needs a byte number");
            // The next argument is taken whatever it looks like: "--offset -5" is refused as a bad
            // number, not as an unknown option.
            offset_text = argv[++i];
        } else if (!options_ended && std::strncmp(arg, OFFSET_OPTION, offset_option_length) == 0 &&
                   arg[offset_option_length] == '=') {
            offset_text = arg + offset_option_length + 1;
        } else if (!options_ended && isShortOffset(arg)) {
            // "+0x10" passes as well, since its first character after the plus is the digit 0.
            // "+abc" does not and names a file.
            offset_text = arg + 1;
        }
        if (offset_text) {
            if (!takeOffset(offset_text, &line)) return line;
        } else if (!options_ended && std::strcmp(arg, END_OF_OPTIONS) == 0) {
            // This test has to come before isOption, which also matches "--" and would lead to a
            // refusal. A second "--" is a file name.
            options_ended = true;
        } else if (!options_ended && isOption(arg)) {
            if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) {
                line.action = CommandLine::Action::SHOW_HELP;
            } else if (std::strcmp(arg, "-V") == 0 || std::strcmp(arg, "--version") == 0) {
                // Help wins over version in whichever order the two are given.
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
    // Checked after the loop because the file may follow the offset. With --help or --version an
    // offset without a file is let through.
    if (line.action == CommandLine::Action::EDIT && line.offset != CommandLine::NO_OFFSET &&
        !line.file)
        return refuse("an offset needs a file to edit");
    return line;
}

// line.file must not be null: quoted reads it. An offset of 300 in a 256-byte file reads "ravel:
// the offset 300 is past the end of 'a.bin' (256 bytes)".
std::string offsetPastEndError(const CommandLine& line, int64_t file_length) {
    char text[128];
    std::snprintf(text, sizeof text, "the offset %" PRId64 " is past the end of ", line.offset);
    char length[64];
    std::snprintf(length, sizeof length, " (%" PRId64 " bytes)", file_length);
    return refuse(text + quoted(line.file) + length).error;
}

std::string usageLine() {
    return "Usage: ravel [-h | --help] [-V | --version] [--offset N | +N] [--] [FILE]\n";
}

std::string versionText() { return std::string(PROGRAM_NAME) + " (Ravelcraft) " + PROGRAM_VERSION + "\n"; }

// The options are listed by hand, here and in usageLine, so a change in parseCommandLine has to be
// repeated in both.
std::string helpText() {
    return usageLine() +
           "A full-screen editor for binary files in a terminal: the file is shown\n"
           "and edited as 256-byte records, in hex beside ASCII. Without FILE it\n"
           "asks for the name of a file.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "  -V, --version  show the version and exit\n"
           "  --offset N, --offset=N, +N\n"
           "                 start with the cursor on byte N of FILE (from 0;\n"
           "                 decimal, or hex after 0x)\n"
           "  --             end the options: what follows is the file name\n"
           "\n"
           "The colours, the options and the last search text are kept in ravel.cfg:\n"
           "beside the program when it runs from a folder of its own that can hold\n"
           "the file, otherwise (and always when it is installed in a system folder\n"
           "such as /usr/bin or /usr/local/bin) in $XDG_CONFIG_HOME/ravelcraft/\n"
           "(by default ~/.config/ravelcraft/).\n"
           "\n"
           "In the editor, Alt-H shows help on every command. See also: man ravel\n";
}
