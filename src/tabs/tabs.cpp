#include "tabs/tabs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/editor_state.h"
#include "model/record_file.h"
#include "screen/save_rule.h"
#include "screen/eof_warning.h"
#include "screen/file_report.h"
#include "screen/record_view.h"
#include "tui/keyboard.h"
#include "tui/line_editor.h"
#include "tui/message_box.h"
#include "tui/prompt_box.h"
#include "tui/scoped_window.h"
#include "tui/window_output.h"

namespace {

constexpr int LIST_TOP = 2, LIST_BOTTOM = 20;
// A list line: "NN: ", Pos, a blank, Prev, " : " and the label, written
// from column 2 of the window; two more columns reach the right border.
constexpr int LINE_COL = 2;
constexpr int NUMBER_CELLS = 7;  // Pos and Prev, at the least
constexpr int LINE_FIXED_CELLS = 4 + 1 + 3 + TAB_LABEL_MAX;
constexpr int LIST_MARGIN_CELLS = LINE_COL + 2;
constexpr int PAST_END_SECONDS = 3;

// Window rows: the heading, the first tab's line, the two key hints.
constexpr int HEADING_ROW = 2;
constexpr int FIRST_TAB_ROW = 4;
constexpr int PICK_HINT_ROW = 14;
constexpr int CLEAR_HINT_ROW = 16;
// A new tab's label until one is typed: "Label_" and its number.
constexpr char DEFAULT_LABEL[] = "Label_";
constexpr int DEFAULT_LABEL_CHARS = sizeof DEFAULT_LABEL - 1;
// The label prompt's box and where its label and field stand in it.
constexpr int LABEL_BOX_TOP = 9, LABEL_BOX_LEFT = 22, LABEL_BOX_BOTTOM = 13, LABEL_BOX_RIGHT = 56;
constexpr int LABEL_PROMPT_ROW = 2, LABEL_PROMPT_COL = 2, LABEL_FIELD_COL = 25;

bool isSet(const TabEntry& t) { return t.offset != 0; }

int64_t position(int k) { return isSet(tabTable[k]) ? tabTable[k].offset + 1 : 0; }

// The distance from the previous tab (from the start of the file for tab 1).
int64_t distance(int k) {
    if (k == 0) return position(0);
    if (!isSet(tabTable[k]) || !isSet(tabTable[k - 1])) return 0;
    return tabTable[k].offset - tabTable[k - 1].offset;
}

int digitsOf(int64_t n) {
    int digits = 1;
    for (; n >= 10 || n <= -10; n /= 10) ++digits;
    return digits;
}

// The cells a number asks of its column. Up to seven digits fit the column
// as it always was, a minus sign running into the blank after it; a longer
// number widens the column by all it needs, sign included, so that the
// labels stay lined up.
int cellsOf(int64_t n) {
    const int digits = digitsOf(n);
    if (digits <= NUMBER_CELLS) return digits;
    return n < 0 ? digits + 1 : digits;
}

// Left-aligned in a column of cells, as printf's %-*s lays text out.
std::string padded(const std::string& text, int cells) {
    return text + std::string(static_cast<size_t>(std::max(0, cells - static_cast<int>(text.size()))), ' ');
}

// The width of the Pos and Prev columns: seven cells, or as many as the
// widest number shown needs, so that no line is cut.
int numberCells() {
    int cells = NUMBER_CELLS;
    for (int k = 0; k < TAB_COUNT; ++k)
        cells = std::max({cells, cellsOf(position(k)), cellsOf(distance(k))});
    return cells;
}

void writeHeading(Window* w, int cells) {
    std::string line = " #  " + padded("Pos", cells) + " " + padded("Prev", cells) + "   Label";
    windText(w, HEADING_ROW, LINE_COL, 0, line.c_str(), colour(BOX));
}

void writeListLine(Window* w, int k, int cells) {
    std::string line = " " + std::to_string(k + 1) + ": " +
                       padded(std::to_string(position(k)), cells) + " " +
                       padded(std::to_string(distance(k)), cells) + " : " + tabTable[k].label;
    windText(w, FIRST_TAB_ROW + k, LINE_COL, 0, line.c_str(), colour(BOX));
}

// Tabs outlive the file they were set in, so a tab may lie past the last
// record of the file now open; loading a record there would let a save grow
// the file. A tab in the zero fill of the last record is a tab in a record
// that exists: its save writes only the file's own bytes. An empty file's
// one record counts as its last.
void refusePastEnd(int k) {
    warnSound();
    char text[48];
    std::snprintf(text, sizeof text, "Tab %d is beyond End-Of-File", k + 1);
    showMsg(MsgMode::TIMED, PAST_END_SECONDS, "", text);
}

// Go to tab k like any other move: a changed record is offered for saving,
// and a failed save keeps it. True when the tab's record was loaded.
bool jumpToTab(int k) {
    if (!fileOpen()) return false;
    int64_t o = tabTable[k].offset;
    const int64_t last_record = std::max<int64_t>(editor.record_count, 1);
    if (o / RECORD_SIZE + 1 > last_record) {
        refusePastEnd(k);
        return false;
    }
    if (!reportFileResult(offerSave(ASK_SAVE_RECORD))) return false;
    reportFileResult(loadRecordAt(o));
    return true;
}

// Shows the list and acts on the one key read there: the index of the tab
// the key asks to jump to, or -1.
int chooseFromTabList() {
    // Centred, and as wide as its lines: columns 23 to 56 for numbers of up
    // to seven digits.
    const int cells = numberCells();
    const int width = std::min(LINE_FIXED_CELLS + 2 * cells + LIST_MARGIN_CELLS, SCREEN_COLS);
    const int left = (SCREEN_COLS - width) / 2;
    ScopedWindow w(LIST_TOP, left, LIST_BOTTOM, left + width - 1, colour(BOX), BOX_DOUBLE,
                   "[ Tab Selection ]");
    writeHeading(w, cells);
    for (int k = 0; k < TAB_COUNT; ++k) writeListLine(w, k, cells);
    windText(w, PICK_HINT_ROW, CENTRE_COL, 0, "Press 1-9 or Esc to quit.", colour(BOX));
    windText(w, CLEAR_HINT_ROW, CENTRE_COL, 0, "Press 0 to clear all tabs.", colour(BOX));

    uint8_t c = waitChar();
    if (c == '0') {
        std::memset(tabTable, 0, sizeof tabTable);
    } else if (c >= '1' && c <= '9' && isSet(tabTable[c - '1'])) {
        return c - '1';
    }
    return -1;
}

}  // namespace

void askTabLabel(int index) {
    TabEntry& t = tabTable[index];
    std::memset(t.label, 0, sizeof t.label);
    std::memcpy(t.label, DEFAULT_LABEL, DEFAULT_LABEL_CHARS);
    t.label[DEFAULT_LABEL_CHARS] = static_cast<char>('1' + index);
    PromptBox box(LABEL_BOX_TOP, LABEL_BOX_LEFT, LABEL_BOX_BOTTOM, LABEL_BOX_RIGHT);
    char text[FORMAT_BUFFER_SIZE];
    std::snprintf(text, sizeof text, "Enter label for tab %d:", index + 1);
    box.label(LABEL_PROMPT_ROW, LABEL_PROMPT_COL, text);
    box.edit(t.label, LABEL_PROMPT_ROW, LABEL_FIELD_COL, TAB_LABEL_MAX, CaseMode::AS_TYPED);
}

void showTabList() {
    // The list is closed before a jump, so that the save question or the
    // refusal shows over the record it is about.
    int k = chooseFromTabList();
    if (k >= 0 && jumpToTab(k)) {
        drawRecord();
        warnIfBeyondEof();
    }
}
