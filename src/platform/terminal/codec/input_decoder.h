// Terminal input bytes to keys and mouse reports.
//
// Terminals send a key either as one character (UTF-8) or as an escape
// sequence; xterm, tmux, screen, kitty-like terminals and the Linux console
// each have their own forms. The decoder turns all of them into the BIOS
// KeyCodes of a US keyboard, and mouse sequences (SGR and the older X10
// form) into mouse reports; the wheel pages as PgUp and PgDn. Sequences it does not know, and the
// strings terminals send as replies (DCS, OSC, APC, PM, SOS), are swallowed
// whole; the characters of a bracketed paste are marked as pasted, and
// nothing else of it is a key.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct MouseReport {
    enum Action { PRESS, RELEASE, MOTION };
    Action action = PRESS;
    // The button pressed or released: bit 0 left, bit 1 right, bit 2 middle;
    // 0 for a motion or for a release that does not say which button.
    uint16_t button = 0;
    int row = 0;  // text cell, from 0
    int col = 0;
};

struct InputEvent {
    enum Kind { KEY, MOUSE };
    Kind kind = KEY;
    uint16_t key = 0;
    MouseReport mouse;
    // The key came inside a bracketed paste: text the user pasted, not typed.
    // A paste gives only its characters; everything else in it is dropped.
    bool pasted = false;
};

// What a lone 08h byte is. Most terminals send it for Ctrl-H, and some for
// Backspace too. A terminal whose Backspace sends 7Fh and that reports
// Ctrl-H as a sequence of its own (xterm once asked for its extended keys)
// sends it only for Ctrl-Backspace.
enum class ControlH { CTRL_H, CTRL_BACKSPACE };

// In a locale that is not UTF-8, a byte from 80h up is one character of the
// locale's eight-bit set: for each byte, the cell code of its character, 0
// where none has it.
using EightBitCodes = std::array<uint8_t, 256>;

class InputDecoder {
public:
    // eight_bit: null in a UTF-8 locale.
    explicit InputDecoder(ControlH control_h = ControlH::CTRL_H,
                          const EightBitCodes* eight_bit = nullptr)
        : control_h_(control_h), eight_bit_(eight_bit ? std::optional(*eight_bit) : std::nullopt) {}

    // How long the rest of a sequence may take to come after its latest
    // piece; after that a lone ESC is the Esc key. Long enough for a slow
    // link, short enough that Esc does not feel late.
    static constexpr int64_t SEQUENCE_WAIT_MS = 30;
    // What giveUpAt reports while nothing is held.
    static constexpr int64_t NEVER = INT64_MAX;

    // Decodes bytes that arrived at now_ms (on any clock in milliseconds
    // that the caller keeps to), appending every key and mouse report they
    // complete. A sequence cut short by the end of the bytes is held for the
    // next call.
    void feed(std::string_view bytes, std::vector<InputEvent>* out, int64_t now_ms = 0);

    // True while the start of a sequence is held, waiting for more bytes, or
    // while the rest of an over-long sequence or of a string is being dropped.
    bool holding() const { return !held_.empty() || dropping_ || string_kind_ != 0; }

    // True between the start and the end of a bracketed paste.
    bool pasting() const { return pasting_; }

    // When the held sequence is given up unless more bytes come: the wait
    // counts from its latest piece, so a sequence that crosses a slow link in
    // fragments is not cut short. NEVER while nothing is held.
    int64_t giveUpAt() const { return holding() ? held_at_ + SEQUENCE_WAIT_MS : NEVER; }

    // The clock reads now_ms: a held sequence whose wait is over is given up
    // as timeOut does.
    void tick(int64_t now_ms, std::vector<InputEvent>* out);

    // No more bytes came within the wait for the rest of a sequence: a lone
    // ESC is the Esc key, ESC and one character an Alt key, anything else
    // is dropped.
    void timeOut(std::vector<InputEvent>* out);

private:
    void decodeHeld(std::vector<InputEvent>* out);
    size_t dropRest(std::string_view bytes);
    size_t dropString(std::string_view bytes);
    ControlH control_h_;
    std::optional<EightBitCodes> eight_bit_;
    std::string held_;
    bool dropping_ = false;  // inside an over-long sequence
    char string_kind_ = 0;   // inside a string sequence: its introducer
    bool pasting_ = false;   // inside a bracketed paste
    int64_t held_at_ = 0;  // when the latest piece of held_ came
};

// The modifier keys held down, as the Linux console tells them apart from
// the keys themselves (its Home and Ctrl-Home send the same bytes).
struct HeldModifiers {
    bool shift = false, ctrl = false, alt = false;
};

// True for the keys a console sends alike with and without modifiers: the
// cursor and editing keys, the function keys, Tab and Enter.
bool changedByHeldModifiers(uint16_t key);
// Such a key as it is with the modifiers held (Home with Ctrl: Ctrl-Home);
// the key itself where no BIOS key has that combination.
uint16_t withHeldModifiers(uint16_t key, HeldModifiers held);
