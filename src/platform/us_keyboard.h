// The US keyboard layout in BIOS key form: which key (scan code) produces a
// character, and the codes of Ctrl and Alt combinations.
#pragma once

#include <cstdint>

// The KeyCode of the key that types ASCII character c (20h to 7Eh, with
// Shift where needed), and of Enter (0Dh), Tab (09h), Backspace (08h) and
// Esc (1Bh). Control characters 01h to 1Ah come from Ctrl and a letter.
// 0 for anything else.
uint16_t keyForChar(uint8_t c);

// Alt with a letter (either case) or a digit: scan code in the high byte,
// 00h in the low byte. 0 when there is no such key.
uint16_t altKeyFor(uint8_t c);

// The key Alt and this key together give: Alt with a letter or digit, with
// Backspace, Enter, Tab or Esc, with a function key or a key of the cursor
// block; Alt with punctuation is its scan code alone, as the BIOS gives it.
// A key that is already Ctrl, Alt or Shift with a key comes back unchanged.
uint16_t altFormOf(uint16_t key);
