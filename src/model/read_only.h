// A file that can be read but not written opens for viewing only: the
// commands that would change it are refused and say why. A block device
// opens the same way while something else holds it (a mount, a program).
#pragma once

// True when the edited file is read-only, after the refusal has sounded
// (unless Quiet) and been shown as a timed message.
bool refusedAsReadOnly();

// The File field's mark after the name: that the file is a device, that it
// cannot be written and why; "" for a file that can be written.
const char* fileFieldMark();
