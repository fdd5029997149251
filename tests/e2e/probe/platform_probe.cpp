// A stand-in program over the terminal backend for end-to-end tests: it
// polls like the editor's command loop and shows what the platform gives it.
//   row 0: "probe ready"
//   row 1: "key #N XXXX" for the N-th key read, its KeyCode in hex
//   row 2: "click ROW COL" for the last left click
// Alt-M switches the mouse off and on as the editor does; w writes a line
// to the standard output while the full screen is up; Alt-Q ends with
// status 7 after a goodbye on the standard output. With the argument
// "early" it writes a message and ends with status 1 before any drawing, as
// the editor's fatal start-up error does.
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "platform/us_keyboard.h"

namespace {

constexpr int EXIT_STATUS = 7;
constexpr int EARLY_EXIT_STATUS = 1;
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
    if (argc > 1 && std::strcmp(argv[1], "early") == 0) {
        platWriteOut("early message\n");
        platExit(EARLY_EXIT_STATUS);
    }
    platStart();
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
        platShowScreen();  // each pass presents its frame, then looks for input
        if (platKeyWaiting()) {
            KeyCode key = platReadKey();
            if (mouse) platMouseHide();
            std::snprintf(line, sizeof line, "key #%d %04X", ++keys, key);
            show(1, line);
            if (key == KEY_ALT_Q) break;
            if (key == KEY_ALT_M) {
                if (mouse) platMouseOff();
                mouse = mouse ? false : platMouseReset() > 0;
            }
            if (key == keyForChar('w')) platWriteOut("written while the screen was up\n");
        } else if (mouse && platHundredths() > next_mouse_time) {
            int x, y;
            if (platMouseRead(&x, &y) == 1) {
                next_mouse_time = platHundredths() + CLICK_PAUSE;
                std::snprintf(line, sizeof line, "click %d %d", y / 8, x / 8);
                show(2, line);
            } else {
                platIdle(WakeTime::never());
            }
        } else {
            platIdle(mouse ? WakeTime::atHundredths(next_mouse_time + 1) : WakeTime::never());
        }
    }
    platWriteOut("goodbye from the probe\n");
    platExit(EXIT_STATUS);
}
