#include "program/program.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "commands/command_loop.h"
#include "commands/open_prompt.h"
#include "model/config_file.h"
#include "model/editor_state.h"
#include "model/file_path.h"
#include "model/record_file.h"
#include "platform/platform.h"
#include "program/command_line.h"
#include "screen/eof_warning.h"
#include "screen/file_report.h"
#include "screen/main_screen.h"
#include "screen/record_view.h"
#include "tui/ascii_text.h"
#include "tui/cursor.h"
#include "tui/keyboard.h"
#include "tui/message_box.h"
#include "tui/pc_glyphs.h"
#include "tui/screen_cells.h"
#include "tui/tui_state.h"

namespace {

constexpr int START_ERROR_SECONDS = 5;
constexpr int EXIT_USAGE = 2;  // the command line could not be understood
constexpr int EXIT_WRITE_ERROR = 1;  // an answer could not be written

// The light-shade backdrop behind the Open prompt; the fill goes back to
// blank so that later windows have plain insides.
void shadeScreen() {
    setFill(LIGHT_SHADE, colour(TEXT_NORMAL));
    clrScreen();
    setFill(BLANK, colour(TEXT_NORMAL));
}

// name is the command-line argument, nullptr when there is none: a Linux
// file name, opened as exactly the file it names or refused. An empty
// argument is a name all the same: it expands to the current directory.
// The cursor starts on the byte at offset when the file holds it.
void openStartFile(const char* name, int64_t offset) {
    editor.file = nullptr;
    if (!name) {
        shadeScreen();
        openFilePrompt();
        return;
    }
    std::string shown_name = name;
    std::string dos_name, refusal;
    FileResult opened = commandLineNameToDos(name, &dos_name, &refusal)
                            ? openForEditing(dos_name.c_str(), &shown_name)
                            : FileResult::failed(FileFault::OPEN_FAILED, refusal);
    if (opened.fault != FileFault::OPEN_FAILED) {
        if (opened.ok() && offset != CommandLine::NO_OFFSET && offset < editor.file_length)
            opened = loadRecordAt(offset);
        reportFileResult(opened);
        return;
    }
    shadeScreen();
    beep();  // even in Quiet: the start-up refusal always sounds
    showMsgLines(MsgMode::TIMED, START_ERROR_SECONDS, " [ Error ] ",
                 openFailureLines(shown_name, opened));
    editor.file_name[0] = '\0';
    openFilePrompt();
}

void shutDown() {
    closeEditedFile();
    if (!saveConfig()) failToCreateConfig();
    setFill(BLANK, ATTR_NORMAL);
    clrScreen();
    showCursor();
}

// An answer that did not reach its reader (a full disk) is a failure, as
// with other command-line tools, not an answer given.
[[noreturn]] void giveAnswer(const std::string& text) {
    std::string why;
    if (platWriteOut(text.c_str(), &why)) platExit(0);
    platWriteErr(("ravel: write error: " + why + "\n").c_str());
    platExit(EXIT_WRITE_ERROR);
}

// Answers --help and --version, and refuses a bad command line with status
// 2, before anything else happens: the terminal is not touched.
void answerCommandLine(const CommandLine& line) {
    switch (line.action) {
    case CommandLine::Action::EDIT:
        return;
    case CommandLine::Action::SHOW_HELP:
        giveAnswer(helpText());
    case CommandLine::Action::SHOW_VERSION:
        giveAnswer(versionText());
    case CommandLine::Action::REFUSE:
        platWriteErr((line.error + usageLine()).c_str());
        platExit(EXIT_USAGE);
    }
}

// The length of the named file, or -1 when it cannot be opened: the editor
// then says why once the screen is up, as for any name.
int64_t lengthOfNamedFile(const char* name) {
    std::string dos_name, full, refusal;
    if (!commandLineNameToDos(name, &dos_name, &refusal) || !expandPath(dos_name.c_str(), &full)) return -1;
    FILE* f = platOpenFile(full.c_str(), "rb");
    if (!f) return -1;
    const PlatFileStatus status = platFileStatus(f);
    std::fclose(f);
    return status.ok ? status.length : -1;
}

// An offset at or past the end of the file is refused as a bad command line
// is, before the terminal is touched.
void refuseOffsetPastEnd(const CommandLine& line) {
    if (line.offset == CommandLine::NO_OFFSET) return;
    const int64_t length = lengthOfNamedFile(line.file);
    if (length < 0 || line.offset < length) return;
    platWriteErr((offsetPastEndError(line, length) + usageLine()).c_str());
    platExit(EXIT_USAGE);
}

}  // namespace

void failToCreateConfig() {
    // The file is named as the system spells it, so that the user can look
    // for it, with nothing in the name left to drive the terminal.
    const std::string text =
        "\nUnable to create " + escapedForTerminal(platSystemPath(config_open_path)) + "\n";
    platWriteOut(text.c_str());
    platExit(1);
}

int ravelMain(int argc, char** argv) {
    CommandLine line = parseCommandLine(argc, argv);
    answerCommandLine(line);
    refuseOffsetPastEnd(line);
    const char* name = line.file;

    editor.record_no = 0;
    editor.record_start = 0;

    // Before any file is touched: a run without a terminal is refused
    // before it creates its settings.
    platPrepare();
    if (!loadConfig(argc > 0 ? argv[0] : "")) failToCreateConfig();

    platStart();
    initScreen();
    hideCursor();
    int16_t buttons = mouseReset();
    tui_state.mouse = buttons == -1 ? 0 : buttons;

    openStartFile(name, line.offset);
    drawMainScreen();
    warnIfBeyondEof();
    commandLoop();

    shutDown();
    platExit(0);
}
