// The ASCII chart: all 256 byte values with their decimal and hexadecimal
// numbers and their characters, eight to a line, in a scrollable window.
#pragma once

#include <array>

constexpr int CHART_ROWS = 32;
constexpr int CHART_ROW_WIDTH = 68;

using ChartRow = std::array<char, CHART_ROW_WIDTH + 1>;  // the text and a NUL

// Row r lists the values r, r + 32, ..., r + 224.
const ChartRow& chartRow(int r);

// The ? command: shows the chart until Enter or Esc.
void asciiChart();
