#include "commands/command_loop.h"

#include "colours/colour_dialog.h"
#include "commands/editing.h"
#include "commands/show_values.h"
#include "commands/navigation.h"
#include "commands/open_prompt.h"
#include "commands/undo_commands.h"
#include "help/help_viewer.h"
#include "model/editor_state.h"
#include "model/record_file.h"
#include "screen/save_rule.h"
#include "platform/us_keyboard.h"
#include "screen/eof_warning.h"
#include "screen/file_report.h"
#include "screen/main_screen.h"
#include "screen/record_view.h"
#include "search/seek.h"
#include "tabs/tabs.h"
#include "tools/ascii_chart.h"
#include "tools/calculator.h"
#include "tools/conversion.h"
#include "tui/ascii_text.h"
#include "tui/key_or_click.h"
#include "tui/keyboard.h"
#include "tui/message_box.h"
#include "tui/pc_glyphs.h"
#include "tui/screen_cells.h"
#include "tui/tui_state.h"
#include "tui/yes_no.h"

namespace {

// ---- Clicks ----------------------------------------------------------------

// The byte a click on a screen cell lands on: true, with its grid position,
// for a byte of either pane.
bool clickedByte(int row, int col, int* grid_row, int* grid_col) {
    if (row < GRID_TOP_ROW || row >= GRID_TOP_ROW + GRID_LINES) return false;
    const int byte = byteAtColumn(col);
    if (byte < 0) return false;
    *grid_row = row - GRID_TOP_ROW;
    *grid_col = byte;
    return true;
}

// ---- Commands -------------------------------------------------------------

void setMark(int row, int col, uint8_t mark, bool on) {
    if (on)
        putCell(row, col, mark, colour(TEXT_HILIGHT));
    else
        putCell(row, col, BLANK, colour(TEXT_NORMAL));
}

void toggleOption(OptionFlags bit, int row) {
    options ^= bit;
    setMark(row, CHECK_MARK_COL, CHECK_MARK, optionSet(bit));
}

void selectEditBlock(OptionFlags bit) {
    options = static_cast<OptionFlags>((options & ~OPT_EDIT_BLOCK) | bit);
    setMark(ROW_ASCII, RADIO_MARK_COL, RADIO_MARK, bit == OPT_ASCII);
    setMark(ROW_HEX, RADIO_MARK_COL, RADIO_MARK, bit == OPT_HEX);
    setMark(ROW_VIEW, RADIO_MARK_COL, RADIO_MARK, bit == OPT_VIEW);
    drawRecord();
    warnIfBeyondEof();
}

void toggleMouse() {
    if (tui_state.mouse != 0) {
        tui_state.mouse = 0;
        mouseOff();
        return;
    }
    int16_t buttons = mouseReset();
    tui_state.mouse = buttons == -1 ? 0 : buttons;
}

void shadeScreen() {
    setFill(LIGHT_SHADE, colour(TEXT_NORMAL));
    clrScreen();
}

void configureColours() {
    Attr normal_before = colour(TEXT_NORMAL);
    shadeScreen();
    colourDialog(stored_colours.role);
    setFill(BLANK, normal_before);
    activateStoredColours();
    // Both redraws warn, as every redraw of the status fields does.
    drawMainScreen();
    warnIfBeyondEof();
    drawRecord();
    warnIfBeyondEof();
}

void showHelp() {
    shadeScreen();
    helpViewer();
    drawMainScreen();
    warnIfBeyondEof();
}

void setTab(int n) {
    tabTable[n - 1].offset = cursorFilePos();
    askTabLabel(n - 1);
}

// What the loop does once a command has run. A command that moved the
// cursor, or redrew the record under it, warns when it stands beyond the end
// of the file, again with each move while it stays there.
enum class After {
    NOTHING,           // the next hex digit goes on where it was
    RESET_NIBBLE,      // the next hex digit goes into the high nibble
    MOVED_CURSOR,      // reset the nibble; warn when the cursor is beyond the end
    REDRAW_AND_RESET,  // the record, options or colours changed: redraw the record view, warn, reset
};

struct Command {
    KeyCode key;
    void (*run)();
    After after;
};

// Every key with a command of its own; Quit, Alt-1 to Alt-9 and typing are
// handled in dispatch.
constexpr Command COMMANDS[] = {
    {KEY_ALT_F, gotoFirst, After::REDRAW_AND_RESET},
    {KEY_CTRL_HOME, gotoFirst, After::REDRAW_AND_RESET},
    {KEY_ALT_L, gotoLast, After::REDRAW_AND_RESET},
    {KEY_CTRL_END, gotoLast, After::REDRAW_AND_RESET},
    {KEY_ALT_P, gotoPrev, After::REDRAW_AND_RESET},
    {KEY_PGUP, gotoPrev, After::REDRAW_AND_RESET},
    {KEY_ALT_N, gotoNext, After::REDRAW_AND_RESET},
    {KEY_PGDN, gotoNext, After::REDRAW_AND_RESET},
    {KEY_ALT_J, jumpToRecord, After::RESET_NIBBLE},  // redraws itself after a jump
    {KEY_ALT_C, clearRecord, After::REDRAW_AND_RESET},
    {KEY_ALT_BACKSPACE, undoEdit, After::REDRAW_AND_RESET},
    {KEY_CTRL_Y, redoEdit, After::REDRAW_AND_RESET},
    {KEY_ALT_E, revertRecord, After::REDRAW_AND_RESET},
    {KEY_ALT_V, [] { reportFileResult(saveRecordAsked()); }, After::REDRAW_AND_RESET},
    {KEY_ALT_W, openFilePrompt, After::REDRAW_AND_RESET},
    {KEY_ALT_S, seek, After::REDRAW_AND_RESET},
    {keyF(3), seekNext, After::REDRAW_AND_RESET},
    {keyShiftF(3), seekPrevious, After::REDRAW_AND_RESET},
    {KEY_ALT_G, configureColours, After::RESET_NIBBLE},
    {KEY_ALT_H, showHelp, After::RESET_NIBBLE},
    {KEY_F1, showHelp, After::RESET_NIBBLE},
    {KEY_ALT_M, toggleMouse, After::NOTHING},
    {KEY_ALT_A, [] { selectEditBlock(OPT_ASCII); }, After::RESET_NIBBLE},
    {KEY_ALT_X, [] { selectEditBlock(OPT_HEX); }, After::RESET_NIBBLE},
    {KEY_ALT_I, [] { selectEditBlock(OPT_VIEW); }, After::RESET_NIBBLE},
    {KEY_ALT_O, [] { toggleOption(OPT_PRINTONLY, ROW_PRINTONLY); }, After::REDRAW_AND_RESET},
    {KEY_ALT_U, [] { toggleOption(OPT_AUTOSAVE, ROW_AUTOSAVE); }, After::RESET_NIBBLE},
    {KEY_ALT_T, [] { toggleOption(OPT_QUIET, ROW_QUIET); }, After::RESET_NIBBLE},
    {KEY_ALT_R, [] { toggleOption(OPT_CONFIRM, ROW_CONFIRM); }, After::RESET_NIBBLE},
    {KEY_ALT_Z, calculator, After::NOTHING},
    {KEY_QUESTION, asciiChart, After::NOTHING},
    {KEY_SLASH, conversionWindow, After::NOTHING},
    {KEY_ALT_D, inspectValues, After::RESET_NIBBLE},
    {KEY_ALT_0, showTabList, After::NOTHING},
    {KEY_UP, cursorUp, After::MOVED_CURSOR},
    {KEY_UP_GREY, cursorUp, After::MOVED_CURSOR},
    {KEY_DOWN, cursorDown, After::MOVED_CURSOR},
    {KEY_DOWN_GREY, cursorDown, After::MOVED_CURSOR},
    {KEY_LEFT, cursorLeft, After::MOVED_CURSOR},
    {KEY_LEFT_GREY, cursorLeft, After::MOVED_CURSOR},
    {KEY_RIGHT, cursorRight, After::MOVED_CURSOR},
    {KEY_RIGHT_GREY, cursorRight, After::MOVED_CURSOR},
    {KEY_HOME, cursorHome, After::MOVED_CURSOR},
    {KEY_END, cursorEnd, After::MOVED_CURSOR},
};


// A typed byte may move the cursor on, past the end of the file.
void typeIntoRecord(KeyCode key) {
    if (typeKey(key)) warnIfBeyondEof();
}

// View is where the editor starts, and there typing changes nothing: the
// first character typed in a record says how to edit, then typing on goes
// unhindered.
constexpr int VIEW_HINT_SECONDS = 0;
constexpr const char* VIEW_HINT_TEXT = "View only: Alt-X or Esc X edits in Hex, Alt-A in Ascii";
constexpr uint8_t FIRST_BEYOND_ASCII = 0x80;

// A key that types a character: ASCII, or another of the code page's, as a
// terminal sends an accented letter (or Alt with a letter, where Alt sets
// the eighth bit).
bool typesACharacter(KeyCode key) {
    const uint8_t c = keyChar(key);
    return isPrintableAscii(c) || (keyScan(key) == 0 && c >= FIRST_BEYOND_ASCII);
}

void hintHowToEdit() {
    if (!fileOpen() || editor.read_only || view_hint_record == editor.record_no) return;
    view_hint_record = editor.record_no;
    warnSound();
    showMsg(MsgMode::TIMED, VIEW_HINT_SECONDS, "", VIEW_HINT_TEXT);
}

enum class Pass { GO_ON, QUIT };

// Pasted text is typing in the Hex and Ascii panes, never a command, and
// nothing at all in View.
void typePasted(KeyCode key) {
    if (!optionSet(OPT_VIEW)) typeIntoRecord(key);
}

Pass dispatch(KeyCode key, bool pasted) {
    if (pasted) {
        typePasted(key);
        return Pass::GO_ON;
    }
    // Quit leaves the record by the same rule as every move; a save that
    // fails keeps the editor running, so that the changes are not lost.
    if (key == KEY_ALT_Q) return reportFileResult(offerSave(ASK_SAVE_RECORD)) ? Pass::QUIT : Pass::GO_ON;
    if (runCommandOfKey(key)) return Pass::GO_ON;
    if (key >= KEY_ALT_1 && key <= KEY_ALT_9)
        setTab(keyScan(key) - keyScan(KEY_ALT_1) + 1);
    else if (optionSet(OPT_VIEW) && typesACharacter(key))
        hintHowToEdit();
    else
        typeIntoRecord(key);
    return Pass::GO_ON;
}

// A click on a byte puts the cursor there; hexHigh is left alone, so a
// half-typed byte goes on in the clicked one. A click on a command word or
// an option runs it as its Alt key does; anywhere else it does nothing.
Pass dispatchClick(int row, int col) {
    int grid_row = 0, grid_col = 0;
    if (clickedByte(row, col, &grid_row, &grid_col)) {
        placeCursor(grid_row, grid_col);
        warnIfBeyondEof();
        return Pass::GO_ON;
    }
    const KeyCode key = clickedCommand(row, col);
    return key == KEY_NONE ? Pass::GO_ON : dispatch(key, false);
}

}  // namespace

bool runCommandOfKey(KeyCode key) {
    for (const Command& command : COMMANDS) {
        if (command.key != key) continue;
        command.run();
        if (command.after == After::REDRAW_AND_RESET) drawRecord();
        if (command.after == After::REDRAW_AND_RESET || command.after == After::MOVED_CURSOR)
            warnIfBeyondEof();
        if (command.after != After::NOTHING) hexHigh = true;
        return true;
    }
    return false;
}

void commandLoop() {
    hexHigh = true;
    for (;;) {
        KeyOrClick input = nextKeyOrClick();
        bool pasted = input.key != KEY_NONE && keyWasPasted();
        // Esc alone has no command here, so it stands for Alt held with the
        // key that follows, however long after: every command can be given
        // on a terminal that sends no Alt. A click after it is a click.
        if (input.key == KEY_ESC && !pasted) {
            input = nextKeyOrClick();
            pasted = input.key != KEY_NONE && keyWasPasted();
            if (input.key != KEY_NONE && !pasted) input.key = altFormOf(input.key);
        }
        const Pass pass = input.key == KEY_NONE ? dispatchClick(input.row, input.col)
                                                : dispatch(input.key, pasted);
        if (pass == Pass::QUIT) return;
    }
}
