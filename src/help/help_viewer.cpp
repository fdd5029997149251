#include "help/help_viewer.h"

// Not built yet: the viewer shows nothing.
void helpViewer() {}
