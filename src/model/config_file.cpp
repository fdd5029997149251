#include "model/config_file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "model/editor_state.h"
#include "platform/platform.h"
#include "tui/ascii_text.h"

namespace {

constexpr const char* CONFIG_NAME = "ravel.cfg";
// The folder below the user's configuration folder, used when the program's
// own folder cannot hold the file (a system-wide installation).
constexpr const char* USER_CONFIG_FOLDER = "ravelcraft";

// The drive ("C:") and the directory with its leading and trailing
// backslash of a program path such as C:\USR\LOCAL\BIN\RAVEL.
std::string programDirectory(const std::string& program) {
    size_t last_separator = program.find_last_of("\\/");
    if (last_separator != std::string::npos) return program.substr(0, last_separator + 1);
    bool has_drive = program.size() >= 2 && program[1] == ':';
    return has_drive ? program.substr(0, 2) : std::string();
}

void placeAt(const std::string& path) {
    config_open_path = path;
    std::snprintf(config_path, sizeof config_path, "%s", upperAscii(config_open_path).c_str());
}

ConfigRecord currentRecord() {
    ConfigRecord rec;
    std::memcpy(rec.colours, stored_colours.role, sizeof rec.colours);
    std::memcpy(rec.seek_text, seek_text, sizeof rec.seek_text);
    std::memcpy(rec.reserved, config_reserved, sizeof rec.reserved);
    rec.options[0] = static_cast<uint8_t>(options & 0xFF);
    rec.options[1] = static_cast<uint8_t>(options >> 8);
    return rec;
}

void takeRecord(const ConfigRecord& rec) {
    std::memcpy(stored_colours.role, rec.colours, sizeof rec.colours);
    std::memcpy(seek_text, rec.seek_text, sizeof rec.seek_text);
    // The text ends at its terminator; what a hand-made file holds after it
    // would otherwise come back into the field at the prompt's Del. A file
    // with 33 characters and no terminator loses the last one.
    const char* end = static_cast<const char*>(std::memchr(seek_text, '\0', SEEK_TEXT_SIZE - 1));
    size_t text_length = end ? static_cast<size_t>(end - seek_text) : SEEK_TEXT_SIZE - 1;
    std::memset(seek_text + text_length, 0, SEEK_TEXT_SIZE - text_length);
    std::memcpy(config_reserved, rec.reserved, sizeof config_reserved);
    options = static_cast<OptionFlags>(rec.options[0] | (rec.options[1] << 8));
}

// Put the record in place of the file at config_open_path: a new file
// renamed over the old name, so that no one ever reads a half-written one.
// With keep_tail, what the old file held after the record stays after it.
bool writeRecord(const ConfigRecord& rec, bool keep_tail) {
    std::string why;
    return platReplaceOwnFile(config_open_path.c_str(), &rec, CONFIG_SIZE, keep_tail, &why);
}

// Read the file at config_open_path into rec, or make it with the defaults
// when nothing is there, or what is there is not the user's own file (a
// link, a device, another user's file). False when it can be neither read
// nor made.
bool readOrCreate(ConfigRecord* rec) {
    PlatOwnFileRead found = platReadOwnFile(config_open_path.c_str(), CONFIG_SIZE);
    switch (found.outcome) {
    case PlatOwnFileRead::Outcome::READ:
        // A short file replaces only the leading part of the record; the rest
        // keeps what the program starts with.
        std::memcpy(rec, found.bytes.data(), found.bytes.size());
        return true;
    case PlatOwnFileRead::Outcome::FAILED:
        return false;
    case PlatOwnFileRead::Outcome::MISSING:
    case PlatOwnFileRead::Outcome::NOT_USABLE:
        break;
    }
    // A new file gets the default stored colours, as a file that never held
    // any.
    stored_colours = DEFAULT_COLOURS;
    *rec = currentRecord();
    return writeRecord(*rec, false);
}

// The file beside the program when it is there or can be made and filled
// there, else the one in the user's configuration folder. A program
// installed in a system folder never keeps it beside itself.
bool findOrCreate(const char* argv0, ConfigRecord* rec) {
    const std::string program_dir = programDirectory(platProgramPath(argv0));
    // A program whose own folder is unknown has none to keep them in.
    const bool beside = !program_dir.empty() && !platIsSystemProgramFolder(program_dir);
    placeAt(program_dir + CONFIG_NAME);
    if (beside && readOrCreate(rec)) return true;
    const std::string user_dir = platUserConfigDir(USER_CONFIG_FOLDER);
    if (user_dir.empty()) return false;
    placeAt(user_dir + "\\" + CONFIG_NAME);
    return readOrCreate(rec);
}

}  // namespace

bool loadConfig(const char* argv0) {
    ConfigRecord rec = currentRecord();
    if (!findOrCreate(argv0, &rec)) return false;
    takeRecord(rec);
    activateStoredColours();
    return true;
}

bool saveConfig() {
    // A file deleted while the editor ran comes back with the default
    // colours, as a new one.
    if (platReadOwnFile(config_open_path.c_str(), 0).outcome == PlatOwnFileRead::Outcome::MISSING)
        stored_colours = DEFAULT_COLOURS;
    return writeRecord(currentRecord(), true);
}
