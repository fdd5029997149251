#include "app/open_prompt.h"
// Placeholder until the Open prompt is written.
void openFilePrompt() {}
