// The whole editor on the scripted backend, fed random key and mouse scripts
// on a small file, while another program may write into the file, cut it
// short or lengthen it, and file steps (an open, a length, a seek, a write,
// a flush) may fail. Between one key and the next the file may change only
// by a save of the record then loaded, holding that record's bytes; the
// editor never shortens it, nor lengthens it, except a file empty when it was
// opened, and still empty, to its first record; the record number and the
// record's position stay inside the file as it was opened; and a record
// that differs from the one read or last saved is marked as changed.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "harness/scenario.h"
#include "model/config_file.h"
#include "model/editor_state.h"
#include "model/record_file.h"
#include "platform/file_io.h"
#include "platform/key_codes.h"
#include "platform/scripted/scripted.h"
#include "platform/us_keyboard.h"
#include "program/program.h"
#include "tui/message_box.h"

namespace {

constexpr const char* DATA_NAME = "DATA.BIN";
constexpr const char* DATA_DOS_PATH = "C:\\DATA.BIN";

// Keys that reach the commands, the dialogs and the questions.
constexpr uint16_t COMMAND_KEYS[] = {
    KEY_ESC, KEY_ENTER, KEY_TAB, KEY_BACKSPACE, KEY_SPACE, KEY_HOME, KEY_END, KEY_UP, KEY_DOWN,
    KEY_LEFT, KEY_RIGHT, KEY_PGUP, KEY_PGDN, KEY_INS, KEY_DEL, KEY_CTRL_LEFT, KEY_CTRL_RIGHT,
    KEY_CTRL_HOME, KEY_CTRL_END, KEY_F1, KEY_F10, KEY_ALT_Q, KEY_ALT_W, KEY_ALT_E, KEY_ALT_R,
    KEY_ALT_T, KEY_ALT_Y, KEY_ALT_U, KEY_ALT_I, KEY_ALT_O, KEY_ALT_P, KEY_ALT_A, KEY_ALT_S,
    KEY_ALT_D, KEY_ALT_F, KEY_ALT_G, KEY_ALT_H, KEY_ALT_J, KEY_ALT_K, KEY_ALT_L, KEY_ALT_Z,
    KEY_ALT_X, KEY_ALT_C, KEY_ALT_V, KEY_ALT_B, KEY_ALT_N, KEY_ALT_M, KEY_ALT_1, KEY_ALT_9,
    KEY_ALT_0, KEY_ALT_BACKSPACE, KEY_CTRL_Y, keyF(3), keyShiftF(3), KEY_QUESTION, KEY_SLASH,
};
// Digits and answers; x for Seek's hex bytes and Jump's offsets, u and s for
// the data inspector's types, \ and : for the names typed at the Open prompt.
constexpr char TYPED_CHARS[] = "0123456789ABCDEFabcdefxXusYyNn+-*/=.,:;\"' %$#@!?\\";
// The lengths of the file the editor is given: empty, a partial record,
// whole records, and whole records and a part.
constexpr size_t FILE_LENGTHS[] = {0, 1, 100, 256, 512, 700};
// A long wait outlasts a timed message; longer ones only cost time.
constexpr uint32_t MAX_WAIT_HUNDREDTHS = 400;
constexpr size_t MAX_SCRIPT_STEPS = 200;
// An offset on the command line, when one is given, is at most this; the
// largest file is 700 bytes.
constexpr int64_t MAX_START_OFFSET = 800;
// The farthest cell a click may come from, on a terminal far larger than
// the screen.
constexpr int MAX_CLICK_CELL = 300;
// What another program does to the file, and how far: bytes written at
// most this far in, up to this many at once; a length cut to or grown by.
constexpr int64_t MAX_OTHER_OFFSET = 800;
constexpr size_t MAX_OTHER_BYTES = 8;
constexpr size_t MAX_OTHER_GROWTH = 300;
// File steps that fail, each the n-th of its kind with n up to this.
constexpr int MAX_FAILED_STEPS = 2;
constexpr int MAX_STEP_NUMBER = 30;
constexpr FileStep FILE_STEPS[] = {FileStep::SEEK, FileStep::WRITE, FileStep::FLUSH,
                                   FileStep::OPEN, FileStep::EXAMINE};

const std::string& driveRoot() { return fuzzFolder("ravel-fuzz-editor"); }

std::string dataPath() { return driveRoot() + "/" + DATA_NAME; }

std::string readData() {
    std::ifstream f(dataPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// ravel.cfg with the default colours and these options, as a hand-made
// file may hold them: any bits at all.
void writeConfig(uint16_t options_word) {
    ConfigRecord rec{};
    std::memcpy(rec.colours, DEFAULT_COLOURS.role, sizeof rec.colours);
    rec.options[0] = static_cast<uint8_t>(options_word & 0xFF);
    rec.options[1] = static_cast<uint8_t>(options_word >> 8);
    std::ofstream(driveRoot() + "/ravel.cfg", std::ios::binary)
        .write(reinterpret_cast<const char*>(&rec), sizeof rec);
}

void startAfresh(size_t length) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(driveRoot(), ec))
        std::filesystem::remove_all(entry.path(), ec);
    std::string bytes(length, '\0');
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(i * 37 + 5);
    std::ofstream(dataPath(), std::ios::binary).write(bytes.data(),
                                                      static_cast<std::streamsize>(length));
}

// A change another program makes to the file once the editor has taken
// this many events of the script.
struct OtherProgram {
    enum Kind { WRITE, CUT, GROW } kind;
    size_t after_events;
    int64_t offset;       // WRITE: where; CUT: the new length
    std::string bytes;    // WRITE: what; GROW: appended
};

std::vector<OtherProgram> other_changes;
size_t next_other_change = 0;
size_t script_events = 0;

void otherProgramFrom(FuzzedDataProvider* provider) {
    OtherProgram change{};
    change.after_events = script_events;
    switch (provider->ConsumeIntegralInRange(0, 2)) {
    case 0:
        change.kind = OtherProgram::WRITE;
        change.offset = provider->ConsumeIntegralInRange<int64_t>(0, MAX_OTHER_OFFSET);
        change.bytes =
            provider->ConsumeBytesAsString(provider->ConsumeIntegralInRange<size_t>(1, MAX_OTHER_BYTES));
        break;
    case 1:
        change.kind = OtherProgram::CUT;
        change.offset = provider->ConsumeIntegralInRange<int64_t>(0, MAX_OTHER_OFFSET);
        break;
    default:
        change.kind = OtherProgram::GROW;
        change.bytes = std::string(provider->ConsumeIntegralInRange<size_t>(1, MAX_OTHER_GROWTH), 'G');
        break;
    }
    other_changes.push_back(change);
}

void failingStepsFrom(FuzzedDataProvider* provider) {
    const int count = provider->ConsumeIntegralInRange(0, MAX_FAILED_STEPS);
    for (int i = 0; i < count; ++i) {
        const FileStep step = provider->PickValueInArray(FILE_STEPS);
        script::failFileStepAt(step, provider->ConsumeIntegralInRange(1, MAX_STEP_NUMBER));
    }
}

void scriptFrom(FuzzedDataProvider* provider) {
    for (size_t step = 0; step < MAX_SCRIPT_STEPS && provider->remaining_bytes() > 0; ++step) {
        const size_t left_before = script::scriptLeft();
        switch (provider->ConsumeIntegralInRange(0, 6)) {
        case 0:
        case 1:
            script::key(provider->PickValueInArray(COMMAND_KEYS));
            break;
        case 2:
            script::key(keyForChar(static_cast<uint8_t>(
                TYPED_CHARS[provider->ConsumeIntegralInRange<size_t>(0, sizeof TYPED_CHARS - 2)])));
            break;
        case 3: {
            // Mostly on the screen; a terminal larger than it reports
            // clicks beyond its edges too.
            const bool beyond = provider->ConsumeIntegralInRange(0, 7) == 0;
            int row = provider->ConsumeIntegralInRange(0, beyond ? MAX_CLICK_CELL : SCREEN_ROWS - 1);
            int col = provider->ConsumeIntegralInRange(0, beyond ? MAX_CLICK_CELL : SCREEN_COLS - 1);
            script::mouse(row, col, 1);
            script::mouse(row, col, 0);
            break;
        }
        case 4:
            script::wait(provider->ConsumeIntegralInRange<uint32_t>(1, MAX_WAIT_HUNDREDTHS));
            break;
        case 5:
            script::key(provider->ConsumeIntegral<uint16_t>());
            break;
        default:
            otherProgramFrom(provider);
            break;
        }
        script_events += script::scriptLeft() - left_before;
    }
}

void applyOtherChange(const OtherProgram& change) {
    std::error_code ec;
    const auto length = static_cast<int64_t>(std::filesystem::file_size(dataPath(), ec));
    if (ec) return;
    switch (change.kind) {
    case OtherProgram::WRITE: {
        // Over bytes the file has, so that only CUT and GROW change its length.
        if (change.offset >= length) return;
        std::fstream f(dataPath(), std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(change.offset);
        const int64_t room = length - change.offset;
        f.write(change.bytes.data(), std::min<std::streamsize>(
                                         static_cast<std::streamsize>(change.bytes.size()), room));
        break;
    }
    case OtherProgram::CUT:
        if (change.offset < length)
            std::filesystem::resize_file(dataPath(), static_cast<uintmax_t>(change.offset), ec);
        break;
    case OtherProgram::GROW:
        std::ofstream(dataPath(), std::ios::binary | std::ios::app) << change.bytes;
        break;
    }
}

// What the editor held when it last looked for a key.
struct Seen {
    std::string data;
    bool data_open = false;  // the edited file was DATA.BIN
    bool opened_empty = false;  // and it was empty when the editor opened it
    int64_t record_start = 0;
    uint8_t record[RECORD_SIZE] = {};
};

Seen seen;

void checkPositions() {
    if (!fileOpen()) return;
    int64_t length = editor.file_length;
    FUZZ_CHECK(editor.record_no >= 1);
    FUZZ_CHECK(editor.record_start == (int64_t{editor.record_no} - 1) * RECORD_SIZE);
    FUZZ_CHECK(editor.record_start < length || (length == 0 && editor.record_start == 0));
    FUZZ_CHECK(editor.cursor_row >= 0 && editor.cursor_row < GRID_LINES);
    FUZZ_CHECK(editor.cursor_col >= 0 && editor.cursor_col < GRID_COLUMNS);
}

// A record that does not count as changed holds the bytes as read or last
// saved: otherwise leaving it would drop the user's edits without asking.
void checkUnsavedBytesAreMarked() {
    if (!fileOpen() || editor.changed) return;
    FUZZ_CHECK(std::memcmp(editor.record, editor.record_as_read, RECORD_SIZE) == 0);
}

void checkFileChanges(const std::string& now) {
    FUZZ_CHECK(now.size() >= seen.data.size());
    if (now.size() > seen.data.size())
        FUZZ_CHECK(seen.data_open && seen.opened_empty && seen.data.empty() &&
                   now.size() == static_cast<size_t>(RECORD_SIZE));
    for (size_t i = 0; i < now.size(); ++i) {
        bool was = i < seen.data.size();
        if (was && now[i] == seen.data[i]) continue;
        // A byte that changed (or came with the file's first record) was saved
        // from the record the editor held.
        FUZZ_CHECK(seen.data_open);
        auto at = static_cast<int64_t>(i) - seen.record_start;
        FUZZ_CHECK(at >= 0 && at < RECORD_SIZE);
        FUZZ_CHECK(static_cast<uint8_t>(now[i]) == seen.record[at]);
    }
}

// The other program's changes that are due once the editor has taken
// `taken` events of the script.
void applyOtherChangesDue(size_t taken) {
    for (; next_other_change < other_changes.size() &&
           other_changes[next_other_change].after_events <= taken;
         ++next_other_change)
        applyOtherChange(other_changes[next_other_change]);
}

void lookBetweenKeys() {
    checkPositions();
    checkUnsavedBytesAreMarked();
    std::string now = readData();
    checkFileChanges(now);
    applyOtherChangesDue(script_events - script::scriptLeft());
    seen.data = readData();
    seen.data_open = fileOpen() && std::strcmp(editor.file_name, DATA_DOS_PATH) == 0;
    seen.opened_empty = seen.data_open && editor.file_length == 0;
    seen.record_start = editor.record_start;
    std::memcpy(seen.record, editor.record, RECORD_SIZE);
    // The script is used up: what the last key did has been looked at.
    if (script::scriptLeft() == 0) throw script::RunEnded{script::RunEnded::SCRIPT_DONE, 0};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider provider(data, size);
    startAfresh(provider.PickValueInArray(FILE_LENGTHS));
    const int64_t start_offset =
        provider.ConsumeIntegralInRange<int64_t>(-MAX_START_OFFSET, MAX_START_OFFSET);
    writeConfig(provider.ConsumeIntegral<uint16_t>());
    script::reset(driveRoot());
    resetProgramGlobals();
    failingStepsFrom(&provider);
    other_changes.clear();
    next_other_change = 0;
    script_events = 0;
    scriptFrom(&provider);
    seen = Seen{readData(), false, false, 0, {}};
    script::observeKeyChecks(lookBetweenKeys);

    // Now and then the editor starts at an offset given on the command line,
    // inside the file or past its end.
    std::string program = "ravel", offset = "+" + std::to_string(start_offset), file = DATA_NAME;
    char* plain_argv[] = {program.data(), file.data(), nullptr};
    char* offset_argv[] = {program.data(), offset.data(), file.data(), nullptr};
    try {
        if (start_offset >= 0)
            ravelMain(3, offset_argv);
        else
            ravelMain(2, plain_argv);
    } catch (const script::RunEnded&) {
        // The script may end while a message is up, waiting for Esc or its
        // time; the program's next key or its exit would have closed it.
        showMsg(MsgMode::TIMED, 0, "", "");
    }
    checkFileChanges(readData());
    closeEditedFile();
    return 0;
}
