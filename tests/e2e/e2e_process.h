// Running helper programs (tmux, xdotool, mount and the like) from the
// end-to-end tests and their drivers.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "harness/shell_quote.h"

// In a child: replaces it with argv[0] found on PATH; exit status 127 when
// that cannot be run.
[[noreturn]] inline void execArgv(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

// Runs argv to its end and returns what it wrote to stdout. *status, when
// asked for, gets its exit status (-1 when it did not exit). inChild runs in
// the child with stdout already on the pipe, just before the exec: it sets
// up the rest of the child's descriptors and environment.
inline std::string outputOf(const std::vector<std::string>& argv, int* status,
                            const std::function<void()>& inChild) {
    int out[2];
    if (pipe(out) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        inChild();
        execArgv(argv);
    }
    close(out[1]);
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    if (status) *status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    return text;
}

// A shell command run for its exit status alone, its output dropped: true
// when it succeeded.
inline bool quietly(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}
