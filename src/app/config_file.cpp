#include "app/config_file.h"
#include "app/editor_state.h"
// Placeholder until the configuration file is written: default colours.
char config_path[256];
void loadConfig(const char*) { stored_colours = DEFAULT_COLOURS; activateStoredColours(); }
void saveConfig() {}
