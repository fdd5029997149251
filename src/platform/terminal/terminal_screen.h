// Shared between the video and the keyboard halves of the terminal backend.
#pragma once

// Queues what changed in video memory (and the cursor) for the terminal;
// after a resize or a resume, everything. tty::flush sends it.
void presentScreen();
// The mouse's part of the frame (queued the same way): reporting on while
// the program uses the mouse; the buttons held go to no one when the
// pointer is hidden.
void presentMouse();
