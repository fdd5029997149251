// Start-up, the command loop and shutdown: the whole run of the editor.
//
// Layer program (src/program/), the top: the command line, start-up and
// main. It uses every layer below and nothing includes it.
#pragma once

int ravelMain(int argc, char** argv);

// The end of a run whose settings file can be neither read nor written:
// "Unable to create" with its path on the standard output, status 1.
[[noreturn]] void failToCreateConfig();
