#include "commands/show_values.h"

#include "commands/editing.h"
#include "commands/navigation.h"
#include "model/editor_state.h"
#include "screen/eof_warning.h"
#include "screen/record_view.h"
#include "tools/values_window.h"
#include "tui/keyboard.h"

namespace {

struct Move {
    KeyCode key;
    void (*run)();
    bool leaves_record;  // the record view is drawn afresh after it
};

// The moves of the command loop that the inspector follows.
constexpr Move MOVES[] = {
    {KEY_UP, cursorUp, false},          {KEY_UP_GREY, cursorUp, false},
    {KEY_DOWN, cursorDown, false},      {KEY_DOWN_GREY, cursorDown, false},
    {KEY_LEFT, cursorLeft, false},      {KEY_LEFT_GREY, cursorLeft, false},
    {KEY_RIGHT, cursorRight, false},    {KEY_RIGHT_GREY, cursorRight, false},
    {KEY_HOME, cursorHome, false},      {KEY_END, cursorEnd, false},
    {KEY_PGUP, gotoPrev, true},         {KEY_PGDN, gotoNext, true},
    {KEY_CTRL_HOME, gotoFirst, true},   {KEY_CTRL_END, gotoLast, true},
};

bool runMove(KeyCode key) {
    for (const Move& move : MOVES) {
        if (move.key != key) continue;
        move.run();
        if (move.leaves_record) drawRecord();
        // Every move warns when it leaves the cursor past the end, as in the
        // command loop.
        warnIfBeyondEof();
        hexHigh = true;
        return true;
    }
    return false;
}

}  // namespace

void inspectValues() { dataInspector({runMove}); }
