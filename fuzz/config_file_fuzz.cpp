// The ravel.cfg loader on arbitrary contents and lengths: loading never
// fails or reads past the record, seek_text always ends at its terminator
// with nothing after it, and the file written back holds exactly what was
// loaded.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "harness/scenario.h"
#include "model/config_file.h"
#include "model/editor_state.h"
#include "platform/scripted/scripted.h"

namespace {

// The folder that is drive C: (the program is C:\RAVEL, so its
// configuration is C:\ravel.cfg).
const std::string& driveRoot() { return fuzzFolder("ravel-fuzz-cfg"); }

std::string configPath() { return driveRoot() + "/ravel.cfg"; }

void writeConfig(const uint8_t* data, size_t size) {
    std::ofstream f(configPath(), std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string readConfig() {
    std::ifstream f(configPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

void checkSeekTextEndsAtItsTerminator() {
    const char* end = static_cast<const char*>(std::memchr(seek_text, '\0', SEEK_TEXT_SIZE));
    FUZZ_CHECK(end != nullptr);
    for (const char* p = end; p < seek_text + SEEK_TEXT_SIZE; ++p) FUZZ_CHECK(*p == '\0');
}

// The file written back: each byte the file held, except what followed the
// terminator of seek_text (cleared) and a 33rd character of it (the
// terminator the field lacked).
void checkWrittenBack(const uint8_t* data, size_t size) {
    std::string written = readConfig();
    // The record is written over the start; bytes after it stay as they were.
    FUZZ_CHECK(written.size() == std::max(size, static_cast<size_t>(CONFIG_SIZE)));
    for (size_t i = CONFIG_SIZE; i < size; ++i) FUZZ_CHECK(static_cast<uint8_t>(written[i]) == data[i]);
    const size_t text_start = offsetof(ConfigRecord, seek_text);
    const size_t text_end = text_start + SEEK_TEXT_SIZE;
    const void* terminator = std::memchr(data + std::min(size, text_start), '\0',
                                         std::min(size, text_end) - std::min(size, text_start));
    for (size_t i = 0; i < std::min(size, static_cast<size_t>(CONFIG_SIZE)); ++i) {
        if (i >= text_start && i < text_end) continue;
        FUZZ_CHECK(static_cast<uint8_t>(written[i]) == data[i]);
    }
    for (size_t i = text_start; i < std::min(size, text_end); ++i) {
        bool kept = terminator ? data + i < terminator : i + 1 < text_end;
        FUZZ_CHECK(static_cast<uint8_t>(written[i]) == (kept ? data[i] : 0));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t MAX_FILE = 2 * CONFIG_SIZE;
    if (size > MAX_FILE) return -1;
    script::reset(driveRoot());
    resetProgramGlobals();
    writeConfig(data, size);
    try {
        FUZZ_CHECK(loadConfig("ravel"));
        checkSeekTextEndsAtItsTerminator();
        FUZZ_CHECK(saveConfig());
    } catch (const script::RunEnded&) {
        FUZZ_CHECK(!"loading or saving ravel.cfg ended the program");
    }
    checkWrittenBack(data, size);
    return 0;
}
