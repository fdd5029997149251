#include "platform/terminal/codec/cell_glyphs.h"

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

GlyphTable glyphTable(const LocaleCharset& charset, const LineDrawing& line_drawing) {
    GlyphTable table;
    for (int code = 0; code < CELL_CODES; ++code) {
        auto c = static_cast<uint8_t>(code);
        if (charset.utf8)
            appendUtf8(&table[c].bytes, cp437Glyph(c));
        else
            table[c] = eightBitGlyph(c, charset, line_drawing);
    }
    return table;
}

EightBitCodes eightBitInputCodes(const LocaleCharset& charset) {
    EightBitCodes codes{};
    for (int code = 1; code < CELL_CODES; ++code) {
        uint8_t byte = charset.bytes[code];
        if (byte >= FIRST_HIGH_PRINTABLE && codes[byte] == 0) codes[byte] = static_cast<uint8_t>(code);
    }
    return codes;
}
