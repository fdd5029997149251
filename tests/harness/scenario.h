// Scenario harness: runs a piece of the editor (or the whole program) on the
// scripted backend in a child process, so that every global starts afresh
// and an exit or a crash ends only the child, then hands back what a user
// would see: the screen, the standard output, the exit status, the files on
// drive C:.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/platform.h"

// One 80 x 25 screen as the video memory held it.
struct Screen {
    std::vector<uint8_t> video = std::vector<uint8_t>(VIDEO_BYTES, 0);

    uint8_t ch(int row, int col) const { return video[row * 160 + col * 2]; }
    uint8_t attr(int row, int col) const { return video[row * 160 + col * 2 + 1]; }
    // The characters of a run of cells as bytes (code page 437 codes).
    std::string text(int row, int col = 0, int count = SCREEN_COLS) const;
    // The whole screen, one line per row, NUL shown as a blank.
    std::string dump() const;
};

struct RunResult {
    enum class End { RETURNED, EXITED, SCRIPT_DONE, CRASHED };
    End end = End::CRASHED;
    int status = -1;          // exit status when EXITED
    std::string out;          // standard output
    std::string err;          // standard error
    Screen screen;            // at the end of the run
    std::vector<std::pair<std::string, Screen>> snaps;
    std::vector<uint32_t> snap_clocks;  // virtual time of each snapshot
    uint32_t clock = 0;       // virtual hundredths at the end
    uint16_t cursor_shape = 0;
    int cursor_row = 0, cursor_col = 0;
    uint32_t beeps = 0;
    std::string probe;        // what the body reported with probe()

    // The screen recorded under a label; fails the test when there is none.
    const Screen& snap(const std::string& label) const;
};

// Whether text (an output, a probe, a screen dump) holds part anywhere.
inline bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Inside a scenario body: add text to RunResult::probe.
void probe(const std::string& text);

// Start every global of the program afresh (for tests that call the
// program's functions in-process).
void resetProgramGlobals();

class Scenario {
public:
    Scenario();
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    // The Linux folder that is drive C:.
    const std::string& root() const { return root_; }
    // A Linux path for a path relative to drive C:'s root ("WORK/DATA.BIN").
    std::string path(const std::string& rel) const;
    void writeFile(const std::string& rel, const std::string& bytes) const;
    std::string readFile(const std::string& rel) const;
    bool exists(const std::string& rel) const;
    void makeDir(const std::string& rel) const;

    // The script, in order.
    Scenario& key(KeyCode code);
    Scenario& keys(std::initializer_list<KeyCode> codes);
    // Each character as the key that types it on a US keyboard.
    Scenario& type(const std::string& text);
    // The characters of text pasted into the terminal, as the terminal
    // backend gives a paste.
    Scenario& paste(const std::string& text);
    Scenario& wait(uint32_t hundredths);
    Scenario& mouse(int row, int col, uint16_t buttons);
    // Left button pressed and released on a cell.
    Scenario& click(int row, int col);
    Scenario& snap(const std::string& label);
    // Snapshot when the program next blocks for a key (after a timed message,
    // at a prompt); no key is waiting until then.
    Scenario& snapAtRead(const std::string& label);

    // The machine.
    Scenario& currentDir(const std::string& dos_dir);  // of drive C:
    Scenario& dirOf(char drive, const std::string& dos_dir);
    Scenario& currentDrive(char drive);
    Scenario& programPath(const std::string& dos_path);
    Scenario& videoMode(int mode);
    Scenario& mouseButtons(int buttons);  // -1: no mouse
    Scenario& failAllocationAt(int n);
    // An environment variable: HOME or XDG_CONFIG_HOME, as a Linux path
    // below root() ("/home/ann").
    Scenario& env(const std::string& name, const std::string& value);
    // The n-th seek, write or flush of the edited file from now on fails.
    Scenario& failFileStepAt(FileStep step, int n);
    // The file at this DOS path ("C:\\DATA.BIN") cannot be opened for writing.
    Scenario& refuseWriting(const std::string& dos_path);

    // Run body in a child process with the script and the machine above.
    RunResult run(const std::function<void()>& body) const;
    // Run the whole program with these arguments after argv[0].
    RunResult runProgram(const std::vector<std::string>& args = {}) const;

private:
    std::string root_;
    std::vector<std::function<void()>> setup_;
};
