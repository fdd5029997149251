// What an access to the edited file came to: done, or what stopped it and
// the system's words for why. The record file and the openers return it and
// show nothing; the command that asked reports it (app/file_report.h).
#pragma once

#include <string>
#include <utility>

enum class FileFault {
    NONE,             // done
    NO_FILE,          // no file is open: nothing to do, nothing to say
    OPEN_FAILED,      // the named file could not be opened
    NOT_MEASURED,     // its length could not be taken
    READ_FAILED,      // the record could not be read, or came short
    READ_ONLY,        // the file is open for reading only
    UNREAD,           // the record on the screen was never read: not saved over the file
    DELETED,          // the file was deleted while open
    REPLACED,         // its name now names another file, put in its place while open
    PAST_END,         // the file no longer holds the whole record
    CHANGED_ON_DISK,  // another program changed the record since it was read
    NOT_ALLOWED,      // the user chose not to write to the device: nothing to say
    WRITE_FAILED,     // nothing of the record reached the file
    PARTLY_WRITTEN,   // the save failed, but some of its bytes may be in the file
};

struct FileResult {
    FileFault fault = FileFault::NONE;
    std::string why;  // the system's words, "" when it gave none

    bool ok() const { return fault == FileFault::NONE; }
    static FileResult done() { return {}; }
    static FileResult failed(FileFault fault, std::string why = {}) { return {fault, std::move(why)}; }
};
