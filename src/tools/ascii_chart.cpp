#include "tools/ascii_chart.h"

// Not built yet: the command does nothing.
void asciiChart() {}
