/*
 * Defines the dialogs' changeable colour pair, set before any code runs.
 */
#include "tui/dialog_colours.h"

DialogColours dialog_colours = DIALOG_COLOURS_INITIAL;
