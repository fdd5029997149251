#include "platform/terminal/locale_charset.h"

#include <iconv.h>
#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdlib>

#include "platform/terminal/codec/cp437.h"

namespace {

constexpr const char* ASCII_CODESET = "ANSI_X3.4-1968";
constexpr const char* UNICODE_SOURCE = "UTF-32LE";
constexpr const char* LOCALE_VARIABLES[] = {"LC_ALL", "LC_CTYPE", "LANG"};
const iconv_t NO_CONVERSION = reinterpret_cast<iconv_t>(-1);

// "UTF-8", "utf8", "en_US.UTF-8": letters and digits only, in lower case.
bool saysUtf8(const std::string& name) {
    std::string folded;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)))
            folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded.find("utf8") != std::string::npos;
}

// The locale the environment names, as setlocale reads it.
std::string namedLocale() {
    for (const char* variable : LOCALE_VARIABLES) {
        const char* value = std::getenv(variable);
        if (value && *value) return value;
    }
    return {};
}

// The program itself keeps the C locale (character classes stay ASCII's):
// the user's is looked at and put back.
std::string userCodeset() {
    // A locale whose name says UTF-8 is UTF-8 whether it is installed or not,
    // as terminals and tmux take it: loading it only to ask would cost
    // start-up a tenth of a millisecond before the first screen.
    if (saysUtf8(namedLocale())) return "UTF-8";
    std::string before = std::setlocale(LC_CTYPE, nullptr);
    if (!std::setlocale(LC_CTYPE, "")) return ASCII_CODESET;  // not installed
    std::string codeset = nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, before.c_str());
    return codeset;
}

// The codeset's single byte for a character, or 0.
uint8_t singleByteFor(iconv_t cd, char32_t ch) {
    char in[4] = {static_cast<char>(ch & 0xFF), static_cast<char>((ch >> 8) & 0xFF),
                  static_cast<char>((ch >> 16) & 0xFF), static_cast<char>(ch >> 24)};
    char out[8];
    char* in_p = in;
    char* out_p = out;
    size_t in_left = sizeof in, out_left = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state
    if (iconv(cd, &in_p, &in_left, &out_p, &out_left) == static_cast<size_t>(-1)) return 0;
    if (iconv(cd, nullptr, nullptr, &out_p, &out_left) == static_cast<size_t>(-1)) return 0;
    return out_p - out == 1 ? static_cast<uint8_t>(out[0]) : 0;
}

}  // namespace

LocaleCharset localeCharset() { return charsetNamed(userCodeset()); }

LocaleCharset charsetNamed(const std::string& codeset) {
    LocaleCharset charset;
    charset.utf8 = saysUtf8(codeset);
    if (charset.utf8) return charset;
    iconv_t cd = iconv_open(codeset.c_str(), UNICODE_SOURCE);
    if (cd == NO_CONVERSION) cd = iconv_open(ASCII_CODESET, UNICODE_SOURCE);
    if (cd == NO_CONVERSION) return charset;
    for (int code = 0; code < CELL_CODES; ++code)
        charset.bytes[code] = singleByteFor(cd, cp437Glyph(static_cast<uint8_t>(code)));
    iconv_close(cd);
    return charset;
}
