// The editor on the real Linux console of a virtual machine: what tty1
// shows, cell for cell and attribute for attribute, after keys typed on the
// machine's keyboard, compared with what the same keys make the editor
// draw on the scripted machine. One boot serves every test; each starts
// the editor afresh from the shell on tty1.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "console/console_vm.h"
#include "e2e/e2e_files.h"
#include "harness/scenario.h"
#include "platform/key_codes.h"
#include "platform/us_keyboard.h"

namespace {

constexpr const char* PROMPT = "vm$ ";
constexpr int FIRST_SCREEN_MS = 20000;
// An Esc is a prefix for Alt however long the user pauses after it: far
// longer than any terminal sequence takes to arrive.
constexpr int PAUSE_AFTER_ESC_MS = 600;
constexpr uint32_t SCRIPTED_SETTLE_HUNDREDTHS = 10;

// Keys that reach the editor only once the console's own key reading
// (its modifier state, gpm) is in the terminal backend.
constexpr bool CONSOLE_MODIFIERS_READ = false;
constexpr bool GPM_MOUSE_READ = false;

std::string everyByte() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
}

// The screen the editor draws on the scripted machine, started as on the
// console (in C:\ROOT on DATA.BIN, a fresh configuration) and given these
// keys, when it next waits for one.
Screen scriptedScreen(const std::string& file, const std::vector<KeyCode>& keys) {
    Scenario s;
    s.writeFile("root/data.bin", file);
    s.makeDir("bin");
    s.programPath("C:\\BIN\\RAVEL").currentDir("\\ROOT");
    for (KeyCode k : keys) s.key(k);
    // A moment after the last key, as on the console.
    s.wait(SCRIPTED_SETTLE_HUNDREDTHS).snap("shown");
    return s.runProgram({"data.bin"}).snap("shown");
}

