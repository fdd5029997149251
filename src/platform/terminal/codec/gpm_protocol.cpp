#include "platform/terminal/codec/gpm_protocol.h"

#include <cstring>

#include "platform/key_codes.h"

namespace {

// The records as the server lays them out.
struct ConnectRecord {
    uint16_t event_mask, default_mask;
    uint16_t min_modifiers, max_modifiers;
    int32_t pid;
    int32_t vc;
};
static_assert(sizeof(ConnectRecord) == GPM_CONNECT_BYTES);

struct EventRecord {
    uint8_t buttons, modifiers;
    uint16_t vc;
    int16_t dx, dy, x, y;  // x and y: the cell, from 1
    int32_t type;
    int32_t clicks;
    int32_t margin;
    int16_t wheel_dx, wheel_dy;
};
static_assert(sizeof(EventRecord) == GPM_EVENT_BYTES);

// Event types.
constexpr uint16_t GPM_MOVE = 1;
constexpr uint16_t GPM_DRAG = 2;
constexpr uint16_t GPM_DOWN = 4;
constexpr uint16_t GPM_UP = 8;
constexpr uint16_t ALL_MODIFIERS = 0xFFFF;

// Buttons, and the wheel as older servers report it: as two more buttons.
constexpr uint8_t GPM_BUTTON_RIGHT = 1;
constexpr uint8_t GPM_BUTTON_MIDDLE = 2;
constexpr uint8_t GPM_BUTTON_LEFT = 4;
constexpr uint8_t GPM_WHEEL_UP = 16;
constexpr uint8_t GPM_WHEEL_DOWN = 32;

// The driver's button bits: 0 left, 1 right, 2 middle.
uint16_t driverButtons(uint8_t gpm_buttons) {
    uint16_t buttons = 0;
    if (gpm_buttons & GPM_BUTTON_LEFT) buttons |= 1;
    if (gpm_buttons & GPM_BUTTON_RIGHT) buttons |= 2;
    if (gpm_buttons & GPM_BUTTON_MIDDLE) buttons |= 4;
    return buttons;
}

bool wheelKey(uint16_t key, InputEvent* out) {
    *out = InputEvent{};
    out->key = key;
    return true;
}

}  // namespace

std::array<uint8_t, GPM_CONNECT_BYTES> gpmConnectRequest(int pid, int vc) {
    const ConnectRecord request{GPM_DOWN | GPM_UP | GPM_DRAG, GPM_MOVE, 0, ALL_MODIFIERS, pid, vc};
    std::array<uint8_t, GPM_CONNECT_BYTES> bytes;
    std::memcpy(bytes.data(), &request, sizeof request);
    return bytes;
}

bool gpmEventToInput(const uint8_t (&bytes)[GPM_EVENT_BYTES], InputEvent* out) {
    EventRecord event;
    std::memcpy(&event, bytes, sizeof event);
    const int type = event.type & (GPM_MOVE | GPM_DRAG | GPM_DOWN | GPM_UP);
    // The wheel pages as PgUp and PgDn do: away from the user is up.
    if (event.wheel_dy != 0) return wheelKey(event.wheel_dy > 0 ? KEY_PGUP : KEY_PGDN, out);
    if (type == GPM_DOWN && (event.buttons & GPM_WHEEL_UP)) return wheelKey(KEY_PGUP, out);
    if (type == GPM_DOWN && (event.buttons & GPM_WHEEL_DOWN)) return wheelKey(KEY_PGDN, out);
    // At the screen's edge the server may report a cell of 0 (with the
    // margin it went past): the edge cell, so that no release is lost.
    MouseReport report;
    report.col = event.x > 1 ? event.x - 1 : 0;
    report.row = event.y > 1 ? event.y - 1 : 0;
    switch (type) {
    case GPM_DOWN:
        report.action = MouseReport::PRESS;
        report.button = driverButtons(event.buttons);
        if (report.button == 0) return false;
        break;
    case GPM_UP:
        // Servers differ in whether they report the buttons that came up or
        // those still down: as with the older terminal encoding, all are up.
        report.action = MouseReport::RELEASE;
        break;
    case GPM_DRAG:
        report.action = MouseReport::MOTION;
        break;
    default:
        return false;
    }
    *out = InputEvent{};
    out->kind = InputEvent::MOUSE;
    out->mouse = report;
    return true;
}
