// Shared between the video and the keyboard halves of the terminal backend.
#pragma once

// Sends what changed in video memory (and the cursor) to the terminal;
// after a resize or a resume, everything.
void presentScreen();
