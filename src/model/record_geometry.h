// The shape of a record: 256 bytes, shown as 16 grid lines of 16 bytes.
#pragma once

#include <cstdint>

constexpr int RECORD_SIZE = 256;
constexpr int GRID_LINES = 16;      // grid lines of a record
constexpr int GRID_COLUMNS = 16;    // bytes per grid line

using RecordBuffer = uint8_t[RECORD_SIZE];
