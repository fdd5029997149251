// Start-up, the command loop and shutdown: the whole run of the editor.
#pragma once

int ravelMain(int argc, char** argv);
