#include "tabs/tabs.h"

#include <cstdio>
#include <cstring>

#include "app/editor_state.h"
#include "app/record_file.h"
#include "screen/record_view.h"
#include "tui/keyboard.h"
#include "tui/line_editor.h"
#include "tui/prompt_box.h"
#include "tui/scoped_window.h"
#include "tui/window_output.h"

TabEntry tabTable[TAB_COUNT];

namespace {

constexpr int LIST_TOP = 2, LIST_LEFT = 23, LIST_BOTTOM = 20, LIST_RIGHT = 56;
// Characters a list line may take from its column without reaching the border.
constexpr int LIST_LINE_WIDTH = LIST_RIGHT - LIST_LEFT - 2;

bool isSet(const TabEntry& t) { return t.offset != 0; }

int32_t position(int k) { return isSet(tabTable[k]) ? tabTable[k].offset + 1 : 0; }

// The distance from the previous tab (from the start of the file for tab 1).
int32_t distance(int k) {
    if (k == 0) return position(0);
    if (!isSet(tabTable[k]) || !isSet(tabTable[k - 1])) return 0;
    return tabTable[k].offset - tabTable[k - 1].offset;
}

void writeListLine(Window* w, int k) {
    char line[2 * FORMAT_BUFFER_SIZE];
    const TabEntry& t = tabTable[k];
    if (k == 0)
        std::snprintf(line, sizeof line, " 1: %-7ld %-7ld : %s", static_cast<long>(position(0)),
                      static_cast<long>(distance(0)), t.label);
    else
        std::snprintf(line, sizeof line, "%2d: %-7ld %-7ld : %s", k + 1,
                      static_cast<long>(position(k)), static_cast<long>(distance(k)), t.label);
    // Numbers of eight digits or more would push the line over the border.
    line[LIST_LINE_WIDTH] = '\0';
    windText(w, 3 + k + 1, 2, 0, line, colour(BOX));
}

void jumpToTab(int k) {
    int32_t o = tabTable[k].offset;
    editor.record_no = o / RECORD_SIZE + 1;
    editor.cursor_row = static_cast<int16_t>((o % RECORD_SIZE) / GRID_COLUMNS);
    editor.cursor_col = static_cast<int16_t>(o % GRID_COLUMNS);
    loadRecord(editor.record_no);
}

// Shows the list and acts on the one key read there; true when the key
// jumped to a tab.
bool chooseFromTabList() {
    ScopedWindow w(LIST_TOP, LIST_LEFT, LIST_BOTTOM, LIST_RIGHT, colour(BOX), BOX_DOUBLE,
                   "[ Tab Selection ]");
    windText(w, 2, 2, 0, " #  Pos     Prev      Label", colour(BOX));
    for (int k = 0; k < TAB_COUNT; ++k) writeListLine(w, k);
    windText(w, 14, CENTRE_COL, 0, "Press 1-9 or Esc to quit.", colour(BOX));
    windText(w, 16, CENTRE_COL, 0, "Press 0 to clear all tabs.", colour(BOX));

    uint8_t c = waitChar();
    if (c == '0') {
        std::memset(tabTable, 0, sizeof tabTable);
    } else if (c >= '1' && c <= '9' && isSet(tabTable[c - '1'])) {
        jumpToTab(c - '1');
        return true;
    }
    return false;
}

}  // namespace

void askTabLabel(int index) {
    TabEntry& t = tabTable[index];
    std::memset(t.label, 0, sizeof t.label);
    std::memcpy(t.label, "Label_", 6);
    t.label[6] = static_cast<char>('1' + index);
    PromptBox box(9, 22, 13, 56);
    char text[FORMAT_BUFFER_SIZE];
    std::snprintf(text, sizeof text, "Enter label for tab %d:", index + 1);
    box.label(2, 2, text);
    box.edit(t.label, 2, 25, TAB_LABEL_MAX, CASE_AS_TYPED);
}

void showTabList() {
    // The record view is redrawn once the list has closed.
    if (chooseFromTabList()) drawRecord();
}
