// The editor on the real Linux console of a virtual machine: what tty1
// shows, cell for cell and attribute for attribute, after keys typed on the
// machine's keyboard, compared with what the same keys make the editor
// draw on the scripted machine. One boot serves every test; each starts
// the editor afresh from the shell on tty1.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "console/console_vm.h"
#include "e2e/e2e_files.h"
#include "harness/scenario.h"
#include "platform/key_codes.h"
#include "platform/us_keyboard.h"

namespace {

constexpr const char* PROMPT = "vm$ ";
constexpr int FIRST_SCREEN_MS = 30000;
// An Esc is a prefix for Alt however long the user pauses after it: far
// longer than any terminal sequence takes to arrive.
constexpr int PAUSE_AFTER_ESC_MS = 600;
constexpr uint32_t SCRIPTED_SETTLE_HUNDREDTHS = 10;

// gpm moves its pointer a column for every 10 steps of the mouse and a row
// for every 20 on this 80 x 25 console (with -a 1, no acceleration). Moves
// go in small pieces, each taken before the next, so that none is lost.
constexpr int GPM_STEPS_PER_COLUMN = 10;
constexpr int GPM_STEPS_PER_ROW = 20;
constexpr int CELLS_PER_PIECE = 4;
constexpr int MOUSE_PIECE_PAUSE_MS = 30;
constexpr int CLICK_HOLD_MS = 150;
// The editor takes a second click only a moment after the first.
constexpr uint32_t CLICK_PAUSE_HUNDREDTHS = 30;
constexpr int CORNER_PIECE = 100;
constexpr int CORNER_PIECES = 12;
// The Hex radio button below the grid.
constexpr int ROW_HEX_OPTION = 20;
constexpr int HEX_OPTION_COL = 70;

std::string everyByte() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
}

// The screen the editor draws on the scripted machine, started as on the
// console (in C:\ROOT on DATA.BIN, a fresh configuration) and given these
// keys (and whatever else then adds), a moment after the last of them.
Screen scriptedScreen(const std::string& file, const std::vector<KeyCode>& keys,
                      const std::function<void(Scenario&)>& then = [](Scenario&) {}) {
    Scenario s;
    s.writeFile("root/data.bin", file);
    s.makeDir("bin");
    s.programPath("C:\\BIN\\RAVEL").currentDir("\\ROOT");
    for (KeyCode k : keys) s.key(k);
    then(s);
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

    // The console comes to show the expected screen (the editor may take a
    // while on a busy host); on a timeout, how the last screen differs.
    static testing::AssertionResult showsInTime(const Screen& expected) {
        ConsoleScreen last;
        if (vm().waitFor([&](const ConsoleScreen& s) {
                last = s;
                return sameCells(s, expected);
            }))
            return testing::AssertionSuccess();
        return sameCells(last, expected);
    }

    // Moves gpm's pointer to a cell (from 0) by way of the top left corner,
    // and clicks the left button there.
    void clickAt(int row, int col) {
        auto moveInPieces = [](int dx, int dy, int pieces) {
            for (int i = 0; i < pieces; ++i) {
                vm().mouseMove(dx, dy);
                std::this_thread::sleep_for(std::chrono::milliseconds(MOUSE_PIECE_PAUSE_MS));
            }
        };
        // Far past the corner: the pointer stops there.
        moveInPieces(-CORNER_PIECE, -CORNER_PIECE, CORNER_PIECES);
        for (int left = col; left > 0; left -= CELLS_PER_PIECE)
            moveInPieces(std::min(left, CELLS_PER_PIECE) * GPM_STEPS_PER_COLUMN, 0, 1);
        for (int left = row; left > 0; left -= CELLS_PER_PIECE)
            moveInPieces(0, std::min(left, CELLS_PER_PIECE) * GPM_STEPS_PER_ROW, 1);
        vm().mouseButtons(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(CLICK_HOLD_MS));
        vm().mouseButtons(0);
    }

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
    EXPECT_TRUE(showsInTime(scriptedScreen(everyByte(), {})));
}

// Alt-X from the keyboard, then the same command as Esc and a letter after
// a pause no terminal sequence takes.
TEST_F(LinuxConsole, AnAltKeyAndItsEscPrefixFormGiveTheCommand) {
    startEditor();
    vm().key("alt-x");
    EXPECT_TRUE(showsInTime(scriptedScreen(everyByte(), {KEY_ALT_X})));
    vm().key("alt-i");
    vm().key("esc");
    std::this_thread::sleep_for(std::chrono::milliseconds(PAUSE_AFTER_ESC_MS));
    vm().key("a");
    EXPECT_TRUE(showsInTime(scriptedScreen(everyByte(), {KEY_ALT_X, KEY_ALT_I, KEY_ALT_A})));
}

TEST_F(LinuxConsole, TypingInHexChangesTheByteAndSaveWritesIt) {
    startEditor();
    vm().key("alt-x");
    vm().type("41");
    std::vector<KeyCode> keys = {KEY_ALT_X};
    for (KeyCode k : keysTyping("41")) keys.push_back(k);
    EXPECT_TRUE(showsInTime(scriptedScreen(everyByte(), keys)));
    vm().key("alt-v");
    EXPECT_TRUE(showsInTime(scriptedScreen(everyByte(), {KEY_ALT_X, keys[1], keys[2], KEY_ALT_V})));
    EXPECT_EQ(vm().run("od -An -tx1 -N4 /root/data.bin"), " 41 01 02 03\n");
}

// The console sends the same bytes for End and Ctrl-End; the editor tells
// them apart by the console's modifier state.
TEST_F(LinuxConsole, CtrlEndShowsTheLastRecord) {
    writeFile("/root/data.bin", fourRecords());
    startEditor();
    vm().key("ctrl-end");
    EXPECT_TRUE(showsInTime(scriptedScreen(fourRecords(), {KEY_CTRL_END})));
}

TEST_F(LinuxConsole, HelpShowsItsPageAndEscReturns) {
    startEditor();
    vm().key("f1");
    EXPECT_TRUE(showsInTime(scriptedScreen(everyByte(), {KEY_F1})));
    vm().key("esc");
    EXPECT_TRUE(showsInTime(scriptedScreen(everyByte(), {KEY_F1, KEY_ESC})));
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
    EXPECT_TRUE(showsInTime(scriptedScreen(everyByte(), {KEY_ALT_X})));
}

// With gpm running, a click on a byte moves the cursor there and a click
// on an option word selects it.
TEST_F(LinuxConsole, ClicksThroughGpmMoveTheCursorAndRunCommands) {
    int status = 0;
    vm().run("command -v gpm", &status);
    if (status != 0) GTEST_SKIP() << "gpm is not installed (package gpm)";
    vm().run("rm -f /dev/gpmctl; gpm -m /dev/input/mice -t imps2 -a 1; "
             "while [ ! -S /dev/gpmctl ]; do sleep 0.1; done");
    startEditor();
    clickAt(5, 11);
    EXPECT_TRUE(showsInTime(scriptedScreen(everyByte(), {}, [](Scenario& s) {
                              s.click(5, 11);
                          })));
    clickAt(ROW_HEX_OPTION, HEX_OPTION_COL);
    EXPECT_TRUE(showsInTime(scriptedScreen(everyByte(), {}, [](Scenario& s) {
                              s.click(5, 11).wait(CLICK_PAUSE_HUNDREDTHS);
                              s.click(ROW_HEX_OPTION, HEX_OPTION_COL);
                          })));
}

}  // namespace
