#include "platform/terminal/codec/cell_glyphs.h"

#include <algorithm>

#include "platform/terminal/codec/cp437.h"

namespace {

constexpr uint8_t FIRST_PRINTABLE = 0x20;
constexpr uint8_t LAST_ASCII_PRINTABLE = 0x7E;
// 80h-9Fh are the C1 controls in ISO 8859 character sets.
constexpr uint8_t FIRST_HIGH_PRINTABLE = 0xA0;

bool printableAscii(uint8_t b) { return b >= FIRST_PRINTABLE && b <= LAST_ASCII_PRINTABLE; }
bool printableEightBit(uint8_t b) { return printableAscii(b) || b >= FIRST_HIGH_PRINTABLE; }

CellGlyph eightBitGlyph(uint8_t code, const LocaleCharset& charset, const LineDrawing& line_drawing) {
    if (char letter = cp437LineLetter(code)) {
        auto drawn = static_cast<uint8_t>(line_drawing.byteFor(letter));
        if (line_drawing.available() && printableAscii(drawn))
            return {std::string(1, static_cast<char>(drawn)), true};
    } else if (printableEightBit(charset.bytes[code])) {
        return {std::string(1, static_cast<char>(charset.bytes[code])), false};
    }
    return {std::string(1, cp437StandIn(code)), false};
}

}  // namespace

bool ConsoleFont::has(char32_t ch) const {
    // Binary search needs the ascending order that consoleFontFrom establishes; a hand-built list
    // must be sorted too.
    return std::binary_search(characters.begin(), characters.end(), ch);
}

ConsoleFont consoleFontFrom(const std::vector<UnicodeToGlyph>& map) {
    ConsoleFont font;
    for (const UnicodeToGlyph& pair : map) {
        font.characters.push_back(pair.unicode);
        // Positions count from 0, so 256 or above exists only in a 512-glyph font.
        if (pair.glyph >= CELL_CODES) font.glyphs_512 = true;
    }
    std::sort(font.characters.begin(), font.characters.end());
    return font;
}

GlyphTable glyphTable(const LocaleCharset& charset, const LineDrawing& line_drawing,
                      const ConsoleFont* font) {
    GlyphTable table;
    for (int code = 0; code < CELL_CODES; ++code) {
        auto c = static_cast<uint8_t>(code);
        const char32_t glyph = cp437Glyph(c);
        // ASCII is taken as present without consulting the font, and a null font lacks nothing.
        const bool font_lacks = font && !printableAscii(c) && !font->has(glyph);
        if (charset.utf8 && !font_lacks) {
            appendUtf8(&table[c].bytes, glyph);
        } else if (charset.utf8 || (font_lacks && !cp437LineLetter(c))) {
            table[c] = {std::string(1, cp437StandIn(c)), false};
        } else {
            table[c] = eightBitGlyph(c, charset, line_drawing);
        }
    }
    return table;
}

EightBitCodes eightBitInputCodes(const LocaleCharset& charset) {
    EightBitCodes codes{};
    // Starts at 1 because 0 marks an unclaimed byte; ascending order lets the lowest code win.
    for (int code = 1; code < CELL_CODES; ++code) {
        uint8_t byte = charset.bytes[code];
        if (byte >= FIRST_HIGH_PRINTABLE && codes[byte] == 0) codes[byte] = static_cast<uint8_t>(code);
    }
    return codes;
}
