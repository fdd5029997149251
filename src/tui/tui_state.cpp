#include "tui/tui_state.h"

#include "tui/dialog_colours.h"
#include "tui/message_box.h"

TuiState tui_state = {};

void resetTuiState() {
    tui_state = {};
    msgWind = nullptr;  // the window itself went with the screen it covered
    dialog_colours = DIALOG_COLOURS_INITIAL;
}
