/*
 * Runs the whole program with different command lines and checks its exit status, its output
 * streams and whether the screen was touched. Help, version and refused lines must end before
 * anything is drawn or a configuration file is written, which screenUntouched and the check for
 * ravel.cfg confirm. Lines that are accepted go on into the editor, so those tests queue keys
 * first, ending with Alt-Q, and read the status fields from a snapshot.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/scenario.h"
#include "platform/key_codes.h"

namespace {

// Nothing was drawn: the video memory is as the machine started.
bool screenUntouched(const RunResult& r) {
    // A screen merely cleared to spaces would already count as drawn on, since a space is the byte
    // 20h.
    for (uint8_t b : r.screen.video)
        if (b != 0) return false;
    return true;
}

// The expected text is only the start of the output, so the rest of the help can change freely.
struct AnsweredLine {
    std::vector<std::string> args;
    std::string first_line;
};

// Help is answered even when a file is named beside it; data.bin is not created here, and nothing
// complains of that.
TEST(CommandLine, HelpAndVersionAnswerOnStandardOutputAndEndWithZero) {
    const AnsweredLine cases[] = {
        {{"--help"}, "Usage: ravel "},
        {{"-h"}, "Usage: ravel "},
        {{"-h", "data.bin"}, "Usage: ravel "},
        {{"--version"}, "ravel (Ravelcraft) 1.03\n"},
        {{"-V"}, "ravel (Ravelcraft) 1.03\n"},
    };
    for (const AnsweredLine& c : cases) {
        Scenario s;
        RunResult r = s.runProgram(c.args);
        SCOPED_TRACE(c.args[0]);
        EXPECT_EQ(r.end, RunResult::End::EXITED);
        EXPECT_EQ(r.status, 0);
        // With a start position of 0, rfind can match only at the very beginning, so this is a
        // prefix test.
        EXPECT_EQ(r.out.rfind(c.first_line, 0), 0u) << r.out;
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(screenUntouched(r));
        EXPECT_FALSE(s.exists("ravel.cfg"));
    }
}

// The parts are looked for one by one, so their order and the layout of the help are left open.
TEST(CommandLine, HelpNamesTheOptionsTheConfigurationAndTheManual) {
    Scenario s;
    RunResult r = s.runProgram({"--help"});
    for (const char* part : {"[FILE]", "--version", "--help", "--offset N", "+N", "0x", "ravel.cfg",
                             "~/.config/ravelcraft/", "installed in a system folder", "/usr/bin",
                             "$XDG_CONFIG_HOME", "man ravel", "Alt-H"})
        EXPECT_TRUE(contains(r.out, part)) << part;
}

// Follows the message in every refusal, and is compared to the last character.
const std::string USAGE =
    "Usage: ravel [-h | --help] [-V | --version] [--offset N | +N] [--] [FILE]\n";

// The error is the complete message with its line end, but without the usage line.
struct RefusedLine {
    std::vector<std::string> args;
    std::string error;
};

// None of the named files is created, so these refusals rest on the arguments alone. After "--" a
// word such as "-b" counts as a file name. A number too big for 64 bits, like the one of twenty
// hex digits, must be reported as past the end and not wrap round to a small offset.
TEST(CommandLine, ABadLineIsRefusedOnStandardErrorWithStatusTwo) {
    const RefusedLine cases[] = {
        {{"-x"}, "ravel: unknown option '-x'\n"},
        {{"--helpme"}, "ravel: unknown option '--helpme'\n"},
        {{"a.bin", "--bogus"}, "ravel: unknown option '--bogus'\n"},
        {{"a.bin", "b.bin"}, "ravel: only one file can be edited at a time; 'a.bin' and 'b.bin' were given\n"},
        {{"--", "a.bin", "-b"}, "ravel: only one file can be edited at a time; 'a.bin' and '-b' were given\n"},
        // Bytes that could drive the terminal are shown, not sent.
        {{"-\x1b]0;x\a"}, "ravel: unknown option '-\\x1B]0;x\\x07'\n"},
        {{"a.bin", "--offset"}, "ravel: the option '--offset' needs a byte number\n"},
        {{"--offset", "12z", "a.bin"},
         "ravel: the offset '12z' is not a byte number (decimal, or hex after 0x)\n"},
        {{"--offset=", "a.bin"}, "ravel: the offset '' is not a byte number (decimal, or hex after 0x)\n"},
        {{"--offset=-5", "a.bin"},
         "ravel: the offset '-5' is not a byte number (decimal, or hex after 0x)\n"},
        {{"+0x", "a.bin"}, "ravel: the offset '0x' is not a byte number (decimal, or hex after 0x)\n"},
        {{"a.bin", "+1G"}, "ravel: the offset '1G' is not a byte number (decimal, or hex after 0x)\n"},
        {{"--offset", "1125899906842624", "a.bin"},  // 1 PiB: no file is that long
         "ravel: the offset '1125899906842624' is past the end of any file\n"},
        {{"+0x99999999999999999999", "a.bin"},
         "ravel: the offset '0x99999999999999999999' is past the end of any file\n"},
        {{"+5"}, "ravel: an offset needs a file to edit\n"},
    };
    for (const RefusedLine& c : cases) {
        Scenario s;
        RunResult r = s.runProgram(c.args);
        SCOPED_TRACE(c.error);
        EXPECT_EQ(r.end, RunResult::End::EXITED);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.error + USAGE);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(screenUntouched(r));
        EXPECT_FALSE(s.exists("ravel.cfg"));
    }
}

// The offset is checked against the file before the screen is touched.
TEST(CommandLine, AnOffsetAtOrPastTheEndOfTheFileIsRefused) {
    // Offsets count from 0, so the last byte of the 300 is 299 and 300 is the first value refused.
    for (const char* offset : {"+300", "+0x1000"}) {
        Scenario s;
        s.writeFile("data.bin", std::string(300, 'x'));
        RunResult r = s.runProgram({offset, "data.bin"});
        SCOPED_TRACE(offset);
        EXPECT_EQ(r.status, 2);
        // The message gives the offset in decimal however it was typed: 0x1000 is reported as
        // 4096. The third character tells the two forms apart, because the plus sign comes first.
        const std::string value = offset[2] == 'x' ? "4096" : "300";
        EXPECT_EQ(r.err, "ravel: the offset " + value +
                             " is past the end of 'data.bin' (300 bytes)\n" + USAGE);
        EXPECT_TRUE(screenUntouched(r));
        EXPECT_FALSE(s.exists("ravel.cfg"));
    }
}

// Every form puts the cursor on byte 299 (12Bh): record 2, row 2, column 11.
TEST(CommandLine, AnOffsetStartsTheCursorOnThatByte) {
    // Both spellings of the option and the plus form are tried, before and after the file name,
    // with hex digits in either case.
    const std::vector<std::string> lines[] = {
        {"--offset", "299", "data.bin"}, {"--offset=0x12B", "data.bin"},
        {"data.bin", "+299"},            {"+0x12b", "data.bin"},
    };
    for (const std::vector<std::string>& args : lines) {
        Scenario s;
        std::string bytes(300, 'x');
        bytes[299] = 'Z';
        s.writeFile("data.bin", bytes);
        s.snap("main").key(KEY_ALT_Q);
        RunResult r = s.runProgram(args);
        SCOPED_TRACE(args[0]);
        const Screen& main = r.snap("main");
        // With 256 bytes to a record, 299 is 256 + 43, and 43 is 2 * 16 + 11. The blank after the
        // number makes sure no further digit follows.
        EXPECT_EQ(main.text(20, 11, 4), "2/2 ");
        // This field counts bytes from 1, so offset 299 is shown as 300.
        EXPECT_EQ(main.text(22, 11, 8), "300/300 ");
        EXPECT_EQ(r.status, 0);
    }
}

// A file that does not open is refused on the screen as without an offset.
TEST(CommandLine, AnOffsetForAFileThatDoesNotOpenLeavesTheRefusalToTheEditor) {
    // A file that does not open has no length to check the offset against. The program therefore
    // starts the editor, which shows the message, and leaving it gives status 0 instead of 2.
    Scenario s;
    s.snap("message").key(KEY_ESC).key(KEY_ESC).key(KEY_ALT_Q);
    RunResult r = s.runProgram({"+5", "missing.bin"});
    EXPECT_TRUE(contains(r.snap("message").dump(), "Unable to open C:\\MISSING.BIN"));
    EXPECT_EQ(r.status, 0);
}

TEST(CommandLine, NamesThatLookLikeOptionsOpenAfterTheEndOfOptionsOrAPath) {
    // A single "-" is a file name even without "--" before it.
    const std::vector<std::string> lines[] = {{"--", "--help"}, {"./--help"}, {"--", "-"}, {"-"}};
    for (const std::vector<std::string>& args : lines) {
        Scenario s;
        s.writeFile("--help", "help file");
        s.writeFile("-", "dash file");
        s.snap("main").key(KEY_ALT_Q);
        RunResult r = s.runProgram(args);
        // The editor shows names in capitals and without the "./", so both ways of giving --help
        // lead to the same text.
        std::string name = args.back() == "-" ? "C:\\- " : "C:\\--HELP ";
        SCOPED_TRACE(args.back());
        EXPECT_EQ(r.snap("main").text(19, 11, static_cast<int>(name.size())), name);
        // Both files are nine bytes long, so this shows that an existing file was opened, and the
        // name above shows which one.
        EXPECT_EQ(r.snap("main").text(22, 11, 5), "1/9  ");
        EXPECT_EQ(r.status, 0);
    }
}

}  // namespace
