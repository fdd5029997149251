#include "commands/show_values.h"

#include "commands/command_loop.h"
#include "tools/values_window.h"

namespace {

// The keys of the command loop that the inspector follows: the cursor and
// record moves, run by the loop's own table so that they redraw and warn as
// they do there.
constexpr KeyCode MOVE_KEYS[] = {
    KEY_UP,   KEY_UP_GREY, KEY_DOWN,  KEY_DOWN_GREY, KEY_LEFT, KEY_LEFT_GREY, KEY_RIGHT, KEY_RIGHT_GREY,
    KEY_HOME, KEY_END,     KEY_PGUP,  KEY_PGDN,      KEY_CTRL_HOME, KEY_CTRL_END,
};

void runMove(KeyCode key) {
    for (KeyCode move : MOVE_KEYS) {
        if (move == key) runCommandOfKey(key);
    }
}

}  // namespace

void inspectValues() { dataInspector(runMove); }
