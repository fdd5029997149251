// What the processor offers beyond the baseline the program is built for,
// as far as the system lets the program use it.
#pragma once

// The 256-bit integer vectors (AVX2) Seek's wide scan runs on.
bool platHasAvx2();
