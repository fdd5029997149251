// Shared between the video and the keyboard halves of the terminal backend.
#pragma once

// Sends what changed in video memory (and the cursor) to the terminal;
// after a resize or a resume, everything.
void presentScreen();
// Sends the mouse's part of the frame: reporting on while the program uses
// the mouse; the buttons held go to no one when the pointer is hidden.
void presentMouse();
