/*
 * Runs a test body or the whole program in a forked child and brings back what it showed and
 * printed. The script methods only queue closures; run() replays them in the child before the body
 * starts, while the file methods act at once on a temporary folder that serves as drive C:. The
 * child packs its result into one byte string and sends it through a pipe, and the parent unpacks
 * it into a RunResult. The queue and the folder outlive a run, so a second run() replays the same
 * script on the files the first one left.
 */
#include "harness/scenario.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/editor_state.h"
#include "platform/scripted/scripted.h"
#include "platform/us_keyboard.h"
#include "program/program.h"
#include "tui/keyboard.h"

namespace {

// A child that takes longer than this is stuck.
constexpr unsigned CHILD_SECONDS = 30;

// In a run this fills up in the child's memory, which the parent does not see, so encodeResult has
// to carry it across.
std::string probe_text;

// ---- Result transport from the child to the parent ----

void putBytes(std::string* buf, const void* data, size_t n) {
    buf->append(static_cast<const char*>(data), n);
}
// Values travel as their raw memory, which works because both ends are the same program; T must be
// a plain type without pointers.
template <typename T> void putValue(std::string* buf, T v) { putBytes(buf, &v, sizeof v); }
void putString(std::string* buf, const std::string& s) {
    // The length goes first, so a string may hold any byte, NUL included: "ab" takes 4 + 2 bytes.
    putValue<uint32_t>(buf, static_cast<uint32_t>(s.size()));
    putBytes(buf, s.data(), s.size());
}

struct Reader {
    const std::string& buf;
    size_t at = 0;
    bool ok = true;
    void bytes(void* out, size_t n) {
        // A read past the end leaves out and at untouched, so value() gives zero. Nothing sets ok
        // back to true, so one check after the last read covers them all.
        if (at + n > buf.size()) {
            ok = false;
            return;
        }
        std::memcpy(out, buf.data() + at, n);
        at += n;
    }
    template <typename T> T value() {
        T v{};
        bytes(&v, sizeof v);
        return v;
    }
    std::string string() {
        uint32_t n = value<uint32_t>();
        // The length comes from the buffer itself and may promise more than arrived, so it is
        // checked before the text is taken.
        if (!ok || at + n > buf.size()) {
            ok = false;
            return {};
        }
        std::string s = buf.substr(at, n);
        at += n;
        return s;
    }
};

// Order and widths must match decodeResult field by field, since nothing in the bytes marks where
// a field begins.
std::string encodeResult(RunResult::End end, int status) {
    std::string buf;
    putValue<int32_t>(&buf, static_cast<int32_t>(end));
    putValue<int32_t>(&buf, status);
    putString(&buf, script::standardOutput());
    putString(&buf, script::standardError());
    putBytes(&buf, script::shownVideo(), VIDEO_BYTES);
    putValue<uint32_t>(&buf, static_cast<uint32_t>(script::snapshots().size()));
    for (const script::Snapshot& s : script::snapshots()) {
        putString(&buf, s.label);
        putBytes(&buf, s.video.data(), VIDEO_BYTES);
        putValue<uint32_t>(&buf, s.clock);
    }
    putValue<uint32_t>(&buf, script::clock());
    putValue<uint16_t>(&buf, script::cursorShape());
    int row = 0, col = 0;
    script::cursorPos(&row, &col);
    putValue<int32_t>(&buf, row);
    putValue<int32_t>(&buf, col);
    putValue<uint32_t>(&buf, beepCount());
    putString(&buf, probe_text);
    return buf;
}

RunResult decodeResult(const std::string& buf) {
    RunResult r;
    Reader in{buf};
    r.end = static_cast<RunResult::End>(in.value<int32_t>());
    r.status = in.value<int32_t>();
    r.out = in.string();
    r.err = in.string();
    in.bytes(r.screen.video.data(), VIDEO_BYTES);
    uint32_t snaps = in.value<uint32_t>();
    // Testing ok here ends the loop at the first snapshot cut short, whatever count was read.
    for (uint32_t i = 0; in.ok && i < snaps; ++i) {
        Screen s;
        std::string label = in.string();
        in.bytes(s.video.data(), VIDEO_BYTES);
        r.snaps.emplace_back(label, s);
        // Pushed together with the screen, so snap_clocks[i] belongs to snaps[i].
        r.snap_clocks.push_back(in.value<uint32_t>());
    }
    r.clock = in.value<uint32_t>();
    r.cursor_shape = in.value<uint16_t>();
    r.cursor_row = in.value<int32_t>();
    r.cursor_col = in.value<int32_t>();
    r.beeps = in.value<uint32_t>();
    r.probe = in.string();
    // A default RunResult says CRASHED with status -1, so a partly filled one never reaches a
    // test.
    if (!in.ok) r = RunResult{};  // the child died before it finished
    return r;
}

void writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        // One write may take only part of the data, hence the loop. On an error the rest is given
        // up, and the parent finds the result too short to decode.
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

std::string readAll(int fd) {
    std::string data;
    char chunk[65536];
    ssize_t n;
    while ((n = ::read(fd, chunk, sizeof chunk)) > 0) data.append(chunk, static_cast<size_t>(n));
    return data;
}

}  // namespace

