// Bookmarks: nine tabs, each a file offset and a label. An offset of 0 marks
// a tab that is not set.
#pragma once

#include <cstdint>

constexpr int TAB_COUNT = 9;
constexpr int TAB_LABEL_MAX = 8;

struct TabEntry {
    int64_t offset;
    char label[TAB_LABEL_MAX + 1];
};

extern TabEntry tabTable[TAB_COUNT];

// The Tab Selection window: list the tabs, jump to one or clear them all.
void showTabList();
// Ask the label of tab index + 1 (index 0 to 8).
void askTabLabel(int index);
