#include <gtest/gtest.h>

#include "harness/scenario.h"
#include "tui/cursor.h"
#include "tui/keyboard.h"
#include "tui/scoped_window.h"
#include "tui/screen_cells.h"
#include "tui/window.h"

namespace {

std::string blankScreenDump() {
    std::string dump;
    for (int row = 0; row < SCREEN_ROWS; ++row) dump += std::string(SCREEN_COLS, ' ') + "\n";
    return dump;
}

// Opening a window makes four allocations: the record, the two images and
// the title copy. Whichever fails, the screen is cleared, the cursor shown
// at the top left, one line names the failure and the status is 0.
TEST(FatalAllocation, EachFailedAllocationEndsTheProgramWithItsMessage) {
    struct Case {
        int failing;
        const char* out;
    } cases[] = {
        {1, "Memory allocation Error: setWind\n"},
        {2, "Memory allocation Error: W->img_ptr\n"},
        {3, "Memory allocation Error: setWect\n"},
        {4, "Memory allocation Error: setTitle\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        Scenario s;
        s.failAllocationAt(c.failing);
        RunResult r = s.run([] {
            hideCursor();
            setCursor(12, 40);
            putText(3, 3, 0, "something on the screen", 0x1F);
            openWind(5, 5, 10, 30, 0x70, BOX_DOUBLE, "[ Title ]");
            probe("returned");
        });
        EXPECT_EQ(r.end, RunResult::End::EXITED);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.probe, "");
        EXPECT_EQ(r.screen.dump(), blankScreenDump());
        EXPECT_EQ(r.screen.attr(3, 3), ATTR_NORMAL);
        EXPECT_EQ(r.cursor_shape & CURSOR_HIDDEN_BIT, 0);
        EXPECT_EQ(r.cursor_row, 0);
        EXPECT_EQ(r.cursor_col, 0);
    }
}

// The program ends where it is, as the real exit does: the windows open at
// that moment stay on the screen the run leaves, since nothing unwinds to
// close them. A run whose script is used up inside a window ends the same
// way.
TEST(ProgramEnd, NoOpenWindowRepaintsOnTheWayOut) {
    for (bool exits : {true, false}) {
        SCOPED_TRACE(exits ? "exit" : "script used up");
        Scenario s;
        RunResult r = s.run([exits] {
            putText(3, 3, 0, "underneath", ATTR_NORMAL);
            ScopedWindow box(2, 2, 6, 30, 0x70, BOX_DOUBLE, "[ Box ]");
            if (exits) platExit(4);
            waitKey();
        });
        EXPECT_EQ(r.end, exits ? RunResult::End::EXITED : RunResult::End::SCRIPT_DONE);
        EXPECT_EQ(r.status, exits ? 4 : 0);
        EXPECT_TRUE(contains(r.screen.text(2), "[ Box ]")) << r.screen.dump();
        EXPECT_EQ(r.screen.text(3, 3, 10), std::string(10, ' '));
    }
}

}  // namespace
