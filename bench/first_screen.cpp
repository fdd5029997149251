// Times programs from their start to the last byte of their first screen in
// an 80 x 25 pseudo-terminal, in turns, and prints each one's median.
//
//   first_screen ROUNDS NAME PROGRAM [ARGS...] [-- NAME PROGRAM [ARGS...]]...
//
// The first screen is complete once the program has written at least
// SCREEN_CHARACTERS characters (text, not control sequences: a full screen
// of a hex editor holds many more, the first bursts some programs send
// before it, such as a cleared screen and a title, far fewer) and then
// nothing for QUIET_MS; the time taken is up to its last byte before that.
// Written in C++ rather than a script so that the harness adds little to
// what it measures.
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
constexpr size_t SCREEN_CHARACTERS = 1000;
// A program that never writes a full screen is timed to its last byte
// within this.
constexpr int GIVE_UP_MS = 5000;
constexpr int DRAIN_MS = 2000;
constexpr unsigned short ROWS = 25, COLS = 80;

using Clock = std::chrono::steady_clock;

struct Contender {
    std::string name;
    std::vector<char*> argv;
    std::vector<double> ms;
};

// Counts the characters of a terminal's output that land on the screen as
// text: printable bytes outside escape and control sequences.
class TextCounter {
public:
    void feed(const char* bytes, size_t n) {
        for (size_t i = 0; i < n; ++i) step(static_cast<unsigned char>(bytes[i]));
    }
    size_t characters() const { return characters_; }

private:
    enum class State { TEXT, ESCAPE, CONTROL_SEQUENCE, STRING };
    void step(unsigned char b) {
        switch (state_) {
        case State::TEXT:
            if (b == 0x1b) state_ = State::ESCAPE;
            else if (b >= 0x20 && b != 0x7f) ++characters_;
            break;
        case State::ESCAPE:  // ESC [ opens a sequence, ESC ] P _ ^ a string
            if (b == '[') state_ = State::CONTROL_SEQUENCE;
            else if (b == ']' || b == 'P' || b == '_' || b == '^') state_ = State::STRING;
            else if (b < 0x20 || b > 0x2f) state_ = State::TEXT;  // else an intermediate
            break;
        case State::CONTROL_SEQUENCE:
            if (b >= 0x40 && b <= 0x7e) state_ = State::TEXT;
            break;
        case State::STRING:  // up to BEL or ESC \ .
            if (b == 0x07) state_ = State::TEXT;
            else if (b == 0x1b) state_ = State::ESCAPE;
            break;
        }
    }
    State state_ = State::TEXT;
    size_t characters_ = 0;
};

// Reads until the output has held at least min_characters of text and then
// nothing came for quiet_ms, or the end, or give_up_ms; the time of the last
// byte read, or from when nothing came at all.
Clock::time_point readUntilQuiet(int fd, int quiet_ms, Clock::time_point since,
                                 size_t min_characters = 0, int give_up_ms = GIVE_UP_MS) {
    Clock::time_point last = since;
    const Clock::time_point give_up = since + std::chrono::milliseconds(give_up_ms);
    TextCounter text;
    char buffer[65536];
    for (;;) {
        const bool complete = text.characters() >= min_characters;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(give_up -
                                                                               Clock::now());
        if (left.count() <= 0) return last;
        pollfd p{fd, POLLIN, 0};
        const int wait_ms = complete ? quiet_ms : static_cast<int>(left.count());
        if (poll(&p, 1, wait_ms) <= 0) {
            if (complete) return last;
            continue;
        }
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return last;
        text.feed(buffer, static_cast<size_t>(n));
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
    const Clock::time_point end = readUntilQuiet(fd, QUIET_MS, start, SCREEN_CHARACTERS);
    kill(pid, SIGTERM);
    readUntilQuiet(fd, DRAIN_MS, end, 0, DRAIN_MS);  // its farewell, so that it is not stuck writing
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
