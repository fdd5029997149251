/*
 * Holds the shared UI state. A reset assigns into the same object, so references to its members
 * stay valid.
 */
#include "tui/tui_state.h"

TuiState tui_state;

void resetTuiState() { tui_state = TuiState{}; }
