#include <gtest/gtest.h>

#include <string>

#include "harness/picture.h"
#include "harness/scenario.h"
#include "model/editor_state.h"
#include "tui/keyboard.h"
#include "tui/message_box.h"
#include "tui/screen_cells.h"

namespace {

constexpr uint32_t SECOND = 100;  // virtual hundredths

// Puts a line on the screen, then shows the timed message after the clock
// has run for start hundredths; reports the key the program reads next.
RunResult showTimed(Scenario& s, uint32_t start, int seconds) {
    return s.run([=] {
        colours = DEFAULT_COLOURS;
        putText(0, 0, 0, "underneath", ATTR_NORMAL);
        while (platHundredths() < start) platKeyWaiting();
        showMsg(MsgMode::TIMED, seconds, "", "Record out of range");
        probe(msgWind == nullptr ? "closed" : "open");
        probe(" next=" + std::to_string(pollKey()));
    });
}

TEST(TimedMessage, StaysSecondsPlusOneToSecondsPlusTwo) {
    struct Case {
        uint32_t start;  // hundredths into the current second
        int seconds;
        uint32_t lasts;
    } cases[] = {
        {0, 3, 5 * SECOND},
        {50, 3, 4 * SECOND + 50},
        {99, 3, 4 * SECOND + 1},
        {0, 2, 4 * SECOND},
        {0, 0, 2 * SECOND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.seconds);
        Scenario s;
        RunResult r = showTimed(s, c.start, c.seconds);
        ASSERT_EQ(r.end, RunResult::End::RETURNED);
        EXPECT_EQ(r.probe, "closed next=0");
        // The check that returns the next key adds one hundredth.
        EXPECT_EQ(r.clock - 1 - c.start, c.lasts);
    }
}

TEST(TimedMessage, BoxIsOnScreenDuringTheWaitAndGoneAfter) {
    Scenario s;
    s.wait(2 * SECOND).snap("during");
    RunResult r = showTimed(s, 0, 3);
    const Screen& during = r.snap("during");
    EXPECT_EQ(during.text(11, 30, 19), "Record out of range");
    EXPECT_EQ(during.attr(11, 30), 0x70);
    EXPECT_TRUE(showsPicture(during, 9, 28, {"╔"}));
    EXPECT_EQ(r.screen.text(0, 0, 10), "underneath");
    EXPECT_EQ(r.screen.ch(9, 28), 0);
    EXPECT_EQ(r.screen.ch(11, 30), 0);
}

TEST(TimedMessage, EscEndsItAtOnceAndOtherKeysAreLost) {
    Scenario s;
    s.wait(SECOND).type("xy").key(KEY_ESC).type("z");
    RunResult r = showTimed(s, 0, 3);
    EXPECT_EQ(r.probe, "closed next=" + std::to_string(0x2C7A));  // the z after Esc stays
    EXPECT_LT(r.clock, SECOND + 10);
    EXPECT_EQ(r.screen.ch(11, 30), 0);
}

TEST(TimedMessage, OtherKeysDoNotShortenIt) {
    Scenario s;
    s.type("q").key(KEY_ENTER);
    RunResult r = showTimed(s, 0, 3);
    EXPECT_EQ(r.probe, "closed next=0");
    EXPECT_EQ(r.clock - 1, 5 * SECOND);
}

}  // namespace
