/*
 * Hands the arguments to ravelMain, whose result is the exit status.
 */
#include "program/program.h"

int main(int argc, char** argv) { return ravelMain(argc, argv); }
