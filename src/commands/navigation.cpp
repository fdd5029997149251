#include "commands/navigation.h"
// Placeholder until navigation is written.
void offerSave(const char*) {}
void gotoFirst() {}
void gotoLast() {}
void gotoPrev() {}
void gotoNext() {}
void jumpToRecord() {}
void clearRecord() {}
