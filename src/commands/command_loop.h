// The editor's main loop: poll keys and the mouse, dispatch commands.
#pragma once

#include <cstdint>

#include "platform/key_codes.h"

void commandLoop();
