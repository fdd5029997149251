// Times programs from their start to the last byte of their first screen in
// an 80 x 25 pseudo-terminal, in turns, and prints each one's median.
//
//   first_screen ROUNDS NAME PROGRAM [ARGS...] [-- NAME PROGRAM [ARGS...]]...
//
// The screen is over once the program has written nothing for QUIET_MS;
// the time taken is up to its last byte before that. Written in C++ rather
// than a script so that the harness adds little to what it measures.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int QUIET_MS = 60;
constexpr int DRAIN_MS = 2000;
constexpr unsigned short ROWS = 25, COLS = 80;

using Clock = std::chrono::steady_clock;

struct Contender {
    std::string name;
    std::vector<char*> argv;
    std::vector<double> ms;
};

// Reads until nothing comes for quiet_ms or the end; the time of the last
// byte read, or from when nothing came at all.
Clock::time_point readUntilQuiet(int fd, int quiet_ms, Clock::time_point since) {
    Clock::time_point last = since;
    char buffer[65536];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, quiet_ms) <= 0) return last;
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return last;
        last = Clock::now();
    }
}

double firstScreenMs(Contender& c) {
    winsize size{ROWS, COLS, 0, 0};
    int fd = -1;
    const Clock::time_point start = Clock::now();
    pid_t pid = forkpty(&fd, nullptr, nullptr, &size);
    if (pid < 0) {
        std::perror("forkpty");
        std::exit(2);
    }
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        execvp(c.argv[0], c.argv.data());
        _exit(127);
    }
    const Clock::time_point end = readUntilQuiet(fd, QUIET_MS, start);
    kill(pid, SIGTERM);
    readUntilQuiet(fd, DRAIN_MS, end);  // its farewell, so that it is not stuck writing
    waitpid(pid, nullptr, 0);
    close(fd);
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t mid = v.size() / 2;
    return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s ROUNDS NAME PROGRAM [ARGS...] [-- NAME PROGRAM...]\n",
                     argv[0]);
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    std::vector<Contender> contenders;
    for (int i = 2; i < argc; ++i) {
        if (contenders.empty() || std::strcmp(argv[i], "--") == 0) {
            if (std::strcmp(argv[i], "--") == 0) ++i;
            if (i >= argc) break;
            contenders.push_back({argv[i], {}, {}});
            continue;
        }
        contenders.back().argv.push_back(argv[i]);
    }
    for (Contender& c : contenders) c.argv.push_back(nullptr);
    for (int r = 0; r < rounds; ++r)
        for (Contender& c : contenders) c.ms.push_back(firstScreenMs(c));
    for (const Contender& c : contenders) std::printf("%s %.3f\n", c.name.c_str(), median(c.ms));
    return 0;
}
