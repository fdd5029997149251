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

// The message names the file as the system spells it, so that the user can
// look for it.
[[noreturn]] void failToCreate() {
    std::string text = "\nUnable to create " + platSystemPath(config_open_path) + "\n";
    platWriteOut(text.c_str());
    platExit(1);
}

void placeAt(const std::string& path) {
    config_open_path = path;
    std::snprintf(config_path, sizeof config_path, "%s", upperAscii(config_open_path).c_str());
}

// The existing file at config_open_path for update, else a new one; nullptr when
// neither can be had. A new file gets the default stored colours, as a file
// that never held any.
FILE* tryOpenOrCreate(bool* created) {
    *created = false;
    FILE* f = platOpenFile(config_open_path.c_str(), "r+b");
    if (f) return f;
    f = platOpenFile(config_open_path.c_str(), "w+b");
    if (!f) return nullptr;
    *created = true;
    stored_colours = DEFAULT_COLOURS;
    return f;
}

FILE* openOrCreate(bool* created) {
    FILE* f = tryOpenOrCreate(created);
    if (!f) failToCreate();
    return f;
}

// The file beside the program when it is there or can be made there, else
// the one in the user's configuration folder.
FILE* findOrCreate(const char* argv0, bool* created) {
    placeAt(programDirectory(platProgramPath(argv0)) + CONFIG_NAME);
    if (FILE* f = tryOpenOrCreate(created)) return f;
    std::string user_dir = platUserConfigDir(USER_CONFIG_FOLDER);
    if (!user_dir.empty()) placeAt(user_dir + "\\" + CONFIG_NAME);
    return openOrCreate(created);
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

// The record is flushed at once: on a full file system it is the flush that
// fails, and a new file would otherwise stay empty without a word.
bool writeRecord(FILE* f, const ConfigRecord& rec) {
    return std::fseek(f, 0, SEEK_SET) == 0 && std::fwrite(&rec, 1, CONFIG_SIZE, f) == CONFIG_SIZE &&
           std::fflush(f) == 0;
}

// A file this run created but could not fill is taken away again: left
// empty, it would give black on black colours at the next start.
[[noreturn]] void failToFill(bool created) {
    if (created) platRemoveFile(config_open_path.c_str());
    failToCreate();
}

}  // namespace

void loadConfig(const char* argv0) {
    bool created = false;
    FILE* f = findOrCreate(argv0, &created);
    if (created && !writeRecord(f, currentRecord())) {
        std::fclose(f);
        failToFill(created);
    }
    // A short file replaces only the leading part of the record; the rest
    // keeps what the program starts with. Bytes after the record are ignored.
    ConfigRecord rec = currentRecord();
    std::fseek(f, 0, SEEK_SET);
    (void)std::fread(&rec, 1, CONFIG_SIZE, f);
    std::fclose(f);
    takeRecord(rec);
    activateStoredColours();
}

void saveConfig() {
    bool created = false;
    FILE* f = openOrCreate(&created);
    bool written = writeRecord(f, currentRecord());
    // A failed flush on close loses the record as surely as a short write.
    bool closed = std::fclose(f) == 0;
    if (!written || !closed) failToFill(created);
}
