#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/scenario.h"
#include "platform/key_codes.h"

namespace {

// Nothing was drawn: the video memory is as the machine started.
bool screenUntouched(const RunResult& r) {
    for (uint8_t b : r.screen.video)
        if (b != 0) return false;
    return true;
}

struct AnsweredLine {
    std::vector<std::string> args;
    std::string first_line;
};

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
        EXPECT_EQ(r.out.rfind(c.first_line, 0), 0u) << r.out;
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(screenUntouched(r));
        EXPECT_FALSE(s.exists("ravel.cfg"));
    }
}

TEST(CommandLine, HelpNamesTheOptionsTheConfigurationAndTheManual) {
    Scenario s;
    RunResult r = s.runProgram({"--help"});
    for (const char* part : {"[FILE]", "--version", "--help", "ravel.cfg", "~/.config/ravelcraft/",
                             "$XDG_CONFIG_HOME", "man ravel", "Alt-H"})
        EXPECT_TRUE(contains(r.out, part)) << part;
}

struct RefusedLine {
    std::vector<std::string> args;
    std::string error;
};

TEST(CommandLine, ABadLineIsRefusedOnStandardErrorWithStatusTwo) {
    const RefusedLine cases[] = {
        {{"-x"}, "ravel: unknown option '-x'\n"},
        {{"--helpme"}, "ravel: unknown option '--helpme'\n"},
        {{"a.bin", "--bogus"}, "ravel: unknown option '--bogus'\n"},
        {{"a.bin", "b.bin"}, "ravel: only one file can be edited at a time; 'a.bin' and 'b.bin' were given\n"},
        {{"--", "a.bin", "-b"}, "ravel: only one file can be edited at a time; 'a.bin' and '-b' were given\n"},
        // Bytes that could drive the terminal are shown, not sent.
        {{"-\x1b]0;x\a"}, "ravel: unknown option '-\\x1B]0;x\\x07'\n"},
    };
    for (const RefusedLine& c : cases) {
        Scenario s;
        RunResult r = s.runProgram(c.args);
        SCOPED_TRACE(c.error);
        EXPECT_EQ(r.end, RunResult::End::EXITED);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.error + "Usage: ravel [-h | --help] [-V | --version] [--] [FILE]\n");
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(screenUntouched(r));
        EXPECT_FALSE(s.exists("ravel.cfg"));
    }
}

TEST(CommandLine, NamesThatLookLikeOptionsOpenAfterTheEndOfOptionsOrAPath) {
    const std::vector<std::string> lines[] = {{"--", "--help"}, {"./--help"}, {"--", "-"}, {"-"}};
    for (const std::vector<std::string>& args : lines) {
        Scenario s;
        s.writeFile("--help", "help file");
        s.writeFile("-", "dash file");
        s.snap("main").key(KEY_ALT_Q);
        RunResult r = s.runProgram(args);
        std::string name = args.back() == "-" ? "C:\\- " : "C:\\--HELP ";
        SCOPED_TRACE(args.back());
        EXPECT_EQ(r.snap("main").text(19, 11, static_cast<int>(name.size())), name);
        EXPECT_EQ(r.snap("main").text(22, 11, 5), "1/9  ");
        EXPECT_EQ(r.status, 0);
    }
}

}  // namespace
