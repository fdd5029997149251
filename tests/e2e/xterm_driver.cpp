#include "xterm_driver.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "e2e_files.h"
#include "e2e_process.h"

namespace fs = std::filesystem;

namespace {

constexpr int POLL_MS = 50;
constexpr int X_START_TIMEOUT_MS = 10000;
// Displays are picked from a range of their own, from a place given by the
// process id, so that parallel runs (and other X servers on the machine)
// rarely meet; a taken one is skipped.
constexpr int FIRST_DISPLAY = 300;
constexpr int DISPLAY_SPREAD = 400;
constexpr int DISPLAY_TRIES = 20;
// A key sent while xterm is still mapping its window can be lost: a dump
// that does not come within this long is asked for again.
constexpr int DUMP_TIMEOUT_MS = 1000;
constexpr const char* DUMP_PREFIX = "screen-dump";
// The key that makes xterm dump its screen; the editor never sees it.
constexpr const char* DUMP_KEY = "F12";
constexpr const char* WHEEL_UP_BUTTON = "4";
constexpr const char* WHEEL_DOWN_BUTTON = "5";

bool onPath(const std::string& tool) {
    std::string command = "command -v " + tool + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

template <typename Done> bool pollUntil(Done done, int timeout_ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(POLL_MS));
    }
}

// In a child: ends with the test process, however that ends, and never
// leaves an X server or a terminal behind; reads nothing, and writes its
// errors to the file errors.
void detachChild(const char* errors = "/dev/null") {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    int null = open("/dev/null", O_RDWR);
    if (null >= 0) dup2(null, STDIN_FILENO);
    int err = open(errors, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (err >= 0) dup2(err, STDERR_FILENO);
}

[[noreturn]] void execArgs(const std::vector<std::string>& argv, const char* errors = "/dev/null") {
    detachChild(errors);
    execArgv(argv);
}

// Runs a program to its end and returns what it wrote to stdout.
std::string run(const std::vector<std::string>& argv, const std::string& display) {
    return outputOf(argv, nullptr, [&] {
        setenv("DISPLAY", display.c_str(), 1);
        detachChild();
    });
}

// Whether an X server answers on display n, through its socket in the
// abstract namespace (shared by all the machine's X servers, whatever /tmp
// they see).
bool answers(int n) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return true;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string name = "/tmp/.X11-unix/X" + std::to_string(n);
    name.copy(address.sun_path + 1, sizeof address.sun_path - 2);
    socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    bool answered = connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
    close(fd);
    return answered;
}

// Display n has a server, or one is starting (its lock file).
bool displayTaken(int n) {
    return fs::exists("/tmp/.X" + std::to_string(n) + "-lock") || answers(n);
}

bool alive(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

void stop(pid_t* pid) {
    if (*pid <= 0) return;
    kill(*pid, SIGTERM);
    waitpid(*pid, nullptr, 0);
    *pid = -1;
}

}  // namespace

std::string XtermDriver::missingTools() {
    std::string missing;
    for (const char* tool : {"Xvfb", "xterm", "xdotool", "script"})
        if (!onPath(tool)) missing += std::string(missing.empty() ? "" : ", ") + tool;
    return missing;
}

XtermDriver::XtermDriver() {
    char pattern[] = "/tmp/ravel-xterm-XXXXXX";
    if (mkdtemp(pattern)) folder_ = pattern;
    fs::copy_file(RAVEL_BINARY, folder_ + "/ravel", fs::copy_options::overwrite_existing);
}

XtermDriver::~XtermDriver() {
    stop(&xterm_);
    stop(&xvfb_);
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
}

std::string XtermDriver::xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return run(argv, display_);
}

bool XtermDriver::startX() {
    int n = FIRST_DISPLAY + static_cast<int>(getpid()) % DISPLAY_SPREAD;
    for (int tries = 0; tries < DISPLAY_TRIES; ++tries, ++n) {
        if (displayTaken(n)) continue;
        xvfb_ = fork();
        if (xvfb_ == 0)
            execArgs({"Xvfb", ":" + std::to_string(n), "-screen", "0", "800x600x24", "-nolisten", "tcp"},
                     (folder_ + "/xvfb.err").c_str());
        // Up once it answers; gone when another server took the display first.
        if (pollUntil([&] { return answers(n) || !alive(xvfb_); }, X_START_TIMEOUT_MS) &&
            alive(xvfb_)) {
            display_ = ":" + std::to_string(n);
            return true;
        }
        stop(&xvfb_);
    }
    return false;
}

