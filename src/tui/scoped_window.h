// A window that is open for exactly one scope: opened (set up and shown) when
// made, hidden and freed when the scope ends, however it ends. Windows then
// close in the reverse order of opening, as scopes do, and each hide puts
// back exactly what was under the window.
#pragma once

#include "tui/window.h"

class ScopedWindow {
public:
    ScopedWindow(int top, int left, int bottom, int right, Attr attr, int style, const char* title)
        : W_(openWind(top, left, bottom, right, attr, style, title)) {}
    ~ScopedWindow() {
        hideWind(W_);
        freeWind(W_);
    }
    ScopedWindow(const ScopedWindow&) = delete;
    ScopedWindow& operator=(const ScopedWindow&) = delete;

    // Stands for the window wherever the library takes a Window*.
    operator Window*() const { return W_; }
    Window* operator->() const { return W_; }

private:
    Window* W_;
};
