/*
 * Turns the result of a file operation into a sound and a timed message. reportFileResult picks
 * out the results that need no message and the read-only refusal, and linesFor words the rest from
 * the fault, the reason in the result and the record number and file name in the shared editor
 * state. That state must therefore still describe the failed operation when the report is made.
 */
#include "screen/file_report.h"

#include <string>

#include "model/editor_state.h"
#include "model/read_only.h"
#include "tui/fitted_name.h"
#include "tui/keyboard.h"
#include "tui/message_box.h"

namespace {

constexpr int RECORD_ERROR_SECONDS = 3;
constexpr int READ_ONLY_SECONDS = 3;
constexpr const char* ERROR_TITLE = " [ Error ] ";
constexpr const char* MAY_BE_PARTLY_SAVED = "The record may be partly saved";
// An array rather than a pointer, so that sizeof gives its length in openFailureLines.
constexpr char UNABLE_TO_OPEN[] = "Unable to open ";

// The file's name on a line of its own, between words before and after it,
// fitted to the room they leave.
std::string nameLine(const char* before, const char* after) {
    // The words must be shorter than MSG_MAX_WIDTH: the subtraction below is unsigned and would
    // wrap round to a huge room.
    const size_t words = std::string(before).size() + std::string(after).size();
    return before + fittedName(editor.file_name, MSG_MAX_WIDTH - words) + after;
}

// "Unable to <verb> record N" over the line that names the file and the
// system's reason when there is one.
std::vector<std::string> recordErrorLines(const char* verb, const std::string& name_line,
                                          const std::string& why) {
    // The line with the reason is left out when why is empty. The callers that pass "" already
    // give the reason in the name line.
    std::vector<std::string> lines = {
        std::string("Unable to ") + verb + " record " + std::to_string(editor.record_no), name_line};
    if (!why.empty()) lines.push_back(why);
    return lines;
}

std::vector<std::string> linesFor(const FileResult& result) {
    switch (result.fault) {
    case FileFault::READ_FAILED:
        return recordErrorLines("read", nameLine("from ", ""), result.why);
    case FileFault::UNREAD:
        return recordErrorLines("save", nameLine("", " could not be read"), "");
    case FileFault::DELETED:
        return recordErrorLines("save", nameLine("", " was deleted"), "");
    case FileFault::REPLACED:
        return recordErrorLines("save", nameLine("", " was replaced by another file"), "");
    case FileFault::PAST_END:
        return recordErrorLines("save", nameLine("past the end of ", ""), "");
    case FileFault::WRITE_FAILED:
        return recordErrorLines("save", nameLine("to ", ""), result.why);
    // Worded like WRITE_FAILED, with a last line warning that some of the record may have reached
    // the file.
    case FileFault::PARTLY_WRITTEN: {
        std::vector<std::string> lines = recordErrorLines("save", nameLine("to ", ""), result.why);
        lines.push_back(MAY_BE_PARTLY_SAVED);
        return lines;
    }
    case FileFault::OPEN_FAILED:
    case FileFault::NOT_MEASURED:
        return openFailureLines(editor.file_name, result);
    default:
        return {};
    }
}

}  // namespace

// True only for a successful result. False does not mean that a message was shown: the faults in
// the first test return without sound or text.
bool reportFileResult(const FileResult& result) {
    // A record left unsaved at the user's answer needs no word either.
    if (result.ok() || result.fault == FileFault::NO_FILE ||
        result.fault == FileFault::CHANGED_ON_DISK || result.fault == FileFault::NOT_ALLOWED)
        return result.ok();
    warnSound();
    // Takes its second line from editor.read_only_why, not from result.why, so refusedAsReadOnly
    // can pass a result without a reason.
    if (result.fault == FileFault::READ_ONLY) {
        showMsgLines(MsgMode::TIMED, READ_ONLY_SECONDS, "",
                     {readOnlyRefusal(), editor.read_only_why});
        return false;
    }
    showMsgLines(MsgMode::TIMED, RECORD_ERROR_SECONDS, ERROR_TITLE, linesFor(result));
    return false;
}

// For a command to call before it changes anything: true means that the user has been told and the
// command should stop. Without an open file it returns false.
bool refusedAsReadOnly() {
    if (!editor.file || !editor.read_only) return false;
    reportFileResult(FileResult::failed(FileFault::READ_ONLY));
    return true;
}

// The name is a parameter because a file that failed to open may have been asked for under another
// name than the one in editor.file_name.
std::vector<std::string> openFailureLines(const std::string& name, const FileResult& result) {
    // The 15 characters of "Unable to open " come off the width, without the terminating zero that
    // sizeof counts.
    const size_t room = MSG_MAX_WIDTH - (sizeof UNABLE_TO_OPEN - 1);
    std::vector<std::string> lines = {UNABLE_TO_OPEN + fittedName(name, room)};
    if (!result.why.empty()) lines.push_back(result.why);
    return lines;
}
