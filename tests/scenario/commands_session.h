// For command-loop scenarios: a body that opens C:\DATA.BIN the way start-up
// does, draws the main screen and runs the command loop, and readers for
// what the screen shows of the cursor.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "commands/command_loop.h"
#include "harness/scenario.h"
#include "model/editor_state.h"
#include "model/file_path.h"
#include "model/record_file.h"
#include "screen/eof_warning.h"
#include "screen/main_screen.h"
#include "screen/record_view.h"
#include "tui/keyboard.h"
#include "tui/tui_state.h"

struct EditSetup {
    OptionFlags options = OPTIONS_INITIAL;
    int32_t record = 1;
    int row = 0;
    int col = 0;
    // Runs just before the main screen is drawn, e.g. to set more state.
    std::function<void()> before = [] {};
    // Runs after the command loop returns (after Quit), e.g. to probe state.
    std::function<void()> after = [] {};
};

// The scenario body for a setup.
inline std::function<void()> editSession(const EditSetup& setup) {
    return [setup] {
        stored_colours = DEFAULT_COLOURS;
        activateStoredColours();
        options = setup.options;
        std::string why;
        openEditedFile("C:\\DATA.BIN", &why);
        measureFile();
        loadRecord(setup.record);
        editor.cursor_row = static_cast<int16_t>(setup.row);
        editor.cursor_col = static_cast<int16_t>(setup.col);
        initScreen();
        int16_t buttons = mouseReset();
        tui_state.mouse = buttons == -1 ? 0 : buttons;
        setup.before();
        drawMainScreen();
        warnIfBeyondEof();
        commandLoop();
        setup.after();
    };
}

struct GridPos {
    int row = -1;
    int col = -1;
    bool operator==(const GridPos&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const GridPos& p) {
    return os << "(" << p.row << ", " << p.col << ")";
}

// A cell's colour without its intensity, which marks a changed byte.
inline Attr colourOfCell(const Screen& s, int row, int col) {
    return static_cast<Attr>(s.attr(row, col) & ~ATTR_INTENSE);
}

// The grid position whose hex digits stand out from the rest of the pane
// (the cursor), or (-1, -1) unless exactly one does. Changed bytes differ
// from the pane only in intensity and do not count.
inline GridPos highlightedByte(const Screen& s) {
    Attr pane = colourOfCell(s, GRID_TOP_ROW, hexColumn[0]);
    if (pane != colourOfCell(s, GRID_TOP_ROW, hexColumn[2]))
        pane = colourOfCell(s, GRID_TOP_ROW, hexColumn[4]);
    GridPos found;
    int count = 0;
    for (int r = 0; r < GRID_LINES; ++r)
        for (int c = 0; c < GRID_COLUMNS; ++c)
            if (colourOfCell(s, GRID_TOP_ROW + r, hexColumn[2 * c]) != pane) {
                found = {r, c};
                ++count;
            }
    return count == 1 ? found : GridPos{};
}

// The two hex digits the screen shows for a grid position.
inline std::string hexShown(const Screen& s, int row, int col) {
    return s.text(GRID_TOP_ROW + row, hexColumn[2 * col], 2);
}
