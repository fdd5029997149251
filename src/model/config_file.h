// The configuration file ravel.cfg, beside the program or in the user's
// configuration folder: the stored colours, seek_text and the options, 115
// bytes.
#pragma once

#include <cstdint>

constexpr int CONFIG_SIZE = 115;
constexpr int CONFIG_RESERVED = 73;

#pragma pack(push, 1)
struct ConfigRecord {
    uint8_t colours[7];
    char seek_text[33];
    uint8_t reserved[CONFIG_RESERVED];
    uint8_t options[2];  // little-endian
};
#pragma pack(pop)
static_assert(sizeof(ConfigRecord) == CONFIG_SIZE, "ravel.cfg is 115 bytes");

// Room for the upper-case path of the file as messages show it.
constexpr int CONFIG_PATH_SIZE = 4096;

// Find and read the file, or create it with the defaults: beside the
// program argv0 names when it is there or can be made there, else (and
// always for a program installed in a system folder) in the user's
// configuration folder, ~/.config/ravelcraft. Only a regular file of the
// user's own is read; anything else at the name is replaced. Sets the stored
// and active colours, seek_text and options. False when no file could be
// read or made; config_open_path then names the one tried last.
bool loadConfig(const char* argv0);

// Write the colours, seek_text and options back in place of the file (a new
// file renamed over it: never through a link, never half written); false
// when that failed, and the old file is then as it was.
bool saveConfig();
