// Where an open file holds data and where holes (ranges never written,
// which read as zeros and take no room on the disk), so that a search
// through a disk image need not read them. Only what the file system tells:
// one that cannot tell has no holes.
#pragma once

#include <cstdint>
#include <cstdio>

// The first offset in [offset, end) that holds data, or end when only holes
// lie there; offset itself when the system cannot tell.
int64_t platNextData(FILE* f, int64_t offset, int64_t end);

// The first offset in (offset, end) where a hole begins, or end; end when
// the system cannot tell.
int64_t platNextHole(FILE* f, int64_t offset, int64_t end);
