#include "model/file_path.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "model/editor_state.h"
#include "model/record_file.h"
#include "platform/platform.h"
#include "tui/ascii_text.h"

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Add the components of path to parts: "." is dropped, ".." removes the
// previous one.
void addComponents(const std::string& path, std::vector<std::string>* parts) {
    size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && isSeparator(path[i])) ++i;
        size_t start = i;
        while (i < path.size() && !isSeparator(path[i])) ++i;
        std::string piece = path.substr(start, i - start);
        if (piece.empty() || piece == ".") continue;
        if (piece == "..") {
            if (!parts->empty()) parts->pop_back();
            continue;
        }
        parts->push_back(piece);
    }
}

// A path longer than the system allows fails as the system would fail it.
constexpr const char* PATH_TOO_LONG = "File name too long";
// The current directory's trouble when the system gave no words for it.
constexpr const char* CURRENT_DIR_UNKNOWN = "Current directory is unknown";

bool namesDrive(const std::string& name) {
    return name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
}

// The drive a name names, or the current one.
char driveOf(const std::string& name) {
    if (namesDrive(name)) return static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return platCurrentDrive();
}

// The name without its drive.
std::string pathOf(const std::string& name) { return namesDrive(name) ? name.substr(2) : name; }

// A path that does not start at a drive's root counts from the drive's
// current directory.
bool isRelative(const std::string& path) { return path.empty() || !isSeparator(path[0]); }

// Whether the file just opened is a device, and one that something else
// holds (the reason it opened read-only); a new device has not been written
// to yet. Done, unless the file cannot even be examined.
FileResult notedWhatOpened() {
    const PlatFileStatus status = platFileStatus(editor.file);
    if (!status.ok) {
        // A file that cannot even be examined is not edited blind.
        closeEditedFile();
        return FileResult::failed(FileFault::OPEN_FAILED, status.why);
    }
    editor.device = status.device;
    editor.device_in_use = editor.device && editor.read_only && platDeviceInUse(editor.file);
    editor.device_write_confirmed = false;
    const std::string linux_name = platLinuxName(editor.file);
    std::snprintf(editor.history_name, sizeof editor.history_name, "%s",
                  linux_name.empty() ? editor.opened_name : linux_name.c_str());
    return FileResult::done();
}

}  // namespace

bool expandPath(const char* name, std::string* full) {
    char drive = driveOf(name);
    std::string rest = pathOf(name);
    std::vector<std::string> parts;
    if (isRelative(rest)) addComponents(platCurrentDir(drive), &parts);
    addComponents(rest, &parts);

    std::string path = std::string(1, drive) + ":";
    if (parts.empty()) path += "\\";
    for (const std::string& part : parts) path += "\\" + part;
    *full = path;
    return path.size() <= FILE_NAME_MAX;
}

std::string currentDirProblem(const char* name) {
    if (!isRelative(pathOf(name))) return "";
    std::string why;
    if (!platCurrentDir(driveOf(name), &why).empty()) return "";
    return why.empty() ? CURRENT_DIR_UNKNOWN : why;
}

// The length of name up to the end of its last ".." name, 0 when it has
// none.
size_t endOfLastParentStep(const std::string& name) {
    size_t end = 0;
    for (size_t i = 0; i < name.size();) {
        size_t next = name.find('/', i);
        if (next == std::string::npos) next = name.size();
        if (name.compare(i, next - i, "..") == 0) end = next;
        i = next + 1;
    }
    return end;
}

bool commandLineNameToDos(const std::string& name, std::string* dos_name, std::string* why) {
    if (name.find('\\') != std::string::npos) {
        *why = BACKSLASH_IN_NAME;
        return false;
    }
    // Up to its last "..", the name is left to the system to follow: the
    // DOS form would take ".." as a step back in the name itself, which
    // after a link is another folder. What follows holds no "..".
    const size_t parent_end = endOfLastParentStep(name);
    if (parent_end != 0) {
        // Said as for any name that counts from the current directory.
        *why = currentDirProblem(name.c_str());
        if (!why->empty()) return false;
        std::string folder;
        if (!platFolderOfName(name.substr(0, parent_end), &folder, why)) {
            if (why->empty()) *why = BACKSLASH_IN_NAME;
            return false;
        }
        *dos_name = folder + "\\" + name.substr(parent_end);
        return true;
    }
    // "./" keeps a colon after the first letter from reading as a drive.
    *dos_name = namesDrive(name) ? "./" + name : name;
    return true;
}

FileResult openEditedFile(const char* name, std::string* shown_name) {
    editor.file = nullptr;
    editor.read_only = false;
    editor.read_only_why[0] = '\0';
    editor.first_record_written = false;
    const std::string dir_problem = currentDirProblem(name);
    if (!dir_problem.empty()) {
        // Without its directory a relative name names no file; the root as a
        // stand-in could open a file the user never meant.
        editor.file_name[0] = '\0';
        *shown_name = upperAscii(std::string(1, driveOf(name)) + ":" + pathOf(name));
        return FileResult::failed(FileFault::OPEN_FAILED, dir_problem);
    }
    std::string spelled;
    bool fits = expandPath(name, &spelled);
    *shown_name = upperAscii(spelled);
    if (!fits) {
        editor.file_name[0] = '\0';
        return FileResult::failed(FileFault::OPEN_FAILED, PATH_TOO_LONG);
    }
    std::snprintf(editor.file_name, sizeof editor.file_name, "%s", shown_name->c_str());
    std::snprintf(editor.opened_name, sizeof editor.opened_name, "%s", spelled.c_str());
    // The typed spelling is opened: it wins over names that differ from it
    // only by case.
    std::string why;
    bool write_refused = false;
    editor.file = platOpenFileOrDevice(spelled.c_str(), "r+b", &why, &write_refused);
    if (editor.file) return notedWhatOpened();
    // Only a file that may not be written is opened for viewing; any other
    // failure (an I/O error, a full disk) is reported as it is.
    if (!write_refused) return FileResult::failed(FileFault::OPEN_FAILED, why);
    std::snprintf(editor.read_only_why, sizeof editor.read_only_why, "%s", why.c_str());
    editor.file = platOpenFileOrDevice(spelled.c_str(), "rb", &why);
    editor.read_only = editor.file != nullptr;
    if (editor.file) return notedWhatOpened();
    return FileResult::failed(FileFault::OPEN_FAILED, why);
}

FileResult openForEditing(const char* name, std::string* shown_name) {
    FileResult opened = openEditedFile(name, shown_name);
    if (!opened.ok()) return opened;
    FileResult measured = measureFile();
    if (!measured.ok()) {
        closeEditedFile();
        return FileResult::failed(FileFault::OPEN_FAILED, measured.why);
    }
    editor.cursor_row = 0;
    editor.cursor_col = 0;
    editor.record_no = 0;
    editor.record_start = 0;
    return loadRecord(1);
}
