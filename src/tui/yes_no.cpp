#include "tui/yes_no.h"
// Placeholder until the question is written.
int16_t askYesNo(const char*) { return 0; }
