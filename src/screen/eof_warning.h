// The warning that the cursor stands beyond the end of the file. Drawing
// never raises it: the command that moved the cursor, or redrew the record
// under it, does, so the warning comes again with each move while the
// cursor stays there.
#pragma once

// Always a sound, and with Confirm a 2-second message; nothing for an empty
// file.
void warnBeyondEof();
// warnBeyondEof when the cursor lies past the end of the file.
void warnIfBeyondEof();
