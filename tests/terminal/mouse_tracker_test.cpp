/*
 * Feeds hand-made mouse reports to a tracker and checks the button state and position that it
 * reads back. Reports go in through apply, several or none between two reads. A read can change
 * what the next one returns, so the order of calls matters, and each sequence starts with a fresh
 * tracker.
 */
#include "platform/terminal/codec/mouse_tracker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Bits of the state read back: both buttons held give 1 | 2 = 3.
constexpr uint16_t LEFT = 1, RIGHT = 2;

MouseReport press(uint16_t button, int row = 7, int col = 12) {
    return {MouseReport::PRESS, button, row, col};
}
MouseReport release(uint16_t button, int row = 7, int col = 12) {
    return {MouseReport::RELEASE, button, row, col};
}
// Carries button 0 even during a drag, so the held state has to come from the earlier press.
MouseReport motion(int row, int col) { return {MouseReport::MOTION, 0, row, col}; }

// Between each read some reports arrive; each read gives a state.
struct Step {
    std::vector<MouseReport> reports;
    uint16_t state;
};

void run(const char* what, const std::vector<Step>& steps) {
    MouseTracker mouse;
    int x, y;
    for (size_t i = 0; i < steps.size(); ++i) {
        for (const MouseReport& r : steps[i].reports) mouse.apply(r);
        EXPECT_EQ(mouse.read(&x, &y), steps[i].state) << what << ", read " << i;
    }
}

TEST(MouseTracker, ButtonStateBetweenReads) {
    run("held left reads as held until released",
        {{{press(LEFT)}, LEFT}, {{}, LEFT}, {{motion(8, 3)}, LEFT}, {{release(LEFT)}, 0}, {{}, 0}});
    // Both reports arrive before the first read, which must still show the press; the next read
    // gives 0.
    run("a click between two reads reads once as pressed",
        {{{press(LEFT), release(LEFT)}, LEFT}, {{}, 0}});
    run("two buttons at once", {{{press(LEFT), press(RIGHT)}, LEFT | RIGHT}, {{release(RIGHT)}, LEFT}});
    run("a release that names no button releases all",
        {{{press(LEFT), press(RIGHT)}, LEFT | RIGHT}, {{release(0)}, 0}});
}

// A press made while the program waits for keys alone, and a button held
// when it stops waiting for clicks, read as up until that button is let go.
TEST(MouseTracker, PressesForNoOneReadAsUpUntilReleased) {
    MouseTracker mouse;
    int x, y;
    mouse.apply(press(LEFT), false);
    EXPECT_EQ(mouse.read(&x, &y), 0);
    // Left is still down here, but its ignored press must not surface beside the right button's.
    mouse.apply(press(RIGHT), true);
    EXPECT_EQ(mouse.read(&x, &y), RIGHT);
    mouse.apply(release(LEFT), true);
    mouse.apply(press(LEFT), true);
    EXPECT_EQ(mouse.read(&x, &y), LEFT | RIGHT);

    mouse.ignoreHeld();
    EXPECT_EQ(mouse.read(&x, &y), 0);
    mouse.apply(motion(3, 4), true);
    EXPECT_EQ(mouse.read(&x, &y), 0);
    // Ends the ignoring of both buttons, so the new left press reads alone, as 1.
    mouse.apply(release(0), true);
    mouse.apply(press(LEFT), true);
    EXPECT_EQ(mouse.read(&x, &y), LEFT);
}

TEST(MouseTracker, PositionInEightsOfACell) {
    MouseTracker mouse;
    mouse.apply(press(LEFT, 7, 12));
    int x, y;
    mouse.read(&x, &y);
    // Column 12 * 8 = 96 and row 7 * 8 = 56: x comes from the column, y from the row.
    EXPECT_EQ(x, 96);
    EXPECT_EQ(y, 56);
    mouse.apply(motion(24, 79));
    mouse.read(&x, &y);
    EXPECT_EQ(x, 632);
    EXPECT_EQ(y, 192);
}

}  // namespace
