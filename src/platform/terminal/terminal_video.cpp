// Video memory, the text cursor and scrolling over the real terminal: the
// program writes the cells, and each frame it presents (platShowScreen)
// sends what changed.
#include <cstdint>
#include <string>
#include <utility>

#include "platform/platform.h"
#include "platform/terminal/codec/screen_writer.h"
#include "platform/video_scroll.h"
#include "platform/terminal/terminal_screen.h"
#include "platform/terminal/tty.h"

namespace {

constexpr int COLOUR_TEXT_MODE = 3;
// The usual cursor of a colour text mode: an underline on scan lines 6 and 7.
constexpr uint16_t UNDERLINE_SHAPE = 0x0607;

// The video half of the terminal backend's state, in one object.
struct Video {
    uint8_t colour_memory[VIDEO_BYTES] = {};
    uint8_t mono_memory[VIDEO_BYTES] = {};
    CursorView cursor{0, 0, UNDERLINE_SHAPE};
    // The terminal's size, read when a resize, the start or a resume asks
    // for a repaint (its size changes only then).
    TerminalSize size = {};
};

Video video;

// Built on first use, once the terminal (and so its colours) is known.
ScreenWriter& screenWriter() {
    static ScreenWriter writer(tty::traits(), tty::charset(), tty::consoleFont());
    return writer;
}

}  // namespace

void presentScreen() {
    if (!tty::isUp()) return;
    ScreenWriter& writer = screenWriter();
    if (tty::takeRepaintRequest()) {
        writer.forget();
        video.size = tty::size();
    }
    std::string bytes = writer.frame(video.colour_memory, video.cursor, video.size);
    if (!bytes.empty()) tty::queue(std::move(bytes));
}

int platVideoMode() { return COLOUR_TEXT_MODE; }

uint8_t* platVideoMemory(uint16_t segment) {
    return segment == VIDEO_SEGMENT_MONO ? video.mono_memory : video.colour_memory;
}

uint16_t platCursorShape() { return video.cursor.shape; }
void platSetCursorShape(uint16_t shape) { video.cursor.shape = shape; }

void platCursorPos(int* row, int* col) {
    *row = video.cursor.row;
    *col = video.cursor.col;
}

void platSetCursorPos(int row, int col) {
    video.cursor.row = row;
    video.cursor.col = col;
}

void platScrollUp(int lines, int top, int left, int bottom, int right, uint8_t attr) {
    scrollCells(video.colour_memory, lines, top, left, bottom, right, attr, true);
}

void platScrollDown(int lines, int top, int left, int bottom, int right, uint8_t attr) {
    scrollCells(video.colour_memory, lines, top, left, bottom, right, attr, false);
}

void platShowScreen() {
    presentScreen();
    presentMouse();
    tty::flush();
}
