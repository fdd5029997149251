// Data in memory given to the search as its source, for the tests and the
// fuzz target of the search core.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "search/file_search.h"

// Data in memory given as a source. It reads like a file: reads stop at the
// data's end or, for a failing device, at cut_at (short) or fail_at (an
// error). Optionally it is scanned in place, and holes are told: every run
// of zeros of at least hole_min bytes is a hole.
struct MemorySource : SearchSource {
    std::string data;
    int64_t cut_at = -1;
    int64_t fail_at = -1;
    bool maps = false;    // scanned in place; or only read
    int64_t maps_below = INT64_MAX;  // no piece reaching past it is mapped
    size_t hole_min = 0;  // 0: no holes told
    int64_t reads = 0;
    int64_t zeros_looked_at = 0;

    int64_t readAt(int64_t offset, uint8_t* buffer, size_t n) override {
        ++reads;
        if (fail_at >= 0 && offset + static_cast<int64_t>(n) > fail_at) return -1;
        auto stop = static_cast<int64_t>(data.size());
        if (cut_at >= 0 && cut_at < stop) stop = cut_at;
        if (offset >= stop) return 0;
        const size_t got = std::min(n, static_cast<size_t>(stop - offset));
        std::memcpy(buffer, data.data() + offset, got);
        count(offset, got);
        return static_cast<int64_t>(got);
    }
    bool scanInPlace(int64_t offset, size_t n, const Scan& scan) override {
        const auto end = offset + static_cast<int64_t>(n);
        if (!maps || end > static_cast<int64_t>(data.size()) || end > maps_below) return false;
        count(offset, n);
        scan(reinterpret_cast<const uint8_t*>(data.data()) + offset, n);
        return true;
    }
    int64_t nextData(int64_t offset, int64_t end) override {
        while (offset < end && inHole(offset)) ++offset;
        return offset;
    }
    int64_t nextHole(int64_t offset, int64_t end) override {
        while (offset < end && !inHole(offset)) ++offset;
        return offset;
    }

    // Whether the byte at is in a run of zeros of at least hole_min bytes.
    bool inHole(int64_t at) {
        if (hole_min == 0) return false;
        if (holes.size() != data.size()) markHoles();
        return holes[static_cast<size_t>(at)];
    }
    void markHoles() {
        holes.assign(data.size(), false);
        for (size_t begin = 0; begin < data.size();) {
            size_t end = begin;
            while (end < data.size() && data[end] == '\0') ++end;
            if (end - begin >= hole_min) std::fill(holes.begin() + begin, holes.begin() + end, true);
            begin = end == begin ? end + 1 : end;
        }
    }
    std::vector<bool> holes;
    void count(int64_t offset, size_t n) {
        zeros_looked_at += std::count(data.begin() + offset, data.begin() + offset + n, '\0');
    }
};
