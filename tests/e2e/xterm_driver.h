// Drives the built program inside a real xterm on a private virtual X
// server (Xvfb), keys and the wheel sent with xdotool as a user's keyboard
// and mouse would, the screen read back through xterm's own screen dump.
//
// The program runs under script(1), which passes everything through and
// records the bytes the program sent, so that a test can look at them too.
// Each driver works in its own temporary folder with a copy of the program.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

class XtermDriver {
public:
    static constexpr int DEFAULT_TIMEOUT_MS = 8000;

    // Empty when Xvfb, xterm, xdotool and script are there; else what is
    // missing, for the message of a skipped test.
    static std::string missingTools();

    XtermDriver();
    ~XtermDriver();
    XtermDriver(const XtermDriver&) = delete;
    XtermDriver& operator=(const XtermDriver&) = delete;

    const std::string& folder() const { return folder_; }

    // Starts X, then xterm (80 x 25) running the program with these
    // arguments in the test's folder, with these variables set (LC_ALL,
    // for one; TERM is the entry the program runs under). False when X or
    // xterm cannot be started.
    bool start(const std::vector<std::string>& args,
               const std::vector<std::pair<std::string, std::string>>& env);

    // Keys by their X names, as xdotool takes them: "alt+x", "F1",
    // "ctrl+BackSpace", "Return", "a".
    void keys(const std::vector<std::string>& names);
    void type(const std::string& text);
    // One notch of the wheel with the pointer over the window.
    void wheel(bool towards_user);

    // The screen as xterm dumps it, one line per row: the characters in
    // the locale's encoding, the line-drawing set as its VT100 letters.
    std::string screenText();
    bool waitFor(const std::function<bool(const std::string& screen)>& predicate,
                 int timeout_ms = DEFAULT_TIMEOUT_MS);
    bool waitForText(const std::string& text, int timeout_ms = DEFAULT_TIMEOUT_MS);
    // The bytes the program has sent to the terminal so far.
    std::string output();
    // A PNG of the X screen, for a person to look at.
    bool screenshot(const std::string& path);

    std::optional<int> waitForExit(int timeout_ms = DEFAULT_TIMEOUT_MS);

private:
    std::string xdotool(const std::vector<std::string>& args);
    bool startX();

    std::string folder_;
    std::string display_;
    std::string window_;
    pid_t xvfb_ = -1;
    pid_t xterm_ = -1;
};
