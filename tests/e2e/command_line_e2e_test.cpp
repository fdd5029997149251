// The command line of the built program: answers and refusals that come
// before the terminal is taken over.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "e2e_files.h"
#include "tmux_driver.h"

namespace {

struct Answer {
    int status;
    std::string out, err;
};

// Runs the program without any terminal: its standard streams are files.
Answer runWithoutTerminal(const std::string& args) {
    char folder[] = "/tmp/ravel-cmdline-XXXXXX";
    EXPECT_NE(::mkdtemp(folder), nullptr);
    std::string dir = folder;
    std::string command = std::string(RAVEL_BINARY) + " " + args + " </dev/null >" + dir + "/out 2>" + dir + "/err";
    int raw = std::system(command.c_str());
    Answer a{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(dir + "/out"), readFile(dir + "/err")};
    std::system(("rm -rf " + dir).c_str());
    return a;
}

TEST(ProgramCommandLine, AnswersAndRefusalsNeedNoTerminal) {
    Answer version = runWithoutTerminal("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "ravel (Ravelcraft) 1.03\n");
    Answer help = runWithoutTerminal("-h");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: ravel ", 0), 0u) << help.out;
    Answer bad = runWithoutTerminal("--bogus");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, "ravel: unknown option '--bogus'\nUsage: ravel [-h | --help] [-V | --version] [--offset N | +N] [--] [FILE]\n");
}

// An answer that did not reach its reader (a full disk) is not an answer
// given: the program says so and fails, as other command-line tools do.
TEST(ProgramCommandLine, AnAnswerThatCannotBeWrittenIsAFailure) {
    for (const char* option : {"--help", "--version"}) {
        char folder[] = "/tmp/ravel-cmdline-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        const std::string err = std::string(folder) + "/err";
        std::string command = std::string(RAVEL_BINARY) + " " + option + " </dev/null >/dev/full 2>" + err;
        int raw = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << option;
        EXPECT_EQ(readFile(err), "ravel: write error: No space left on device\n") << option;
        std::system((std::string("rm -rf ") + folder).c_str());
    }
}

TEST(ProgramCommandLine, ARefusalInATerminalLeavesItsScreenAlone) {
    if (!TmuxDriver::available()) GTEST_SKIP() << "tmux is not installed";
    TmuxDriver tmux;
    ASSERT_TRUE(tmux.start({"one.bin", "two.bin"}));
    EXPECT_EQ(tmux.waitForExit(), 2);
    std::string screen = tmux.screenText();
    EXPECT_NE(screen.find(TmuxDriver::SHELL_MARKER), std::string::npos) << screen;
    EXPECT_NE(screen.find("ravel: only one file can be edited at a time"), std::string::npos) << screen;
    EXPECT_EQ(tmux.paneFormat("#{alternate_on}"), "0");
}

}  // namespace
