/*
 * Runs a copy of a program in a private tmux server, types into it and reads its screen back. The
 * constructor prepares a temporary folder, a server name and a tmux configuration; start() writes
 * a bash script into the folder and opens a detached session on it. Keys, captures and formats
 * then go through tmux(), one client process per call. Nothing reports back by itself, so the wait
 * functions poll the screen, or the status file the script leaves in the folder. Environment and
 * run settings take effect only when start() builds the script, so they must come before it.
 */
#include "tmux_driver.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "e2e_process.h"

namespace fs = std::filesystem;

namespace {

constexpr int POLL_MS = 20;

// Runs a program without a shell, its errors dropped, and returns what it
// wrote to stdout.
std::string run(const std::vector<std::string>& argv, int* status) {
    return outputOf(argv, status, [] {
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDERR_FILENO);
    });
}

std::string stripNewline(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

// The condition is tested before the clock, so it runs at least once even with a timeout of 0, and
// a slow condition can overrun the timeout.
bool pollUntil(const std::function<bool()>& done, int timeout_ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(POLL_MS));
    }
}

}  // namespace

bool TmuxDriver::available() {
    // Starting from -1 makes a run that never sets the status count as unavailable.
    int status = -1;
    run({"tmux", "-V"}, &status);
    return status == 0;
}

TmuxDriver::TmuxDriver(const std::string& program) {
    // mkdtemp overwrites the X's in place, so this must be a writable array, not a pointer to a
    // literal.
    char pattern[] = "/tmp/ravel-e2e-XXXXXX";
    if (mkdtemp(pattern)) folder_ = pattern;
    static int counter = 0;
    // The process id separates test processes running in parallel, the counter separates drivers
    // within one process.
    server_ = "ravel-e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    fs::copy_file(program, programPath(), fs::copy_options::overwrite_existing);
    config_ = folder_ + "/tmux.conf";
    std::ofstream(config_) << "set -g escape-time 0\n"
                              "set -g default-terminal tmux-256color\n"
                              "set -g extended-keys on\n"
                              "set -g status off\n"
                              "set -g history-limit 100\n";
}

TmuxDriver::~TmuxDriver() {
    // The server goes first, since the script and program it runs live in the folder. The
    // error_code overload keeps a failed removal from throwing out of the destructor.
    if (started_) tmux({"kill-server"});
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
}

std::string TmuxDriver::tmux(const std::vector<std::string>& args, int* status) {
    // -L picks the private server by its socket name; tmux reads the -f file only when a command
    // starts the server, which here is new-session.
    std::vector<std::string> argv = {"tmux", "-L", server_, "-f", config_};
    argv.insert(argv.end(), args.begin(), args.end());
    return run(argv, status);
}

// A name keeps a single entry, the last value winning. An empty optional is stored rather than
// erased, because start() has to write an unset line for it.
void TmuxDriver::setEnv(const std::string& name, const std::optional<std::string>& value) {
    for (auto& entry : env_) {
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    }
    env_.emplace_back(name, value);
}

bool TmuxDriver::start(const std::vector<std::string>& args, const std::string& cwd, int rows,
                       int cols) {
    // A second start in the same folder runs the program again, with the
    // configuration file the first run left.
    // A fresh tmux server each time: the old one may still be going away.
    if (started_) tmux({"kill-server"});
    started_ = false;
    // The suffixes pile up: x on the first start, x-2 on the second, x-2-3 on the third.
    if (starts_++ > 0) server_ += "-" + std::to_string(starts_);
    std::error_code ignored;
    // A status left from the previous run would make waitForExit() return at once with the old
    // value.
    fs::remove(folder_ + "/status", ignored);
    std::string command = shellQuote(programPath());
    for (const std::string& a : args) command += " " + shellQuote(a);
    // In a subshell, so that the wrapper itself can still write the status.
    if (run_as_uid_ >= 0)
        command = "setpriv --reuid=" + std::to_string(run_as_uid_) + " --regid=" +
                  std::to_string(run_as_gid_) + " --clear-groups " + command;
    // The flag belongs to the terminal the wrapper shares: it is cleared
    // again once the program has ended, so that the wrapper can read.
    const std::string set_non_blocking =
        "perl -e 'use Fcntl; fcntl(STDOUT, F_SETFL, fcntl(STDOUT, F_GETFL, 0) | O_NONBLOCK) or die;"
        " exec @ARGV' ";
    const std::string clear_non_blocking =
        "perl -e 'use Fcntl; fcntl(STDOUT, F_SETFL, fcntl(STDOUT, F_GETFL, 0) & ~O_NONBLOCK)'\n";
    if (non_blocking_output_) command = set_non_blocking + command;
    // The limit stays inside the subshell, and exec lets the program take the subshell's place, so
    // it remains the wrapper's direct child, where programPid() looks.
    if (file_size_kib_ != NO_FILE_SIZE_LIMIT)
        command = "(ulimit -f " + std::to_string(file_size_kib_) + " && exec " + command + ")";
    std::string status_file = shellQuote(folder_ + "/status");
    std::string environment;
    for (const auto& [name, value] : env_)
        environment += value ? "export " + name + "=" + shellQuote(*value) + "\n" : "unset " + name + "\n";
    // With set -m the program gets its own process group, so Ctrl-Z stops it and not the wrapper.
    // "jobs %%" succeeds while a stopped job remains, so each pass waits for Enter, resumes it and
    // takes the status anew. The status is written under another name and then renamed, so a poll
    // never reads a half-written file.
    std::string script = folder_ + "/run.sh";
    // bash ends a script whose command died of Ctrl-C unless SIGINT has a trap.
    std::ofstream(script) << (job_control_ ? "set -m\n" : "")
                          << "trap true INT\n"
                          << (ignored_signals_.empty() ? "" : "trap '' " + ignored_signals_ + "\n")
                          << "ulimit -c 0\n"
                             "printf '%s\\n' " << SHELL_MARKER << "\n"
                             "cd " << shellQuote(cwd.empty() ? folder_ : cwd) << " || exit 99\n"
                          << environment
                          << (stty_settings_.empty() ? "" : "stty " + stty_settings_ + "\n")
                          << command << "\n"
                             "status=$?\n"
                          << (non_blocking_output_ ? clear_non_blocking : "")
                          << "while jobs %% >/dev/null 2>&1; do\n"
                             "  printf 'suspended\\n'\n"
                             "  read -r _\n"
                             "  fg >/dev/null\n"
                             "  status=$?\n"
                             "done\n"
                             "printf '%s\\n' \"$status\" > "
                          << status_file << ".new && mv " << status_file << ".new " << status_file
                          << "\n"
                             "read -r _\n";  // the shell's screen stays up to be read
    int status = -1;
    tmux({"new-session", "-d", "-s", server_, "-x", std::to_string(cols), "-y",
          std::to_string(rows), "bash --noprofile --norc " + shellQuote(script)},
         &status);
    // True means only that tmux created the session; whether the program came up has to be seen on
    // the screen.
    started_ = status == 0;
    return started_;
}

