// A file that can be read but not written opens for viewing only: the
// commands that would change it are refused and say why.
#pragma once

// True when the edited file is read-only, after the refusal has sounded
// (unless Quiet) and been shown as a timed message.
bool refusedAsReadOnly();

// The File field's mark after the name of a read-only file.
constexpr const char* READ_ONLY_MARK = " [Read-only]";
