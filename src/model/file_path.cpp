#include "model/file_path.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "model/editor_state.h"
#include "platform/platform.h"
#include "tui/ascii_text.h"
#include "tui/fitted_name.h"
#include "tui/message_box.h"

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

constexpr char UNABLE_TO_OPEN[] = "Unable to open ";
// The room the first line of the message leaves for the name.
constexpr size_t OPEN_MESSAGE_NAME_CELLS = MSG_MAX_WIDTH - (sizeof UNABLE_TO_OPEN - 1);
// A path longer than the system allows fails as the system would fail it.
constexpr const char* PATH_TOO_LONG = "File name too long";
constexpr const char* CURRENT_DIR_GONE = "Current directory no longer exists";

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
// to yet. Always true, for the caller to return.
bool notedWhatOpened() {
    editor.device = platFileStatus(editor.file).device;
    editor.device_in_use = editor.device && editor.read_only && platDeviceInUse(editor.file);
    editor.device_write_confirmed = false;
    return true;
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

bool currentDirGone(const char* name) {
    return isRelative(pathOf(name)) && platCurrentDir(driveOf(name)).empty();
}

bool openEditedFile(const char* name, std::string* message) {
    if (currentDirGone(name)) {
        // Without its directory a relative name names no file; the root as a
        // stand-in could open a file the user never meant.
        editor.file = nullptr;
        editor.file_name[0] = '\0';
        std::string named = upperAscii(std::string(1, driveOf(name)) + ":" + pathOf(name));
        *message = UNABLE_TO_OPEN + fittedName(named, OPEN_MESSAGE_NAME_CELLS) + ";" +
                   CURRENT_DIR_GONE;
        return false;
    }
    std::string spelled;
    std::string why;
    bool fits = expandPath(name, &spelled);
    std::string upper = upperAscii(spelled);
    editor.file = nullptr;
    if (fits) {
        std::snprintf(editor.file_name, sizeof editor.file_name, "%s", upper.c_str());
        // The typed spelling is opened: it wins over names that differ from
        // it only by case.
        editor.file = platOpenFileOrDevice(spelled.c_str(), "r+b", &why);
        if (editor.file) return notedWhatOpened();
        // A file that can be read but not written is opened for viewing.
        editor.file = platOpenFileOrDevice(spelled.c_str(), "rb", &why);
        editor.read_only = editor.file != nullptr;
        if (editor.file) return notedWhatOpened();
    } else {
        editor.file_name[0] = '\0';
        why = PATH_TOO_LONG;
    }
    *message = UNABLE_TO_OPEN + fittedName(upper, OPEN_MESSAGE_NAME_CELLS);
    if (!why.empty()) *message += ";" + why;
    return false;
}
