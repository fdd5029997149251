#include "platform/terminal/codec/gpm_protocol.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/key_codes.h"

namespace {

// An event record as the console's mouse server writes it.
struct Event {
    uint8_t buttons = 0, modifiers = 0;
    uint16_t vc = 1;
    int16_t dx = 0, dy = 0, x = 0, y = 0;
    int32_t type = 0, clicks = 0, margin = 0;
    int16_t wdx = 0, wdy = 0;
};
static_assert(sizeof(Event) == GPM_EVENT_BYTES);

constexpr int32_t MOVE = 1, DRAG = 2, DOWN = 4, UP = 8, SINGLE = 16;
constexpr uint8_t RIGHT = 1, MIDDLE = 2, LEFT = 4, WHEEL_UP = 16, WHEEL_DOWN = 32;

bool decode(const Event& e, InputEvent* out) {
    uint8_t bytes[GPM_EVENT_BYTES];
    std::memcpy(bytes, &e, sizeof bytes);
    return gpmEventToInput(bytes, out);
}

Event at(int32_t type, uint8_t buttons, int x, int y) {
    Event e;
    e.type = type;
    e.buttons = buttons;
    e.x = static_cast<int16_t>(x);
    e.y = static_cast<int16_t>(y);
    return e;
}

// Presses, releases and drags are the mouse reports the terminals give (the
// driver's button bits, cells from 0); the wheel pages; a plain move and a
// sideways wheel stand for nothing.
TEST(GpmProtocol, EventsBecomeTheTerminalsMouseReports) {
    const struct {
        const char* what;
        Event event;
        bool stands_for_something;
        InputEvent::Kind kind;
        MouseReport::Action action;
        uint16_t button;
        int row, col;
    } cases[] = {
        {"left press", at(DOWN | SINGLE, LEFT, 11, 6), true, InputEvent::MOUSE, MouseReport::PRESS, 1, 5, 10},
        {"right press", at(DOWN, RIGHT, 1, 1), true, InputEvent::MOUSE, MouseReport::PRESS, 2, 0, 0},
        {"middle press", at(DOWN, MIDDLE, 80, 25), true, InputEvent::MOUSE, MouseReport::PRESS, 4, 24, 79},
        {"release: all up", at(UP | SINGLE, LEFT, 11, 6), true, InputEvent::MOUSE, MouseReport::RELEASE, 0, 5, 10},
        {"drag", at(DRAG, LEFT, 12, 6), true, InputEvent::MOUSE, MouseReport::MOTION, 0, 5, 11},
        {"plain move", at(MOVE, 0, 12, 6), false, {}, {}, 0, 0, 0},
        // Past the edge the server reports cell 0: the edge cell, so that a
        // release there still lets the button go.
        {"release past the top", at(UP, LEFT, 1, 0), true, InputEvent::MOUSE, MouseReport::RELEASE, 0, 0, 0},
        {"press past the left", at(DOWN, LEFT, 0, 3), true, InputEvent::MOUSE, MouseReport::PRESS, 1, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InputEvent out;
        ASSERT_EQ(decode(c.event, &out), c.stands_for_something);
        if (!c.stands_for_something) continue;
        ASSERT_EQ(out.kind, c.kind);
        EXPECT_EQ(out.mouse.action, c.action);
        EXPECT_EQ(out.mouse.button, c.button);
        EXPECT_EQ(out.mouse.row, c.row);
        EXPECT_EQ(out.mouse.col, c.col);
    }

    Event wheel_away = at(MOVE, 0, 5, 5), wheel_towards = wheel_away, sideways = wheel_away;
    wheel_away.wdy = 1;
    wheel_towards.wdy = -1;
    sideways.wdx = 1;
    const struct {
        Event event;
        uint16_t key;
    } wheels[] = {{wheel_away, KEY_PGUP},
                  {wheel_towards, KEY_PGDN},
                  {at(DOWN, WHEEL_UP, 5, 5), KEY_PGUP},
                  {at(DOWN, WHEEL_DOWN, 5, 5), KEY_PGDN}};
    for (const auto& w : wheels) {
        InputEvent out;
        ASSERT_TRUE(decode(w.event, &out));
        EXPECT_EQ(out.kind, InputEvent::KEY);
        EXPECT_EQ(out.key, w.key);
    }
    InputEvent out;
    EXPECT_FALSE(decode(sideways, &out));
}

// The request takes presses, releases and drags with every modifier, and
// leaves only plain moves (the server's pointer) to the server, so that
// it selects and pastes nothing while the editor has the mouse.
TEST(GpmProtocol, TheRequestTakesEveryClickAndLeavesTheServerOnlyItsPointer) {
    const auto bytes = gpmConnectRequest(4321, 3);
    uint16_t masks[4];
    int32_t pid_and_vc[2];
    std::memcpy(masks, bytes.data(), sizeof masks);
    std::memcpy(pid_and_vc, bytes.data() + sizeof masks, sizeof pid_and_vc);
    EXPECT_EQ(masks[0], DOWN | UP | DRAG);
    EXPECT_EQ(masks[1], MOVE);
    EXPECT_EQ(masks[2], 0);
    EXPECT_EQ(masks[3], 0xFFFF);
    EXPECT_EQ(pid_and_vc[0], 4321);
    EXPECT_EQ(pid_and_vc[1], 3);
}

}  // namespace