bool XtermDriver::start(const std::vector<std::string>& args,
                        const std::vector<std::pair<std::string, std::string>>& env) {
    if (!startX()) return false;

    std::string command = shellQuote(folder_ + "/ravel");
    for (const std::string& a : args) command += " " + shellQuote(a);
    // xterm sets TERM for its child itself; a TERM asked for is set again
    // inside, so that the program runs under that entry.
    std::string term_line;
    for (const auto& [name, value] : env)
        if (name == "TERM") term_line = "export TERM=" + shellQuote(value) + "\n";
    std::ofstream(folder_ + "/run.sh")
        << term_line << "cd " << shellQuote(folder_) << " || exit 99\n"
        << "script -q -e -f -c " << shellQuote(command) << " output.log\n"
        << "echo $? > status.new && mv status.new status\n";
    xterm_ = fork();
    if (xterm_ == 0) {
        setenv("DISPLAY", display_.c_str(), 1);
        for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
        std::string dump = folder_ + "/" + DUMP_PREFIX;
        execArgs({"xterm", "-geometry", "80x25+0+0", "-xrm",
                  "XTerm*printFileImmediate: " + dump, "-xrm", "XTerm*printAttributes: 0", "-xrm",
                  std::string("XTerm*VT100.translations: #override <Key>") + DUMP_KEY +
                      ": print-immediate()",
                  "-e", "bash", "--noprofile", "--norc", folder_ + "/run.sh"}, (folder_ + "/xterm.err").c_str());
    }
    return pollUntil(
        [&] {
            std::string found = xdotool({"search", "--onlyvisible", "--class", "xterm"});
            window_ = found.substr(0, found.find('\n'));
            return !window_.empty();
        },
        X_START_TIMEOUT_MS);
}

void XtermDriver::keys(const std::vector<std::string>& names) {
    // Without a window manager the focus is set by hand; xdotool then
    // types through the X test extension, as a keyboard does.
    xdotool({"windowfocus", "--sync", window_});
    for (const std::string& name : names) xdotool({"key", "--delay", "30", name});
}

void XtermDriver::type(const std::string& text) {
    xdotool({"windowfocus", "--sync", window_});
    xdotool({"type", "--delay", "30", text});
}

void XtermDriver::wheel(bool towards_user) {
    xdotool({"mousemove", "--window", window_, "200", "150"});
    xdotool({"click", towards_user ? WHEEL_DOWN_BUTTON : WHEEL_UP_BUTTON});
}

std::string XtermDriver::screenText() {
    keys({DUMP_KEY});
    std::string text;
    std::uintmax_t last_size = 0;
    pollUntil(
        [&] {
            for (const auto& entry : fs::directory_iterator(folder_)) {
                if (entry.path().filename().string().rfind(DUMP_PREFIX, 0) != 0) continue;
                // Read once xterm has finished writing: the size holds still.
                std::uintmax_t size = fs::file_size(entry.path());
                if (size == 0 || size != last_size) {
                    last_size = size;
                    return false;
                }
                text = readFile(entry.path());
                fs::remove(entry.path());
                return true;
            }
            return false;
        },
        DUMP_TIMEOUT_MS);
    return text;
}

bool XtermDriver::waitFor(const std::function<bool(const std::string& screen)>& predicate,
                          int timeout_ms) {
    return pollUntil([&] { return predicate(screenText()); }, timeout_ms);
}

bool XtermDriver::waitForText(const std::string& text, int timeout_ms) {
    return waitFor([&](const std::string& screen) { return screen.find(text) != std::string::npos; },
                   timeout_ms);
}

std::string XtermDriver::output() { return readFile(folder_ + "/output.log"); }

bool XtermDriver::screenshot(const std::string& path) {
    std::string command = "DISPLAY=" + display_ + " xwd -root -silent | convert xwd:- png:" +
                          shellQuote(path) + " 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

std::optional<int> XtermDriver::waitForExit(int timeout_ms) {
    std::string status_file = folder_ + "/status";
    if (!pollUntil([&] { return fs::exists(status_file); }, timeout_ms)) return std::nullopt;
    return std::atoi(readFile(status_file).c_str());
}
