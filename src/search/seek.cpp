#include "search/seek.h"

// Not built yet: the command does nothing.
void seek() {}
