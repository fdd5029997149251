#pragma once

void asciiChart();
