// System calls that a signal may cut short (EINTR) are made again: a
// resize or a child's end while a file is opened must not fail the open.
#pragma once

#include <cerrno>

// call() again while it returns -1 with errno EINTR; its last result.
template <typename Call>
auto retryingEintr(Call call) {
    auto result = call();
    while (result == -1 && errno == EINTR) result = call();
    return result;
}
