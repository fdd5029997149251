// KeyCode: the 16-bit key value of the BIOS keyboard service, scan code in
// the high byte and character in the low byte. 0 means no key is waiting.
#pragma once

#include <cstdint>

using KeyCode = uint16_t;

constexpr KeyCode KEY_NONE = 0x0000;

constexpr KeyCode KEY_ESC = 0x011B;
constexpr KeyCode KEY_ALT_ESC = 0x0100;
constexpr KeyCode KEY_CTRL_2 = 0x0300;
constexpr KeyCode KEY_BACKSPACE = 0x0E08;
constexpr KeyCode KEY_CTRL_BACKSPACE = 0x0E7F;
constexpr KeyCode KEY_ALT_BACKSPACE = 0x0E00;
constexpr KeyCode KEY_TAB = 0x0F09;
constexpr KeyCode KEY_SHIFT_TAB = 0x0F00;
constexpr KeyCode KEY_CTRL_TAB = 0x9400;
constexpr KeyCode KEY_ALT_TAB = 0xA500;
constexpr KeyCode KEY_CTRL_T = 0x1414;
constexpr KeyCode KEY_CTRL_Y = 0x1519;
constexpr KeyCode KEY_ENTER = 0x1C0D;
constexpr KeyCode KEY_CTRL_ENTER = 0x1C0A;
constexpr KeyCode KEY_ALT_ENTER = 0x1C00;
constexpr KeyCode KEY_CTRL_G = 0x2207;
constexpr KeyCode KEY_CTRL_H = 0x2308;
constexpr KeyCode KEY_SPACE = 0x3920;
constexpr KeyCode KEY_ALT_MINUS = 0x8200;
constexpr KeyCode KEY_ALT_EQUALS = 0x8300;

// Control characters with their keys' scan codes.
constexpr KeyCode KEY_CTRL_LEFT_BRACKET = 0x1A1B;
constexpr KeyCode KEY_CTRL_BACKSLASH = 0x2B1C;
constexpr KeyCode KEY_CTRL_RIGHT_BRACKET = 0x1B1D;
constexpr KeyCode KEY_CTRL_6 = 0x071E;
constexpr KeyCode KEY_CTRL_MINUS = 0x0C1F;

// The letter x with its key's scan code, lower and upper case.
constexpr KeyCode KEY_LOWER_X = 0x2D78;
constexpr KeyCode KEY_UPPER_X = 0x2D58;
// Backspace with no scan code; the calculator takes it as well as 0E08h.
constexpr KeyCode KEY_BARE_BACKSPACE = 0x0008;

constexpr KeyCode KEY_F1 = 0x3B00;
constexpr KeyCode KEY_F10 = 0x4400;

constexpr KeyCode KEY_HOME = 0x4700;
constexpr KeyCode KEY_UP = 0x4800;
constexpr KeyCode KEY_UP_GREY = 0x48E0;
constexpr KeyCode KEY_PGUP = 0x4900;
constexpr KeyCode KEY_LEFT = 0x4B00;
constexpr KeyCode KEY_LEFT_GREY = 0x4BE0;
constexpr KeyCode KEY_RIGHT = 0x4D00;
constexpr KeyCode KEY_RIGHT_GREY = 0x4DE0;
constexpr KeyCode KEY_END = 0x4F00;
constexpr KeyCode KEY_DOWN = 0x5000;
constexpr KeyCode KEY_DOWN_GREY = 0x50E0;
constexpr KeyCode KEY_PGDN = 0x5100;
constexpr KeyCode KEY_INS = 0x5200;
constexpr KeyCode KEY_DEL = 0x5300;
constexpr KeyCode KEY_CTRL_LEFT = 0x7300;
constexpr KeyCode KEY_CTRL_RIGHT = 0x7400;
constexpr KeyCode KEY_CTRL_END = 0x7500;
constexpr KeyCode KEY_CTRL_HOME = 0x7700;

// The cursor and editing keys with Ctrl or Alt, 00h in the low byte.
constexpr KeyCode KEY_CTRL_PGDN = 0x7600;
constexpr KeyCode KEY_CTRL_PGUP = 0x8400;
constexpr KeyCode KEY_CTRL_UP = 0x8D00;
constexpr KeyCode KEY_CTRL_DOWN = 0x9100;
constexpr KeyCode KEY_CTRL_INS = 0x9200;
constexpr KeyCode KEY_CTRL_DEL = 0x9300;
constexpr KeyCode KEY_ALT_HOME = 0x9700;
constexpr KeyCode KEY_ALT_UP = 0x9800;
constexpr KeyCode KEY_ALT_PGUP = 0x9900;
constexpr KeyCode KEY_ALT_LEFT = 0x9B00;
constexpr KeyCode KEY_ALT_RIGHT = 0x9D00;
constexpr KeyCode KEY_ALT_END = 0x9F00;
constexpr KeyCode KEY_ALT_DOWN = 0xA000;
constexpr KeyCode KEY_ALT_PGDN = 0xA100;
constexpr KeyCode KEY_ALT_INS = 0xA200;
constexpr KeyCode KEY_ALT_DEL = 0xA300;

