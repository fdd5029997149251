// Where the installed program keeps ravel.cfg: beside itself when it can,
// else in the user's configuration folder, as a system-wide installation
// needs. The program is copied into a folder it cannot write (a read-only
// mount for root, a folder of mode 555 for anyone else) and run in tmux with
// the environment a user's login gives it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "e2e_files.h"
#include "e2e_process.h"
#include "tmux_driver.h"

namespace fs = std::filesystem;

namespace {

class ConfigPlace : public testing::Test {
protected:
    void SetUp() override {
        if (!TmuxDriver::available()) GTEST_SKIP() << "tmux is not installed";
        char pattern[] = "/tmp/ravel-place-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        top_ = pattern;
        bin_ = top_ + "/bin";
        fs::create_directory(bin_);
        server_ = "ravel-place-" + std::to_string(::getpid());
        if (!installUnwritable()) GTEST_SKIP() << "cannot make a folder the program cannot write";
    }
    void TearDown() override {
        quietly("tmux -L " + server_ + " kill-server");
        if (mounted_) quietly("umount " + bin_);
        if (!top_.empty()) {
            ::chmod(bin_.c_str(), 0755);
            std::error_code ignored;
            fs::remove_all(top_, ignored);
        }
    }

    // The program in bin_, which it cannot write to even as root.
    bool installUnwritable() {
        if (::geteuid() == 0) {
            if (!quietly("mount -t tmpfs tmpfs " + bin_)) return false;
            mounted_ = true;
            fs::copy_file(RAVEL_BINARY, bin_ + "/ravel");
            return quietly("mount -o remount,ro " + bin_);
        }
        fs::copy_file(RAVEL_BINARY, bin_ + "/ravel");
        return ::chmod(bin_.c_str(), 0555) == 0;
    }

    // Runs the program with this environment, quits it, and gives its exit
    // status; the output it left is in output().
    int runAndQuit(const std::string& environment) {
        std::string status = top_ + "/status";
        std::string command = "env -u XDG_CONFIG_HOME " + environment + " " + bin_ + "/ravel " + top_ +
                              "/data.bin >" + top_ + "/out 2>&1; echo $? >" + status + "; sleep 30";
        std::ofstream(top_ + "/data.bin") << "abc";
        quietly("tmux -L " + server_ + " -f /dev/null new-session -d -x 80 -y 25 '" + command + "'");
        for (int i = 0; i < 100 && !fs::exists(status); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (i % 10 == 9) quietly("tmux -L " + server_ + " send-keys M-q");
        }
        quietly("tmux -L " + server_ + " kill-server");
        return fs::exists(status) ? std::atoi(readFile(status).c_str()) : -1;
    }
    std::string output() { return readFile(top_ + "/out"); }

    std::string top_, bin_, server_;
    bool mounted_ = false;
};

TEST_F(ConfigPlace, TheFileGoesToTheUsersConfigFolder) {
    fs::create_directory(top_ + "/home");
    EXPECT_EQ(runAndQuit("HOME=" + top_ + "/home"), 0) << output();
    EXPECT_EQ(readFile(top_ + "/home/.config/ravelcraft/ravel.cfg").size(), 115u);
    EXPECT_FALSE(fs::exists(bin_ + "/ravel.cfg"));
}

TEST_F(ConfigPlace, XdgConfigHomeIsUsedWhenSet) {
    EXPECT_EQ(runAndQuit("HOME=" + top_ + "/home XDG_CONFIG_HOME=" + top_ + "/xdg"), 0) << output();
    EXPECT_EQ(readFile(top_ + "/xdg/ravelcraft/ravel.cfg").size(), 115u);
    EXPECT_FALSE(fs::exists(top_ + "/home"));
}

TEST_F(ConfigPlace, WhenNeitherPlaceWorksTheUsersPathIsNamed) {
    std::ofstream(top_ + "/home") << "a file where the home folder should be";
    EXPECT_EQ(runAndQuit("HOME=" + top_ + "/home"), 1);
    EXPECT_NE(output().find("Unable to create " + top_ + "/home/.config/ravelcraft/ravel.cfg"), std::string::npos)
        << output();
}

}  // namespace
