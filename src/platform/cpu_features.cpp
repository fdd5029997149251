#include "platform/cpu_features.h"

// The C library has already asked the processor (and the system, for the
// vector registers' state) at start: its answer is taken rather than asking
// again, which in a virtual machine traps to the host once per question and
// would otherwise run, with the compiler's own checks, before main. (The
// header's inline functions return _Bool, which clang takes only in C: a
// clang build, such as the fuzzing one, asks the compiler's way.)
#if defined(__x86_64__) && !defined(__clang__) && __has_include(<sys/platform/x86.h>)
#include <sys/platform/x86.h>

bool platHasAvx2() { return CPU_FEATURE_ACTIVE(AVX2); }

#elif defined(__x86_64__)

bool platHasAvx2() { return __builtin_cpu_supports("avx2"); }

#else

bool platHasAvx2() { return false; }

#endif
