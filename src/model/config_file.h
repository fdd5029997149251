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

// Find, read (or create with defaults) the file beside the program argv0
// names, or, when that folder can neither hold nor make it, the one in the
// user's configuration folder (~/.config/ravelcraft). Sets the stored and
// active colours, seek_text and options. Ends the program with status 1 when
// neither file can be opened or created.
void loadConfig(const char* argv0);
// Write the colours, seek_text and options back; ends the program with
// status 1 when that fails.
void saveConfig();
