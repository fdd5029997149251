// The configuration file ravel.cfg beside the program: the stored colours,
// seek_text and the options, 115 bytes.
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

extern char config_path[];

void loadConfig(const char* argv0);
void saveConfig();
