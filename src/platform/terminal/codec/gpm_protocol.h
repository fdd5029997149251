// The messages of the Linux console's mouse server (gpm) on its control
// socket: the request a client connects with, and the mouse events the
// server sends it, turned into the decoder's mouse reports and wheel keys.
//
// Both are fixed-size records in the machine's own byte order, as the
// server reads and writes them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/terminal/codec/input_decoder.h"

constexpr const char* GPM_CONTROL_SOCKET = "/dev/gpmctl";
constexpr size_t GPM_CONNECT_BYTES = 16;
constexpr size_t GPM_EVENT_BYTES = 28;

// The request of a client on virtual console vc (1 for tty1) with process
// id pid: presses, releases and drags come to the client with every
// modifier; plain moves go on to the server, which draws its pointer for
// them. Nothing else does, so the server selects and pastes no text while
// the client is connected.
std::array<uint8_t, GPM_CONNECT_BYTES> gpmConnectRequest(int pid, int vc);

// One event as the terminal would have reported it: a press, release or
// drag at its cell, or the wheel as PgUp and PgDn. False for an event that
// stands for nothing (a plain move, a wheel turned sideways).
bool gpmEventToInput(const uint8_t (&bytes)[GPM_EVENT_BYTES], InputEvent* out);
