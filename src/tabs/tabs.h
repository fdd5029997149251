// Bookmarks: the list of the nine tabs (kept in tabTable) and their labels.
//
// A feature folder (src/tabs/): it sits on the screen, the model, the UI
// library and the platform, includes no other feature, and is run by the
// commands.
#pragma once

#include "model/editor_state.h"

// The Tab Selection window: list the tabs, jump to one or clear them all.
void showTabList();
// Ask the label of tab index + 1 (index 0 to 8).
void askTabLabel(int index);
