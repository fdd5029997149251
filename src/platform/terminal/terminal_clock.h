// The terminal backend's clocks in milliseconds, shared by the clock
// functions and the input wait that sleeps until a moment on them.
#pragma once

#include <cstdint>

// Since the program started, on a clock that never goes backwards; the
// hundredths clock is this divided by 10.
int64_t millisecondsSinceStart();

// The calendar clock: milliseconds since 1970; whole seconds of it are the
// calendar seconds.
int64_t calendarMilliseconds();