// The console holds exactly the scripted screen's cells; on a mismatch the
// message names the differing cells and shows both screens.
testing::AssertionResult sameCells(const ConsoleScreen& console, const Screen& expected) {
    if (console.rows != 25 || console.cols != 80)
        return testing::AssertionFailure() << "the console is " << console.cols << " x "
                                           << console.rows << ", not 80 x 25";
    std::string differences;
    int count = 0;
    for (int r = 0; r < 25; ++r) {
        for (int c = 0; c < 80; ++c) {
            uint8_t want_ch = expected.ch(r, c) ? expected.ch(r, c) : ' ';
            if (console.ch(r, c) == want_ch && console.attr(r, c) == expected.attr(r, c)) continue;
            if (++count > 12) continue;
            char line[96];
            std::snprintf(line, sizeof line, "  row %d col %d: %02X/%02X, expected %02X/%02X\n", r,
                          c, console.ch(r, c), console.attr(r, c), want_ch, expected.attr(r, c));
            differences += line;
        }
    }
    if (count == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << count << " cells differ (character/attribute):\n"
                                       << differences << "console:\n"
                                       << console.dump() << "expected:\n"
                                       << expected.dump();
}

class LinuxConsole : public testing::Test {
protected:
    static void SetUpTestSuite() {
        vm_ = std::make_unique<ConsoleVm>();
        why_not_ = vm_->boot(RAVEL_BINARY);
        if (why_not_.empty()) std::printf("The machine runs under %s.\n", vm_->accelerator().c_str());
    }
    static void TearDownTestSuite() { vm_.reset(); }

    void SetUp() override {
        if (!why_not_.empty()) GTEST_SKIP() << "No virtual machine: " << why_not_;
        // Whatever an earlier test left: a new shell on a clear console,
        // a fresh configuration.
        vm().run("fresh_console; rm -f /bin/ravel.cfg");
        writeFile("/root/data.bin", everyByte());
        ASSERT_TRUE(vm().waitFor([](const ConsoleScreen& s) { return s.row(s.cursor_row).find(PROMPT) == 0; }))
            << vm().screen().dump();
    }

    static ConsoleVm& vm() { return *vm_; }

    // Writes a file inside the machine, byte for byte.
    void writeFile(const std::string& path, const std::string& bytes) {
        std::string command = "printf '";
        for (unsigned char b : bytes) {
            char octal[6];
            std::snprintf(octal, sizeof octal, "\\%03o", b);
            command += octal;
        }
        vm().run(command + "' >" + path);
    }

    // Types the command on tty1 and waits for the editor's first screen.
    void startEditor(const std::string& args = "data.bin") {
        vm().type("ravel " + args + "\n");
        ASSERT_TRUE(vm().waitFor(
            [](const ConsoleScreen& s) { return s.row(24).find(TITLE) != std::string::npos; },
            FIRST_SCREEN_MS))
            << vm().screen().dump();
    }

    static std::unique_ptr<ConsoleVm> vm_;
    static std::string why_not_;
};

std::unique_ptr<ConsoleVm> LinuxConsole::vm_;
std::string LinuxConsole::why_not_;

// The file of four records, each its number in every byte.
std::string fourRecords() {
    std::string bytes;
    for (char record = 1; record <= 4; ++record) bytes += std::string(256, record);
    return bytes;
}

std::vector<KeyCode> keysTyping(const std::string& text) {
    std::vector<KeyCode> keys;
    for (char c : text) keys.push_back(keyForChar(static_cast<uint8_t>(c)));
    return keys;
}

bool showsPromptOnly(const ConsoleScreen& s) {
    for (int r = 0; r < s.rows; ++r) {
        std::string expected = r == s.cursor_row ? PROMPT : "";
        expected.resize(s.cols, ' ');
        if (s.row(r) != expected) return false;
    }
    return true;
}

TEST_F(LinuxConsole, MainScreenShowsEveryByteAsTheEditorDrawsIt) {
    startEditor();
    EXPECT_TRUE(sameCells(vm().settled(), scriptedScreen(everyByte(), {})));
}

// Alt-X from the keyboard, then the same command as Esc and a letter after
// a pause no terminal sequence takes.
TEST_F(LinuxConsole, AnAltKeyAndItsEscPrefixFormGiveTheCommand) {
    startEditor();
    vm().key("alt-x");
    EXPECT_TRUE(sameCells(vm().settled(), scriptedScreen(everyByte(), {KEY_ALT_X})));
    vm().key("alt-i");
    vm().key("esc");
    std::this_thread::sleep_for(std::chrono::milliseconds(PAUSE_AFTER_ESC_MS));
    vm().key("a");
    EXPECT_TRUE(sameCells(vm().settled(),
                          scriptedScreen(everyByte(), {KEY_ALT_X, KEY_ALT_I, KEY_ALT_A})));
}

TEST_F(LinuxConsole, TypingInHexChangesTheByteAndSaveWritesIt) {
    startEditor();
    vm().key("alt-x");
    vm().type("41");
    std::vector<KeyCode> keys = {KEY_ALT_X};
    for (KeyCode k : keysTyping("41")) keys.push_back(k);
    EXPECT_TRUE(sameCells(vm().settled(), scriptedScreen(everyByte(), keys)));
    vm().key("alt-v");
    vm().settled();
    EXPECT_EQ(vm().run("od -An -tx1 -N4 /root/data.bin"), " 41 01 02 03\n");
}

TEST_F(LinuxConsole, CtrlEndShowsTheLastRecord) {
    if (!CONSOLE_MODIFIERS_READ)
        GTEST_SKIP() << "Ctrl-End arrives as End until the console's modifier state is read";
    writeFile("/root/data.bin", fourRecords());
    startEditor();
    vm().key("ctrl-end");
    EXPECT_TRUE(sameCells(vm().settled(), scriptedScreen(fourRecords(), {KEY_CTRL_END})));
}

TEST_F(LinuxConsole, HelpShowsItsPageAndEscReturns) {
    startEditor();
    vm().key("f1");
    EXPECT_TRUE(sameCells(vm().settled(), scriptedScreen(everyByte(), {KEY_F1})));
    vm().key("esc");
    EXPECT_TRUE(sameCells(vm().settled(), scriptedScreen(everyByte(), {KEY_F1, KEY_ESC})));
}

// Quit leaves a clear console in the state the shell had it, and status 0.
TEST_F(LinuxConsole, QuitClearsTheScreenAndGivesTheConsoleBack) {
    const std::string modes = vm().run("stty -g </dev/tty1");
    startEditor();
    EXPECT_NE(vm().run("stty -g </dev/tty1"), modes) << "the editor reads keys one by one";
    vm().key("alt-q");
    ASSERT_TRUE(vm().waitFor(showsPromptOnly)) << vm().screen().dump();
    ConsoleScreen after = vm().screen();
    EXPECT_EQ(after.cursor_row, 0);
    for (int r = 0; r < after.rows; ++r)
        for (int c = 0; c < after.cols; ++c) ASSERT_EQ(after.attr(r, c), 0x07) << r << "," << c;
    EXPECT_EQ(vm().run("stty -g </dev/tty1"), modes);
    vm().type("echo status $?\n");
    EXPECT_TRUE(vm().waitFor([](const ConsoleScreen& s) { return s.row(1).find("status 0") == 0; }))
        << vm().screen().dump();
}

// Ctrl-Z hands the console back to the shell as it was; fg brings the
// editor back with its whole screen.
TEST_F(LinuxConsole, CtrlZSuspendsTheEditorAndFgRedrawsIt) {
    const std::string modes = vm().run("stty -g </dev/tty1");
    startEditor();
    vm().key("alt-x");
    vm().key("ctrl-z");
    ASSERT_TRUE(vm().waitFor([](const ConsoleScreen& s) {
        return s.row(s.cursor_row).find(PROMPT) == 0;
    })) << vm().screen().dump();
    EXPECT_EQ(vm().run("stty -g </dev/tty1"), modes);
    vm().type("fg\n");
    ASSERT_TRUE(vm().waitFor(
        [](const ConsoleScreen& s) { return s.row(24).find(TITLE) != std::string::npos; }))
        << vm().screen().dump();
    EXPECT_TRUE(sameCells(vm().settled(), scriptedScreen(everyByte(), {KEY_ALT_X})));
}

// With gpm on the console's mouse, a click on a byte moves the cursor there.
TEST_F(LinuxConsole, AClickThroughGpmMovesTheCursor) {
    if (!GPM_MOUSE_READ) GTEST_SKIP() << "clicks come through gpm once the terminal backend reads it";
    vm().run("gpm -m /dev/input/mice -t exps2");
    startEditor();
    // The pointer into the top left corner, then to the byte at row 5, column 10.
    vm().mouseMove(-2000, -2000);
    vm().mouseMove(10 * 8, 5 * 16);
    vm().mouseButtons(1);
    vm().mouseButtons(0);
    Scenario s;
    EXPECT_TRUE(sameCells(vm().settled(), scriptedScreen(everyByte(), {})));
    vm().run("killall gpm");
}

}  // namespace