// The key of F1 .. F10 (n from 1), alone and with Shift, Ctrl or Alt.
constexpr KeyCode keyF(int n) { return static_cast<KeyCode>(KEY_F1 + (n - 1) * 0x100); }
constexpr KeyCode keyShiftF(int n) { return static_cast<KeyCode>(0x5400 + (n - 1) * 0x100); }
constexpr KeyCode keyCtrlF(int n) { return static_cast<KeyCode>(0x5E00 + (n - 1) * 0x100); }
constexpr KeyCode keyAltF(int n) { return static_cast<KeyCode>(0x6800 + (n - 1) * 0x100); }

// F11 and F12, which the keyboard numbers apart from F1 .. F10.
constexpr KeyCode KEY_F11 = 0x8500;
constexpr KeyCode KEY_F12 = 0x8600;
constexpr KeyCode KEY_SHIFT_F11 = 0x8700;
constexpr KeyCode KEY_SHIFT_F12 = 0x8800;
constexpr KeyCode KEY_CTRL_F11 = 0x8900;
constexpr KeyCode KEY_CTRL_F12 = 0x8A00;
constexpr KeyCode KEY_ALT_F11 = 0x8B00;
constexpr KeyCode KEY_ALT_F12 = 0x8C00;

// Alt-letter keys: 00h in the low byte, the letter's scan code in the high.
constexpr KeyCode KEY_ALT_Q = 0x1000;
constexpr KeyCode KEY_ALT_W = 0x1100;
constexpr KeyCode KEY_ALT_E = 0x1200;
constexpr KeyCode KEY_ALT_R = 0x1300;
constexpr KeyCode KEY_ALT_T = 0x1400;
constexpr KeyCode KEY_ALT_Y = 0x1500;
constexpr KeyCode KEY_ALT_U = 0x1600;
constexpr KeyCode KEY_ALT_I = 0x1700;
constexpr KeyCode KEY_ALT_O = 0x1800;
constexpr KeyCode KEY_ALT_P = 0x1900;
constexpr KeyCode KEY_ALT_A = 0x1E00;
constexpr KeyCode KEY_ALT_S = 0x1F00;
constexpr KeyCode KEY_ALT_D = 0x2000;
constexpr KeyCode KEY_ALT_F = 0x2100;
constexpr KeyCode KEY_ALT_G = 0x2200;
constexpr KeyCode KEY_ALT_H = 0x2300;
constexpr KeyCode KEY_ALT_J = 0x2400;
constexpr KeyCode KEY_ALT_K = 0x2500;
constexpr KeyCode KEY_ALT_L = 0x2600;
constexpr KeyCode KEY_ALT_Z = 0x2C00;
constexpr KeyCode KEY_ALT_X = 0x2D00;
constexpr KeyCode KEY_ALT_C = 0x2E00;
constexpr KeyCode KEY_ALT_V = 0x2F00;
constexpr KeyCode KEY_ALT_B = 0x3000;
constexpr KeyCode KEY_ALT_N = 0x3100;
constexpr KeyCode KEY_ALT_M = 0x3200;

// Alt-1 .. Alt-9 are 7800h .. 8000h, Alt-0 is 8100h.
constexpr KeyCode KEY_ALT_1 = 0x7800;
constexpr KeyCode KEY_ALT_9 = 0x8000;
constexpr KeyCode KEY_ALT_0 = 0x8100;
constexpr KeyCode keyAltDigit(int n) {
    return static_cast<KeyCode>(n == 0 ? KEY_ALT_0 : KEY_ALT_1 + (n - 1) * 0x100);
}

// The slash key, unshifted and shifted.
constexpr KeyCode KEY_SLASH = 0x352F;
constexpr KeyCode KEY_QUESTION = 0x353F;

constexpr uint8_t keyChar(KeyCode k) { return static_cast<uint8_t>(k & 0xFF); }
constexpr uint8_t keyScan(KeyCode k) { return static_cast<uint8_t>(k >> 8); }
