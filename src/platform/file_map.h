// Looking at an open file's bytes in place, without copying them, for a
// search through large files: only what the system offers, so a caller that
// is told no reads the bytes instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>

using MappedScan = std::function<void(const uint8_t* bytes, size_t n)>;

// Call scan once on the file's bytes [offset, offset + n), mapped read-only
// into memory, and return true. False, without calling scan, when they
// cannot be mapped (a file that cannot be mapped, a range past its end), or
// when the file was cut short while scan ran (scan then ends partway, and
// its result is to be ignored: the caller reads the bytes instead and finds
// them gone). scan must hold nothing that needs freeing when it is cut off.
bool platScanMapped(FILE* f, int64_t offset, size_t n, const MappedScan& scan);