std::string Screen::text(int row, int col, int count) const {
    std::string s;
    for (int i = 0; i < count; ++i) {
        // Cells are numbered across the whole screen and take two bytes, character first: row 1,
        // column 5 is cell 85, byte 170. A count past the row's end therefore runs on into the
        // next row.
        int cell = row * SCREEN_COLS + col + i;
        s += static_cast<char>(video[cell * 2]);
    }
    return s;
}

std::string Screen::dump() const {
    std::string s;
    for (int row = 0; row < SCREEN_ROWS; ++row) {
        for (int col = 0; col < SCREEN_COLS; ++col) {
            uint8_t c = ch(row, col);
            s += c == 0 ? ' ' : static_cast<char>(c);
        }
        s += '\n';
    }
    return s;
}

const Screen& RunResult::snap(const std::string& label) const {
    // When a label was used twice, the first snapshot is the one returned.
    for (const auto& [name, screen] : snaps)
        if (name == label) return screen;
    ADD_FAILURE() << "no snapshot labelled " << label;
    // Static, so the returned reference stays valid after the failure is recorded.
    static Screen empty;
    return empty;
}

void probe(const std::string& text) { probe_text += text; }

void resetProgramGlobals() {
    resetEditorState();
    probe_text.clear();
}

// ---- Scenario ----

Scenario::Scenario() {
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char tmpl[] = "/tmp/ravel-test-XXXXXX";
    const char* dir = ::mkdtemp(tmpl);
    if (!dir) std::abort();
    root_ = dir;
}

