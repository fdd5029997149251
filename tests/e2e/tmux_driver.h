// Drives the built program inside tmux, as a user at a real terminal would:
// a detached session of 80 x 25 on a private tmux server, keys sent with
// send-keys, the screen read back with capture-pane.
//
// Each driver works in its own temporary folder holding a copy of the
// program, so the configuration file written beside the program is the
// test's own and tests can run in parallel. The program runs under a small
// bash wrapper with job control, like a login shell: it first prints
// SHELL_MARKER (so a test can see the shell's screen come back), resumes the
// program with fg when it was suspended and Enter is pressed, and records
// the exit status, then waits (for the end of the tmux server).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TmuxDriver {
public:
    static constexpr const char* SHELL_MARKER = "shell-before-the-editor";
    static constexpr int DEFAULT_TIMEOUT_MS = 5000;

    // False when tmux is not installed: tests then skip.
    static bool available();

    // program: the binary to copy and run, the editor unless told.
    explicit TmuxDriver(const std::string& program = RAVEL_BINARY);
    ~TmuxDriver();
    TmuxDriver(const TmuxDriver&) = delete;
    TmuxDriver& operator=(const TmuxDriver&) = delete;

    // The test's folder, holding the program's copy (and its ravel.cfg).
    const std::string& folder() const { return folder_; }
    std::string programPath() const { return folder_ + "/ravel"; }

    // The program's environment beyond the server's: set (or, with
    // std::nullopt, unset) a variable for the next start. LC_ALL is C.UTF-8
    // unless a test says otherwise, so that what the program shows does not
    // depend on the locale the tests run in.
    void setEnv(const std::string& name, const std::optional<std::string>& value);

    // Starts the program with these arguments in cwd (the test's folder when
    // empty) in a terminal of rows x cols. Starting again ends the session
    // of the earlier start and keeps the folder.
    bool start(const std::vector<std::string>& args, const std::string& cwd = "", int rows = 25,
               int cols = 80);

    // The next start runs the program with writes limited to offsets below
    // this many KiB (RLIMIT_FSIZE), as on a disk that is full (0: no write
    // at all); NO_FILE_SIZE_LIMIT lifts it.
    static constexpr int NO_FILE_SIZE_LIMIT = -1;
    void limitFileSize(int kib) { file_size_kib_ = kib; }

    // The next start runs the program as this user and group (setpriv; the
    // tests must run as root), as an ordinary user would; -1 runs it as the
    // tests' own user. The folder must be open to that user.
    void runAs(int uid, int gid) {
        run_as_uid_ = uid;
        run_as_gid_ = gid;
    }

    // The next start runs the program without job control: in the process
    // group of the wrapper shell, which tmux started as a session leader,
    // so that no stop signal can stop it (as under tmux new-session ravel,
    // xterm -e or ssh -t).
    void withoutJobControl() { job_control_ = false; }

    // The next start runs the program with these signals ignored, as nohup
    // leaves SIGHUP: names as the shell's trap takes them ("HUP USR1").
    void ignoreSignals(const std::string& names) { ignored_signals_ = names; }

    // The next start runs the program with its terminal output non-blocking
    // (O_NONBLOCK on the open terminal, as another program sharing it may
    // leave it), so that a terminal slow to take output refuses a write.
    void nonBlockingOutput() { non_blocking_output_ = true; }

    // The next start sets these terminal modes first, as the user's shell
    // may ("erase ^H"), with stty.
    void setTerminalModes(const std::string& stty_settings) { stty_settings_ = stty_settings; }

    // Keys by tmux name: "Escape", "M-q", "C-z", "F1", "Enter", "a".
    void sendKeys(const std::vector<std::string>& keys);
    // Bytes typed as they are (escape sequences included).
    void sendLiteral(const std::string& text);
    // Text pasted as the terminal pastes it: between bracketed-paste marks
    // when the program asked for them, its bytes as they are.
    void paste(const std::string& text);
    // A left click on a cell (row and column from 0), as an SGR mouse report.
    void click(int row, int col);
    void resize(int rows, int cols);

    // The screen: one string per row, trailing blanks kept.
    std::vector<std::string> screenLines();
    std::string screenText();
    // The screen with its colours as SGR sequences.
    std::string screenWithColours();
    // A tmux format evaluated for the pane, e.g. "#{alternate_on}".
    std::string paneFormat(const std::string& format);

    // Polls the screen until the predicate holds; false on timeout.
    bool waitFor(const std::function<bool(const std::string& screen)>& predicate,
                 int timeout_ms = DEFAULT_TIMEOUT_MS);
    bool waitForText(const std::string& text, int timeout_ms = DEFAULT_TIMEOUT_MS);
    // Polls until the screen has stayed the same for quiet_ms.
    bool waitForQuiet(int quiet_ms = 300, int timeout_ms = DEFAULT_TIMEOUT_MS);

    // The program's exit status once it has ended (128 + n after signal n).
    std::optional<int> waitForExit(int timeout_ms = DEFAULT_TIMEOUT_MS);
    // The running program's process id, or -1.
    int programPid();

private:
    std::string tmux(const std::vector<std::string>& args, int* status = nullptr);
    std::string target() const { return server_ + ":0.0"; }

    std::string folder_;
    std::string server_;
    std::string config_;
    std::vector<std::pair<std::string, std::optional<std::string>>> env_ = {{"LC_ALL", "C.UTF-8"}};
    std::string ignored_signals_;
    bool started_ = false;
    int starts_ = 0;
    int file_size_kib_ = NO_FILE_SIZE_LIMIT;
    int run_as_uid_ = -1;
    int run_as_gid_ = -1;
    bool job_control_ = true;
    bool non_blocking_output_ = false;
    std::string stty_settings_;
};