void TmuxDriver::sendKeys(const std::vector<std::string>& keys) {
    std::vector<std::string> args = {"send-keys", "-t", target()};
    args.insert(args.end(), keys.begin(), keys.end());
    tmux(args);
}

// With -l tmux doesn't look up key names: "Enter" is typed as five letters.
void TmuxDriver::sendLiteral(const std::string& text) { tmux({"send-keys", "-t", target(), "-l", text}); }

void TmuxDriver::paste(const std::string& text) {
    const std::string file = folder_ + "/paste-buffer";
    std::ofstream(file, std::ios::binary) << text;
    tmux({"load-buffer", "-b", "test-paste", file});
    // -p adds the paste marks if the program asked for them, -r keeps line feeds from becoming
    // carriage returns, and -d drops the buffer afterwards.
    tmux({"paste-buffer", "-p", "-r", "-d", "-b", "test-paste", "-t", target()});
}

void TmuxDriver::click(int row, int col) {
    // SGR reports count from 1 and put the column first: row 2, column 5 becomes "6;3". The final
    // M is the press, the final m the release.
    std::string at = std::to_string(col + 1) + ";" + std::to_string(row + 1);
    sendLiteral("\x1b[<0;" + at + "M\x1b[<0;" + at + "m");
}

void TmuxDriver::resize(int rows, int cols) {
    tmux({"resize-window", "-t", server_, "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

std::string TmuxDriver::screenText() { return tmux({"capture-pane", "-p", "-N", "-t", target()}); }

std::string TmuxDriver::screenWithColours() {
    return tmux({"capture-pane", "-p", "-e", "-N", "-t", target()});
}

std::vector<std::string> TmuxDriver::screenLines() {
    std::vector<std::string> lines;
    std::istringstream in(screenText());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string TmuxDriver::paneFormat(const std::string& format) {
    // tmux ends its answer with a newline, which would spoil comparisons such as with "0".
    return stripNewline(tmux({"display-message", "-p", "-t", target(), format}));
}

bool TmuxDriver::waitFor(const std::function<bool(const std::string&)>& predicate, int timeout_ms) {
    return pollUntil([&] { return predicate(screenText()); }, timeout_ms);
}

bool TmuxDriver::waitForText(const std::string& text, int timeout_ms) {
    return waitFor([&](const std::string& s) { return s.find(text) != std::string::npos; },
                   timeout_ms);
}

// Each change restarts the quiet period, and comparing with colours makes a change of attribute
// alone count. A screen not yet drawn is quiet too, so wait for some text first. A change at 4800
// ms with the defaults (300 quiet, 5000 timeout) ends in false.
bool TmuxDriver::waitForQuiet(int quiet_ms, int timeout_ms) {
    std::string last = screenWithColours();
    auto since = std::chrono::steady_clock::now();
    return pollUntil(
        [&] {
            std::string now = screenWithColours();
            auto t = std::chrono::steady_clock::now();
            if (now != last) {
                last = now;
                since = t;
            }
            return t - since >= std::chrono::milliseconds(quiet_ms);
        },
        timeout_ms);
}

std::optional<int> TmuxDriver::waitForExit(int timeout_ms) {
    std::optional<int> status;
    pollUntil(
        [&] {
            std::ifstream in(folder_ + "/status");
            int value;
            // Until the script has renamed the file into place the read fails and polling goes on;
            // on timeout the result stays empty.
            if (in >> value) status = value;
            return status.has_value();
        },
        timeout_ms);
    return status;
}

int TmuxDriver::programPid() {
    std::string shell = paneFormat("#{pane_pid}");
    // Linux lists a task's child processes here; the first one is taken. If the file is absent or
    // empty the read leaves pid at -1.
    std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
    int pid = -1;
    children >> pid;
    return pid;
}
