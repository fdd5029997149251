// The Alt-D command: the data inspector, with the cursor and record moves
// and the record writes of the command loop.
#pragma once

void inspectValues();
