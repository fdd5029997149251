#include "platform/file_holes.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

// The queries move the descriptor's file position, which nothing uses: the
// file is read and written at explicit offsets only.

int64_t platNextData(FILE* f, int64_t offset, int64_t end) {
    if (f == nullptr || offset >= end) return end;
    const off_t data = ::lseek(fileno(f), static_cast<off_t>(offset), SEEK_DATA);
    if (data < 0) return errno == ENXIO ? end : offset;
    return std::min<int64_t>(data, end);
}

int64_t platNextHole(FILE* f, int64_t offset, int64_t end) {
    if (f == nullptr || offset >= end) return end;
    const off_t hole = ::lseek(fileno(f), static_cast<off_t>(offset), SEEK_HOLE);
    if (hole <= offset) return end;
    return std::min<int64_t>(hole, end);
}
