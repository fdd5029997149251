// A stand-in program over the terminal backend for end-to-end tests: it
// polls like the editor's command loop and shows what the platform gives it.
//   row 0: "probe ready"
//   row 1: "key #N XXXX" for the N-th key read, its KeyCode in hex
//   row 2: "click ROW COL" for the last left click
// Alt-M switches the mouse off and on as the editor does; Alt-Q ends with
// status 7. The first argument, and a goodbye at the end, go to the
// standard output while the full screen is up.
#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace {

constexpr uint16_t ALT_M = 0x3200;
constexpr uint16_t ALT_Q = 0x1000;
constexpr int EXIT_STATUS = 7;
constexpr uint32_t CLICK_PAUSE = 20;

uint8_t* video = nullptr;

void show(int row, const char* text) {
    for (int col = 0; col < SCREEN_COLS; ++col) {
        size_t n = std::strlen(text);
        video[(row * SCREEN_COLS + col) * 2] = col < int(n) ? uint8_t(text[col]) : ' ';
        video[(row * SCREEN_COLS + col) * 2 + 1] = 0x07;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) platWriteOut(argv[1]);
    video = platVideoMemory(platVideoMode() == VIDEO_MODE_MONO ? VIDEO_SEGMENT_MONO
                                                               : VIDEO_SEGMENT_COLOUR);
    for (int row = 0; row < SCREEN_ROWS; ++row) show(row, "");
    show(0, "probe ready");
    platSetCursorShape(platCursorShape() | CURSOR_HIDDEN_BIT);
    bool mouse = platMouseReset() > 0;
    uint32_t next_mouse_time = 0;
    int keys = 0;
    char line[SCREEN_COLS + 1];
    for (;;) {
        if (mouse) platMouseShow();
        if (platKeyWaiting()) {
            uint16_t key = platReadKey();
            if (mouse) platMouseHide();
            std::snprintf(line, sizeof line, "key #%d %04X", ++keys, key);
            show(1, line);
            if (key == ALT_Q) break;
            if (key == ALT_M) mouse = mouse ? false : platMouseReset() > 0;
        } else if (mouse && platHundredths() > next_mouse_time) {
            int x, y;
            if (platMouseRead(&x, &y) == 1) {
                next_mouse_time = platHundredths() + CLICK_PAUSE;
                std::snprintf(line, sizeof line, "click %d %d", y / 8, x / 8);
                show(2, line);
            }
        }
    }
    platWriteOut("goodbye from the probe\n");
    platExit(EXIT_STATUS);
}