Scenario::~Scenario() {
    // With an error code remove_all reports a failure instead of throwing, which a destructor must
    // not do. A child that leaves through _exit never gets here, so the folder stays for the
    // parent.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

std::string Scenario::path(const std::string& rel) const { return root_ + "/" + rel; }

void Scenario::writeFile(const std::string& rel, const std::string& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(path(rel)).parent_path());
    std::ofstream f(path(rel), std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A missing file reads as an empty string, just like an empty one; exists() tells them apart.
std::string Scenario::readFile(const std::string& rel) const {
    std::ifstream f(path(rel), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

bool Scenario::exists(const std::string& rel) const {
    struct stat st;
    return ::stat(path(rel).c_str(), &st) == 0;
}

void Scenario::makeDir(const std::string& rel) const {
    std::filesystem::create_directories(path(rel));
}

Scenario& Scenario::key(KeyCode code) {
    // The closure holds its own copy of the code, since it runs only later, in run().
    setup_.push_back([code] { script::key(code); });
    return *this;
}

Scenario& Scenario::keys(std::initializer_list<KeyCode> codes) {
    for (KeyCode c : codes) key(c);
    return *this;
}

Scenario& Scenario::type(const std::string& text) {
    for (char c : text) {
        KeyCode code = keyForChar(static_cast<uint8_t>(c));
        // Code 0 means no key types the character: the test fails, but the script is still built
        // to its end.
        EXPECT_NE(code, 0) << "no key types " << c;
        key(code);
    }
    return *this;
}

Scenario& Scenario::paste(const std::string& text) {
    for (char c : text) {
        KeyCode code = keyForChar(static_cast<uint8_t>(c));
        EXPECT_NE(code, 0) << "no key types " << c;
        setup_.push_back([code] { script::pastedKey(code); });
    }
    return *this;
}

Scenario& Scenario::wait(uint32_t hundredths) {
    setup_.push_back([hundredths] { script::wait(hundredths); });
    return *this;
}

Scenario& Scenario::mouse(int row, int col, uint16_t buttons) {
    setup_.push_back([=] { script::mouse(row, col, buttons); });
    return *this;
}

Scenario& Scenario::click(int row, int col) {
    // Two events on the same cell: button mask 1 for the press, then 0 for the release.
    return mouse(row, col, 1).mouse(row, col, 0);
}

Scenario& Scenario::snap(const std::string& label) {
    setup_.push_back([label] { script::snap(label); });
    return *this;
}

Scenario& Scenario::snapAtRead(const std::string& label) {
    setup_.push_back([label] { script::snapAtRead(label); });
    return *this;
}

Scenario& Scenario::currentDir(const std::string& dos_dir) { return dirOf('C', dos_dir); }

Scenario& Scenario::dirOf(char drive, const std::string& dos_dir) {
    setup_.push_back([=] { script::setCurrentDir(drive, dos_dir); });
    return *this;
}

Scenario& Scenario::currentDrive(char drive) {
    setup_.push_back([drive] { script::setCurrentDrive(drive); });
    return *this;
}

Scenario& Scenario::programPath(const std::string& dos_path) {
    setup_.push_back([dos_path] { script::setProgramPath(dos_path); });
    return *this;
}

Scenario& Scenario::videoMode(int mode) {
    setup_.push_back([mode] { script::setVideoMode(mode); });
    return *this;
}

Scenario& Scenario::mouseButtons(int buttons) {
    setup_.push_back([buttons] { script::setMouseButtons(buttons); });
    return *this;
}

Scenario& Scenario::failAllocationAt(int n) {
    setup_.push_back([n] { script::failAllocationAt(n); });
    return *this;
}

Scenario& Scenario::env(const std::string& name, const std::string& value) {
    setup_.push_back([name, value] { script::setEnv(name, value); });
    return *this;
}

Scenario& Scenario::failFileStepAt(FileStep step, int n) {
    setup_.push_back([step, n] { script::failFileStepAt(step, n); });
    return *this;
}

Scenario& Scenario::refuseWriting(const std::string& dos_path) {
    setup_.push_back([dos_path] { script::refuseWriting(dos_path); });
    return *this;
}

RunResult Scenario::run(const std::function<void()>& body) const {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return {};
    // Text still buffered at the fork would exist in both processes and could be written twice.
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe_fds[0]);
        ::alarm(CHILD_SECONDS);
        script::reset(root_);
        resetProgramGlobals();
        // The steps run in the order they were added, all of them before the body.
        for (const auto& step : setup_) step();
        // The run ends where the program is, as the real exit does: nothing
        // unwinds, so no window repaints what the user would never see.
        const int result_fd = pipe_fds[1];
        auto finish = [result_fd](RunResult::End end, int status) {
            writeAll(result_fd, encodeResult(end, status));
            ::close(result_fd);
            ::_exit(0);
        };
        // finish does not return, so an exit deep inside the body ends the child there and just
        // one result is sent.
        script::onRunEnd([finish](const script::RunEnded& e) {
            finish(e.why == script::RunEnded::EXIT ? RunResult::End::EXITED
                                                   : RunResult::End::SCRIPT_DONE,
                   e.status);
        });
        body();
        // Reached only when the body comes back by itself.
        finish(RunResult::End::RETURNED, 0);
    }
    ::close(pipe_fds[1]);
    // The read ends when no write end is open, so the parent must have closed its own first. It
    // also comes before waitpid: a result larger than the pipe holds would leave the child blocked
    // in write while the parent waited for it.
    std::string data = readAll(pipe_fds[0]);
    ::close(pipe_fds[0]);
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    RunResult r = decodeResult(data);
    // This overrides even a result that decoded whole. A child stopped by the alarm ends by a
    // signal, not an exit, and so counts as CRASHED.
    if (!WIFEXITED(wstatus) || WEXITSTATUS(wstatus) != 0) r.end = RunResult::End::CRASHED;
    return r;
}

RunResult Scenario::runProgram(const std::vector<std::string>& args) const {
    return run([args] {
        std::vector<std::string> words = {"ravel"};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // The pointers lead into words, which must be complete by now: adding a word could move
        // the strings.
        for (std::string& w : words) argv.push_back(w.data());
        // The closing null is not counted in argc: for one argument argc is 2 and argv has three
        // entries.
        argv.push_back(nullptr);
        ravelMain(static_cast<int>(words.size()), argv.data());
    });
}
