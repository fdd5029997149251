// The Open prompt: ask for a file name, close the current file and open the
// named one in its place.
#pragma once

void openFilePrompt();
