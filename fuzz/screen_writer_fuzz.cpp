// The screen writer on arbitrary cells, cursors and terminal sizes. What it
// sends must be valid UTF-8 made only of printable text, well-formed
// control sequences and the writer's own backspaces and carriage returns,
// so that no byte of cell content reaches the terminal raw; and a model
// terminal fed the output must show every cell's glyph.
//
// Outside a UTF-8 locale the output is single bytes: none of them a C0 or C1
// control or DEL, and the only sequences besides CSI are the ones that
// switch the line-drawing set.
//
// After each frame the terminal must show what a full repaint shows,
// attributes too.
//
// Each check below looks at the output of one frame; a new way of writing
// adds its choice to WriterSetup and, where its output differs, a check of
// its own.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/terminal/codec/cell_glyphs.h"
#include "platform/terminal/codec/cp437.h"
#include "platform/terminal/codec/screen_writer.h"
#include "terminal/model_terminal.h"

namespace {

constexpr char ESC = 0x1B;

// Decodes one UTF-8 character at s[*at]; false when it is not well formed
// (a stray continuation byte, a cut or overlong form, a surrogate, past
// U+10FFFF).
bool nextUtf8(std::string_view s, size_t* at, char32_t* ch) {
    auto lead = static_cast<uint8_t>(s[*at]);
    size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead >= 0xF8 || *at + length > s.size()) return false;
    constexpr char32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        auto b = static_cast<uint8_t>(s[*at + i]);
        if ((b & 0xC0) != 0x80) return false;
        value = (value << 6) | (b & 0x3F);
    }
    if (value < SMALLEST[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return false;
    *at += length;
    *ch = value;
    return true;
}

bool printable(char32_t ch) { return ch >= 0x20 && ch != 0x7F && !(ch >= 0x80 && ch <= 0x9F); }

// A character set designation ESC ( F at s[*at] (the line-drawing set on
// and off).
bool skipDesignation(std::string_view s, size_t* at) {
    if (*at + 2 >= s.size() || s[*at + 1] != '(') return false;
    *at += 3;
    return true;
}

// The saved cursor: ESC 7 saves it, ESC 8 goes back to it.
bool skipSavedCursor(std::string_view s, size_t* at) {
    if (*at + 1 >= s.size() || (s[*at + 1] != '7' && s[*at + 1] != '8')) return false;
    *at += 2;
    return true;
}

// A control sequence ESC [ parameters intermediates final at s[*at].
bool skipControlSequence(std::string_view s, size_t* at) {
    size_t i = *at + 1;
    if (i >= s.size() || s[i] != '[') return false;
    ++i;
    while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
    while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F) ++i;
    if (i >= s.size() || s[i] < 0x40 || s[i] > 0x7E) return false;
    *at = i + 1;
    return true;
}

void checkOnlyTextAndSequences(std::string_view out, bool utf8) {
    size_t at = 0;
    while (at < out.size()) {
        if (out[at] == ESC) {
            FUZZ_CHECK(skipControlSequence(out, &at) || skipSavedCursor(out, &at) ||
                       (!utf8 && skipDesignation(out, &at)));
            continue;
        }
        // The writer's own short moves: back one column, to the row's
        // start, one row down.
        if (out[at] == '\b' || out[at] == '\r' || out[at] == '\n') {
            ++at;
            continue;
        }
        char32_t ch = static_cast<uint8_t>(out[at]);
        if (utf8)
            FUZZ_CHECK(nextUtf8(out, &at, &ch));
        else
            ++at;
        FUZZ_CHECK(printable(ch));
    }
}

// Once every frame has reached the model terminal, it shows the glyph of
// every cell the terminal has room for (none while the notice shows). A
// monochrome terminal shows cells of the adapter's invisible attributes as
// blanks.
// A console font that lacks a glyph shows its stand-in instead.
void checkModelShows(const ModelTerminal& model, const uint8_t* video, TerminalSize size,
                     bool monochrome, const ConsoleFont* font) {
    FUZZ_CHECK(model.errors().empty());
    if (tooSmallForScreen(size)) return;
    int rows = std::min(size.rows, SCREEN_ROWS);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < SCREEN_COLS; ++col) {
            char32_t shown = model.at(row, col).ch;
            const uint8_t code = video[(row * SCREEN_COLS + col) * 2];
            char32_t glyph = cp437Glyph(code);
            if (font && !font->has(glyph) && (code < 0x20 || code > 0x7E))
                glyph = static_cast<char32_t>(cp437StandIn(code));
            FUZZ_CHECK(shown == glyph || (monochrome && shown == U' '));
        }
}

// Every cell, attributes too, as a fresh writer's full repaint shows it on
// a fresh terminal: the frames sent only what changed, and lost nothing.
void checkSameAsARepaint(const ModelTerminal& model, const uint8_t* video, TerminalSize size,
                         const TerminalTraits& traits, const ConsoleFont* font) {
    if (tooSmallForScreen(size)) return;
    ScreenWriter fresh(traits, LocaleCharset(), font);
    ModelTerminal repainted(size.rows, size.cols);
    repainted.apply(fresh.frame(video, {0, 0, CURSOR_HIDDEN_BIT}, size));
    for (int row = 0; row < std::min(size.rows, SCREEN_ROWS); ++row)
        for (int col = 0; col < SCREEN_COLS; ++col) {
            const ModelCell &a = model.at(row, col), &b = repainted.at(row, col);
            FUZZ_CHECK(a.ch == b.ch && a.fg == b.fg && a.bg == b.bg && a.bold == b.bold &&
                       a.blink == b.blink && a.underline == b.underline && a.reverse == b.reverse);
        }
}

