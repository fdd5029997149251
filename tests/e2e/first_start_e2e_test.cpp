// The first start of a copy of the program, where its settings file is made:
// a start that cannot run makes none, and a start that cannot write one
// leaves none behind.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e_files.h"
#include "e2e_process.h"
#include "tmux_driver.h"

namespace fs = std::filesystem;

namespace {

// Every ravel.cfg below a folder.
int settingsFilesBelow(const std::string& folder) {
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        count += entry.path().filename() == "ravel.cfg";
    return count;
}

// Without a terminal (no controlling terminal, standard streams on files)
// the program refuses before it touches any file.
TEST(FirstStart, WithoutATerminalNoSettingsFileIsMade) {
    char pattern[] = "/tmp/ravel-first-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string top = pattern;
    fs::create_directory(top + "/home");
    fs::copy_file(RAVEL_BINARY, top + "/ravel");
    std::ofstream(top + "/data.bin") << "abc";
    const std::string command = "cd " + shellQuote(top) + " && HOME=" + shellQuote(top + "/home") +
                                " setsid -w ./ravel data.bin </dev/null >out 2>err";
    const int raw = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
    EXPECT_EQ(readFile(top + "/err"), "ravel: This program needs a terminal.\n");
    EXPECT_EQ(readFile(top + "/out"), "");
    EXPECT_EQ(settingsFilesBelow(top), 0);
    fs::remove_all(top);
}

// With no write allowed at all (ulimit -f 0) the program is not killed by
// the size limit's signal: it says it cannot create the file, and leaves no
// empty one that would start every later run black on black.
TEST(FirstStart, NoRoomForTheSettingsFileIsReportedAndLeavesNoFile) {
    if (!TmuxDriver::available()) GTEST_SKIP() << "tmux is not installed";
    TmuxDriver tmux;
    const std::string home = tmux.folder() + "/home";
    fs::create_directory(home);
    tmux.setEnv("HOME", home);
    tmux.setEnv("XDG_CONFIG_HOME", std::nullopt);
    tmux.limitFileSize(0);
    ASSERT_TRUE(tmux.start({"data.bin"}));
    EXPECT_EQ(tmux.waitForExit(), 1);
    EXPECT_TRUE(tmux.waitForText("Unable to create " + home + "/.config/ravelcraft/ravel.cfg"))
        << tmux.screenText();
    EXPECT_EQ(settingsFilesBelow(tmux.folder()), 0);
}

}  // namespace
