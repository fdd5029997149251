#include "tui/message_box.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tui/dialog_colours.h"
#include "tui/keyboard.h"
#include "tui/window_output.h"

namespace {

constexpr char LINE_SEPARATOR = ';';
constexpr int LAST_ROW = SCREEN_ROWS - 1;
constexpr int FIRST_TEXT_ROW = 2;  // window-relative
constexpr int TEXT_COL = 2;        // window-relative

// One line of a message: a piece of the caller's text, which is not copied.
struct MessageLine {
    const char* start;
    int len;
};

struct MessageLines {
    MessageLine line[MSG_MAX_LINES];
    int count;
    int width;  // of the longest line
};

// Adds a line, cut to the widest the box holds; empty lines give none and
// only the first lines that fit are kept.
void addLine(MessageLines* lines, const char* start, int len) {
    if (len <= 0 || lines->count == MSG_MAX_LINES) return;
    const int shown = len < MSG_MAX_WIDTH ? len : MSG_MAX_WIDTH;
    lines->line[lines->count++] = {start, shown};
    if (shown > lines->width) lines->width = shown;
}

// Pieces between semicolons.
MessageLines splitLines(const char* text) {
    MessageLines lines{};
    const char* piece = text;
    for (;;) {
        const char* end = std::strchr(piece, LINE_SEPARATOR);
        addLine(&lines, piece, static_cast<int>(end ? end - piece : std::strlen(piece)));
        if (!end) return lines;
        piece = end + 1;
    }
}

void closeMessage() {
    if (!msgWind) return;
    hideWind(msgWind);
    freeWind(msgWind);
    msgWind = nullptr;
}

// Wait without blocking until Esc, or until the calendar clock passes the
// next second plus seconds: seconds + 1 to seconds + 2 seconds in all. Any
// other key is read and lost.
void waitForEscOrTime(int seconds) {
    const int64_t limit = platCalendarSeconds() + 1 + static_cast<int16_t>(seconds);
    for (;;) {
        if (pollKey() == KEY_ESC) return;
        if (platCalendarSeconds() > limit) return;
        waitForInput(WakeTime::atCalendarSecond(limit + 1));
    }
}

}  // namespace

namespace {

void showLines(MsgMode hold, int seconds, const char* title, const MessageLines& lines) {
    const int height = lines.count + MSG_BOX_MARGIN;
    const int width = lines.width + MSG_BOX_MARGIN;
    const int top = (LAST_ROW - height) / 2;
    const int left = (SCREEN_COLS - width) / 2;
    const Attr attr = dialog_colours.box;
    msgWind = openWind(top, left, top + height - 1, left + width - 1, attr, BOX_DOUBLE, title);
    for (int i = 0; i < lines.count; ++i)
        windText(msgWind, FIRST_TEXT_ROW + i, TEXT_COL, lines.line[i].len, lines.line[i].start, attr);

    if (hold != MsgMode::TIMED) {
        // The caller goes on working without reading keys; show the box now.
        presentFrame();
        return;
    }
    waitForEscOrTime(seconds);
    closeMessage();
}

}  // namespace

void showMsg(MsgMode hold, int seconds, const char* title, const char* text) {
    if (hold == MsgMode::TIMED && text[0] == '\0') {
        closeMessage();
        return;
    }
    showLines(hold, seconds, title, splitLines(text));
}

void showMsgLines(MsgMode hold, int seconds, const char* title,
                  const std::vector<std::string>& text) {
    MessageLines lines{};
    for (const std::string& line : text)
        addLine(&lines, line.c_str(), static_cast<int>(line.size()));
    showLines(hold, seconds, title, lines);
}
