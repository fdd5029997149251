// A file that can be read but not written opens for viewing only: the
// commands that would change it are refused and say why.
#pragma once

// The File field's mark after the name of a read-only file.
constexpr const char* READ_ONLY_MARK = " [Read-only]";
// What a refused command says, over the system's reason.
constexpr const char* READ_ONLY_REFUSAL = "File is read-only";
