// A file that can be read but not written opens for viewing only: the
// commands that would change it are refused and say why. A block device
// opens the same way while something else holds it (a mount, a program).
#pragma once

// The File field's mark after the name of a read-only file.
constexpr const char* READ_ONLY_MARK = " [Read-only]";
// What a refused command says, over the system's reason.
constexpr const char* READ_ONLY_REFUSAL = "File is read-only";

// The File field's mark after the name: that the file is a device, that it
// cannot be written and why; "" for a file that can be written.
const char* fileFieldMark();
// The first line of a refused change: a read-only file, or a device.
const char* readOnlyRefusal();