struct WriterSetup {
    TerminalTraits traits;
    LocaleCharset charset;
    bool font_known = false;  // a console font, which lacks some glyphs
    ConsoleFont font;
};

// A console font with the glyphs of the codes whose bit is set.
ConsoleFont fontFrom(FuzzedDataProvider* provider) {
    std::vector<UnicodeToGlyph> map;
    for (int word = 0; word < CELL_CODES / 64; ++word) {
        const auto bits = provider->ConsumeIntegral<uint64_t>();
        for (int bit = 0; bit < 64; ++bit)
            if (bits & (uint64_t{1} << bit)) {
                const int code = word * 64 + bit;
                map.push_back({static_cast<uint16_t>(cp437Glyph(static_cast<uint8_t>(code))),
                               static_cast<uint16_t>(code)});
            }
    }
    return consoleFontFrom(map);
}

// xterm's line-drawing set, as its terminfo entry gives it.
LineDrawing xtermLineDrawing() {
    LineDrawing set;
    set.on = "\x1b(0";
    set.off = "\x1b(B";
    set.pairs = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
    return set;
}

WriterSetup setupFrom(FuzzedDataProvider* provider) {
    constexpr ColourDepth DEPTHS[] = {ColourDepth::MONO, ColourDepth::EIGHT, ColourDepth::SIXTEEN};
    WriterSetup setup;
    TerminalTraits& t = setup.traits;
    t.depth = provider->PickValueInArray(DEPTHS);
    t.bold = provider->ConsumeBool();
    t.reverse = provider->ConsumeBool();
    t.underline = provider->ConsumeBool();
    t.blink = provider->ConsumeBool();
    t.cursor_visibility = provider->ConsumeBool();
    t.cursor_shape = provider->ConsumeBool();
    t.save_cursor = provider->ConsumeBool();
    if (provider->ConsumeBool()) {
        // A single-byte locale: which of its bytes stand for which glyph is
        // the input's choice, control bytes included.
        setup.charset.utf8 = false;
        for (uint8_t& byte : setup.charset.bytes) byte = provider->ConsumeIntegral<uint8_t>();
        if (provider->ConsumeBool()) t.line_drawing = xtermLineDrawing();
    }
    // The Linux console: its block cursor without DECSCUSR, bright text
    // underlined where its font takes the intensity bit, a font that may
    // lack glyphs.
    t.intensity_by_underline = provider->ConsumeBool();
    if (provider->ConsumeBool()) {
        t.cursor_shape = false;
        t.block_cursor = "\x1b[?25h\x1b[?8c";
        t.normal_cursor = "\x1b[?25h\x1b[?0c";
    }
    setup.font_known = provider->ConsumeBool();
    if (setup.font_known) setup.font = fontFrom(provider);
    return setup;
}

// Sizes around the smallest the writer draws the screen in.
TerminalSize sizeFrom(FuzzedDataProvider* provider) {
    if (provider->ConsumeBool()) return {};
    return {provider->ConsumeIntegralInRange(MIN_TERMINAL_ROWS - 2, SCREEN_ROWS + 3),
            provider->ConsumeIntegralInRange(MIN_TERMINAL_COLS - 2, SCREEN_COLS + 3)};
}

CursorView cursorFrom(FuzzedDataProvider* provider) {
    return {provider->ConsumeIntegralInRange(-1, SCREEN_ROWS),
            provider->ConsumeIntegralInRange(-1, SCREEN_COLS),
            provider->ConsumeIntegral<uint16_t>()};
}

}  // namespace

// The input: the writer's setup, the first frame's cells, then frames that
// each change a few cells, with the terminal's size and the cursor of each.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int MAX_FRAMES = 6;
    constexpr int MAX_CHANGES = 64;
    FuzzedDataProvider provider(data, size);
    WriterSetup setup = setupFrom(&provider);
    const ConsoleFont* font = setup.font_known ? &setup.font : nullptr;
    ScreenWriter writer(setup.traits, setup.charset, font);
    const bool utf8 = setup.charset.utf8;

    std::vector<uint8_t> video = provider.ConsumeBytes<uint8_t>(VIDEO_BYTES);
    video.resize(VIDEO_BYTES, 0);
    TerminalSize terminal = sizeFrom(&provider);
    ModelTerminal model(terminal.rows, terminal.cols);
    for (int frame = 0; frame < MAX_FRAMES && provider.remaining_bytes() > 0; ++frame) {
        TerminalSize now = sizeFrom(&provider);
        if (!(now == terminal)) {
            terminal = now;
            model = ModelTerminal(terminal.rows, terminal.cols);
            writer.forget();  // as the backend does on a resize
        }
        CursorView cursor = cursorFrom(&provider);
        std::string out = writer.frame(video.data(), cursor, terminal);
        checkOnlyTextAndSequences(out, utf8);
        if (utf8) {
            model.apply(out);
            checkModelShows(model, video.data(), terminal,
                            setup.traits.depth == ColourDepth::MONO, font);
            checkSameAsARepaint(model, video.data(), terminal, setup.traits, font);
        }

        int changes = provider.ConsumeIntegralInRange(0, MAX_CHANGES);
        for (int i = 0; i < changes; ++i) {
            auto at = provider.ConsumeIntegralInRange<size_t>(0, VIDEO_BYTES - 1);
            video[at] = provider.ConsumeIntegral<uint8_t>();
        }
    }
    return 0;
}
