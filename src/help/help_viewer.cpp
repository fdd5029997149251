/*
 * Shows a scrolling list of help topics beside the page of the highlighted one. The loop in
 * helpViewer paints the bar, draws the page, waits for a key, takes the bar off and lets a move
 * function update the shared ListPosition. The move functions redraw list names only; bar and page
 * follow on the next turn.
 */
#include "help/help_viewer.h"

#include "help/help_topics.h"
#include "model/editor_state.h"
#include "tui/keyboard.h"
#include "tui/scoped_window.h"
#include "tui/window_output.h"

namespace {

constexpr int PAGE_TOP = 4, PAGE_LEFT = 24, PAGE_BOTTOM = 19, PAGE_RIGHT = 78;
constexpr int PAGE_TEXT_COL = 3;

constexpr int LIST_TOP = 4, LIST_LEFT = 1, LIST_BOTTOM = 19, LIST_RIGHT = 20;
constexpr Attr LIST_ATTR = ATTR_REVERSE;
constexpr Attr BAR_ATTR = 0x07;   // light grey on black: the highlight
constexpr int LIST_WIDTH = LIST_RIGHT - LIST_LEFT - 1;    // 18
constexpr int VISIBLE_TOPICS = LIST_BOTTOM - LIST_TOP - 1;  // 14
constexpr int LAST_VISIBLE = VISIBLE_TOPICS - 1;
constexpr int LAST_TOPIC = HELP_TOPIC_COUNT - 1;

// Visible row v (from 0) of the list stands on window row v + 1.
int listRow(int visible) { return visible + 1; }

void writeTopicName(Window* list, int visible, int topic) {
    // Pads a short name with blanks and cuts a long one to 18 characters, so it covers whatever
    // the row showed before.
    windPrintf(list, listRow(visible), 1, LIST_ATTR, "%-*.*s", LIST_WIDTH, LIST_WIDTH,
               HELP_TOPICS[topic].name);
}

// first_topic may be at most 16: the last row then takes topic 16 + 13 = 29, the end of
// HELP_TOPICS.
void writeTopicNames(Window* list, int first_topic) {
    for (int visible = 0; visible < VISIBLE_TOPICS; ++visible)
        writeTopicName(list, visible, first_topic + visible);
}

void paintHighlight(Window* list, int visible, Attr attr) {
    windAttr(list, listRow(visible), 1, LIST_WIDTH, attr);
}

// The list's position: the current topic and the visible row that carries
// the highlight; the first visible topic is topic - highlight.
struct ListPosition {
    int topic;
    int highlight;
};

void moveUp(Window* list, ListPosition* at) {
    if (at->topic == 0) return;
    --at->topic;
    if (at->highlight > 0) {
        --at->highlight;
        return;
    }
    // On the top row the highlight stays at 0 and the list scrolls instead: from topic 5, topic 4
    // is written into row 0.
    windScrollDown(list, 1, LIST_ATTR);
    writeTopicName(list, 0, at->topic);
}

void moveDown(Window* list, ListPosition* at) {
    if (at->topic == LAST_TOPIC) return;
    ++at->topic;
    if (at->highlight < LAST_VISIBLE) {
        ++at->highlight;
        return;
    }
    // From topic 13 on the bottom row, topic 14 takes that row and the first visible topic becomes
    // 1.
    windScrollUp(list, 1, LIST_ATTR);
    writeTopicName(list, LAST_VISIBLE, at->topic);
}

void moveToTop(Window* list, ListPosition* at) {
    writeTopicNames(list, 0);
    *at = {0, 0};
}

void moveToBottom(Window* list, ListPosition* at) {
    writeTopicNames(list, LAST_TOPIC - LAST_VISIBLE);
    *at = {LAST_TOPIC, LAST_VISIBLE};
}

}  // namespace

void showHelpPage(Window* W, int topic) {
    const Attr attr = colour(BOX);
    windFill(W, 1, BLANK, attr);
    const int col = topic == HELP_ABOUT_TOPIC ? CENTRE_COL : PAGE_TEXT_COL;
    for (const HelpLine& line : HELP_TOPICS[topic].lines) {
        // A page that uses all 13 lines has no nullptr entry; the array's end stops the loop then.
        if (line.text == nullptr) break;
        windText(W, line.row, col, 0, line.text, attr);
    }
}

void helpViewer() {
    ScopedWindow page(PAGE_TOP, PAGE_LEFT, PAGE_BOTTOM, PAGE_RIGHT, colour(BOX), BOX_DOUBLE,
                            "[ Help ]");
    ScopedWindow list(LIST_TOP, LIST_LEFT, LIST_BOTTOM, LIST_RIGHT, LIST_ATTR, BOX_DOUBLE,
                            "[ Items ]");
    ListPosition at{};
    moveToTop(list, &at);

    for (;;) {
        paintHighlight(list, at.highlight, BAR_ATTR);
        showHelpPage(page, at.topic);
        const KeyCode key = waitKey();
        // Done before the move, while at.highlight still names the painted row; later the old row
        // would keep its bar.
        paintHighlight(list, at.highlight, LIST_ATTR);
        switch (key) {
        case KEY_UP: case KEY_UP_GREY: moveUp(list, &at); break;
        case KEY_DOWN: case KEY_DOWN_GREY: moveDown(list, &at); break;
        case KEY_HOME: case KEY_PGUP: moveToTop(list, &at); break;
        case KEY_END: case KEY_PGDN: moveToBottom(list, &at); break;
        case KEY_ENTER: case KEY_ESC: return;
        default: break;
        }
    }
}
