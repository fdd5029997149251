/*
 * Checks key and mouse reading against scripted input, and the mapping from characters to key
 * codes. The Keyboard tests queue events first and then read them back in order, with time taken
 * from the script's clock. The UsKeyboard tests only compare tables of codes and queue nothing.
 */
#include <gtest/gtest.h>

#include "harness/scenario.h"
#include "platform/scripted/scripted.h"
#include "platform/us_keyboard.h"
#include "tui/keyboard.h"

namespace {

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override { script::reset("/"); }
};

TEST_F(Keyboard, PollKeyTakesAWaitingKeyAndOtherwiseSaysNone) {
    EXPECT_EQ(pollKey(), KEY_NONE);
    script::key(KEY_ENTER);
    EXPECT_EQ(pollKey(), KEY_ENTER);
    EXPECT_EQ(pollKey(), KEY_NONE);
}

TEST_F(Keyboard, WaitCharGivesOnlyTheCharacter) {
    script::key(KEY_F1);
    script::key(keyForChar('a'));
    script::key(KEY_F1);
    // F1 has no character, so the result is 0, but the key is still used up: the next call gets
    // 'a'. The last F1 is read with waitKey, which returns the whole code.
    EXPECT_EQ(waitChar(), 0);
    EXPECT_EQ(waitChar(), 0x61);
    EXPECT_EQ(waitKey(), KEY_F1);
}

TEST_F(Keyboard, AWaitInTheScriptHoldsKeysBackForItsLength) {
    script::wait(50);
    script::key(KEY_ESC);
    uint32_t start = script::clock();
    // Polling itself has to move the script's clock on, or this loop would not end. The Esc that
    // ends it is consumed here, so the second half starts with no key waiting.
    while (pollKey() == KEY_NONE) {
    }
    EXPECT_GE(script::clock() - start, 50u);
    script::wait(300);
    script::key(KEY_ENTER);
    start = script::clock();
    EXPECT_EQ(waitKey(), KEY_ENTER);  // a blocking read sleeps through it
    EXPECT_EQ(script::clock() - start, 300u);
}

TEST_F(Keyboard, ReadingPastTheScriptEndsTheRunInsteadOfHanging) {
    EXPECT_THROW(waitKey(), script::RunEnded);
    // An empty script may answer KEY_NONE for some polls before it ends the run, so the poll is
    // repeated until it throws.
    EXPECT_THROW(
        for (;;) pollKey(), script::RunEnded);
}

TEST_F(Keyboard, MouseResetReportsTheButtonsOrNoDriver) {
    EXPECT_EQ(mouseReset(), 2);
    script::setMouseButtons(-1);
    EXPECT_EQ(mouseReset(), -1);
}

TEST_F(Keyboard, AClickBetweenTwoReadsStillReadsAsPressedOnce) {
    mouseShow();  // a loop that takes clicks
    script::mouse(7, 12, 1);
    script::mouse(7, 12, 0);
    script::key(KEY_ESC);
    EXPECT_EQ(pollKey(), KEY_ESC);  // the mouse events pass on the way
    int x = 0, y = 0;
    // The release has already passed, yet the press is still reported, once: the second read gives
    // 0. Positions come back in pixels, and script::mouse takes the row first, so (7, 12) reads as
    // y 7 and x 12.
    EXPECT_EQ(mouseRead(&x, &y), MOUSE_LEFT_ONLY);
    EXPECT_EQ(x / MOUSE_PIXELS_PER_CELL, 12);
    EXPECT_EQ(y / MOUSE_PIXELS_PER_CELL, 7);
    EXPECT_EQ(mouseRead(&x, &y), 0);
}

TEST(UsKeyboard, KeysOfCharactersAndCombinations) {
    // The high byte is the scan code and the low byte the character: '/' and '?' share key 0x35
    // and differ in 0x2F and 0x3F. A character with no key, such as 0x80, gives 0.
    struct { uint8_t c; uint16_t code; } table[] = {
        {'/', 0x352F}, {'?', 0x353F}, {'x', 0x2D78}, {'X', 0x2D58}, {' ', 0x3920},
        {'4', 0x0534}, {'~', 0x297E}, {0x0D, KEY_ENTER}, {0x1B, KEY_ESC},
        {0x09, KEY_TAB}, {0x08, KEY_BACKSPACE}, {0x14, KEY_CTRL_T}, {0x07, KEY_CTRL_G},
        {0x80, 0}};
    for (const auto& row : table) EXPECT_EQ(keyForChar(row.c), row.code) << int(row.c);
    EXPECT_EQ(altKeyFor('a'), KEY_ALT_A);
    EXPECT_EQ(altKeyFor('Z'), KEY_ALT_Z);
    EXPECT_EQ(altKeyFor('1'), KEY_ALT_1);
    EXPECT_EQ(altKeyFor('9'), KEY_ALT_9);
    EXPECT_EQ(altKeyFor('0'), KEY_ALT_0);
}

// What Esc as the Alt prefix turns the next key into.
TEST(UsKeyboard, AltFormsOfKeys) {
    // With Alt the character byte goes: '/' is 0x352F alone and 0x3500 here. Both cases of a
    // letter give the same Alt key.
    struct { uint16_t key; uint16_t with_alt; } table[] = {
        {keyForChar('q'), KEY_ALT_Q},      {keyForChar('Q'), KEY_ALT_Q},
        {keyForChar('0'), KEY_ALT_0},      {keyForChar('-'), KEY_ALT_MINUS},
        {keyForChar('/'), 0x3500},         {KEY_BACKSPACE, KEY_ALT_BACKSPACE},
        {KEY_ESC, KEY_ALT_ESC},            {KEY_F1, keyAltF(1)},
        {KEY_F10, keyAltF(10)},            {KEY_F12, KEY_ALT_F12},
        {KEY_UP_GREY, KEY_ALT_UP},         {KEY_PGDN, KEY_ALT_PGDN},
        {KEY_DEL, KEY_ALT_DEL},
        // Already modified keys stay as they are.
        {KEY_CTRL_T, KEY_CTRL_T},          {KEY_CTRL_END, KEY_CTRL_END},
        {KEY_ALT_X, KEY_ALT_X},            {keyShiftF(1), keyShiftF(1)},
    };
    for (const auto& row : table) EXPECT_EQ(altFormOf(row.key), row.with_alt) << std::hex << row.key;
}

}  // namespace
