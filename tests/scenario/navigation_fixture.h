// Shared pieces of the navigation, Open prompt and configuration scenarios:
// files of numbered records, opening one as start-up does, and reading what
// a run left on the screen.
#pragma once

#include <cstdint>
#include <string>

#include "harness/picture.h"
#include "harness/scenario.h"
#include "model/editor_state.h"
#include "model/file_path.h"
#include "model/record_file.h"

// n bytes in which every byte holds the number of its record (1, 2, ...),
// so that a loaded record tells which one it is.
inline std::string numberedRecords(int bytes) {
    std::string s(static_cast<size_t>(bytes), '\0');
    for (int i = 0; i < bytes; ++i) s[static_cast<size_t>(i)] = static_cast<char>(i / RECORD_SIZE + 1);
    return s;
}

// Inside a scenario body: open a file and load record 1, as start-up does.
inline void openForTest(const char* name) {
    std::string message;
    if (openEditedFile(name, &message).ok()) {
        measureFile();
        loadRecord(1);
    }
}

inline bool hasSnap(const RunResult& r, const std::string& label) {
    for (const auto& snap : r.snaps)
        if (snap.first == label) return true;
    return false;
}

// Inside a scenario body: the colours a configuration file of defaults gives.
inline void useDefaultColours() {
    stored_colours = DEFAULT_COLOURS;
    activateStoredColours();
}

// The Jump prompt, at row 9, column 21 (JUMP_TOP, JUMP_LEFT), whatever the
// file: its field holds every record number and every offset of a file.
constexpr int JUMP_TOP = 9, JUMP_LEFT = 21;
constexpr int JUMP_LABEL_COL = JUMP_LEFT + 2, JUMP_FIELD_COL = JUMP_LEFT + 18;
constexpr int JUMP_FIELD_CHARS = 18;
inline const Picture JUMP_PROMPT = {
    "╔══════════════[ Jump ]══════════════╗",
    "║                                    ║",
    "║ Jump to Record:                    ║",
    "║                                    ║",
    "╚════════════════════════════════════╝",
};

inline bool shows(const Screen& screen, const std::string& text) {
    return screen.dump().find(text) != std::string::npos;
}

// Inside a scenario body: the state a test looks at, as "record=2 changed=0".
inline void probeRecordState() {
    probe("record=" + std::to_string(editor.record_no) +
          " changed=" + std::to_string(editor.changed) +
          " byte0=" + std::to_string(editor.record[0]));
}
