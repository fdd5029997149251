// Bookmarks: nine tabs, each a file offset and a label.
#pragma once

#include <cstdint>

constexpr int TAB_COUNT = 9;
constexpr int TAB_LABEL_MAX = 8;

struct TabEntry {
    int32_t offset;
    char label[TAB_LABEL_MAX + 1];
};

extern TabEntry tabTable[TAB_COUNT];

void showTabList();
// Ask the label of tab n (1 to 9).
void askTabLabel(int n);
