#include "tabs/tabs.h"

TabEntry tabTable[TAB_COUNT];

// Not built yet: the commands do nothing beyond keeping the offset.
void showTabList() {}
void askTabLabel(int) {}
