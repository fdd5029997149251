#include "platform/terminal/codec/terminfo_entry.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The capabilities by their terminfo names.
constexpr const char* CAP_COLOURS = "colors";
constexpr const char* CAP_CURSOR_ADDRESS = "cup";
constexpr const char* CAP_ENTER_CA_MODE = "smcup";
constexpr const char* CAP_CURSOR_INVISIBLE = "civis";
constexpr const char* CAP_CURSOR_VERY_VISIBLE = "cvvis";
constexpr const char* CAP_CURSOR_NORMAL = "cnorm";
constexpr const char* CAP_CURSOR_STYLE = "Ss";  // an extension that ncurses reads too
constexpr const char* CAP_EXIT_AM_MODE = "rmam";
constexpr const char* CAP_SAVE_CURSOR = "sc";
constexpr const char* CAP_RESTORE_CURSOR = "rc";
constexpr const char* CAP_ENTER_BOLD = "bold";
constexpr const char* CAP_ENTER_REVERSE = "rev";
constexpr const char* CAP_ENTER_UNDERLINE = "smul";
constexpr const char* CAP_ENTER_BLINK = "blink";
constexpr const char* CAP_KEY_MOUSE = "kmous";
constexpr const char* CAP_KEY_BACKSPACE = "kbs";
constexpr const char* CAP_ACS_CHARS = "acsc";
constexpr const char* CAP_ENTER_ACS = "smacs";
constexpr const char* CAP_EXIT_ACS = "rmacs";
constexpr const char* CAP_ENABLE_ACS = "enacs";
constexpr const char* CAP_BRACKETED_PASTE_ON = "BE";  // an extension ncurses reads too

constexpr const char* DEL_STRING = "\x7f";
constexpr const char* DECSC_STRING = "\x1b" "7";
constexpr const char* DECRC_STRING = "\x1b" "8";

// The standard capabilities the editor reads, by their place in the
// entry's tables (the order every terminfo compiler writes them in).
struct StandardCapability {
    const char* name;
    int index;
};
constexpr StandardCapability STANDARD_NUMBERS[] = {{CAP_COLOURS, 13}};
constexpr StandardCapability STANDARD_STRINGS[] = {
    {CAP_CURSOR_ADDRESS, 10},  {CAP_CURSOR_INVISIBLE, 13}, {CAP_CURSOR_NORMAL, 16},
    {CAP_CURSOR_VERY_VISIBLE, 20}, {CAP_ENTER_ACS, 25},    {CAP_ENTER_BLINK, 26},
    {CAP_ENTER_BOLD, 27},      {CAP_ENTER_CA_MODE, 28},    {CAP_ENTER_REVERSE, 34},
    {CAP_ENTER_UNDERLINE, 36}, {CAP_EXIT_ACS, 38},         {CAP_KEY_BACKSPACE, 55},
    {CAP_RESTORE_CURSOR, 126}, {CAP_SAVE_CURSOR, 128},     {CAP_ACS_CHARS, 146},
    {CAP_EXIT_AM_MODE, 152},   {CAP_ENABLE_ACS, 155},      {CAP_KEY_MOUSE, 355},
};

// A generic entry (gn) or a hardcopy terminal (hc) describes no terminal
// a screen can be shown on: the library refuses them, and so does the
// reader, so that the editor treats them as it treats an unknown name.
constexpr int GENERIC_TYPE_FLAG = 6;
constexpr int HARD_COPY_FLAG = 7;

// The two forms' magic numbers, and the largest entry either may be.
constexpr int MAGIC_16_BIT_NUMBERS = 0432;
constexpr int MAGIC_32_BIT_NUMBERS = 01036;
constexpr size_t EXTENDED_HEADER_BYTES = 10;
constexpr size_t MAX_NAME_LENGTH = 128;

// The string without its padding delays ("$<5>"): the editor writes its
// output in one go to terminals that need none.
std::string withoutPadding(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
            size_t end = s.find('>', i);
            if (end != std::string::npos) {
                i = end;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// Reads little-endian fields from the entry's bytes, failing (for good)
// at the first one past the end.
class EntryReader {
public:
    explicit EntryReader(std::string_view bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    size_t left() const { return bytes_.size() - at_; }

    int number16() {
        const std::string_view b = take(2);
        if (b.empty()) return 0;
        return static_cast<int16_t>(static_cast<uint8_t>(b[0]) | (static_cast<uint8_t>(b[1]) << 8));
    }
    int number32() {
        const std::string_view b = take(4);
        if (b.empty()) return 0;
        uint32_t value = 0;
        for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(b[static_cast<size_t>(i)]);
        return static_cast<int32_t>(value);
    }
    // A header's counts: nothing when one is missing or negative.
    template <size_t N>
    std::optional<std::array<int, N>> counts() {
        std::array<int, N> values{};
        for (int& value : values) value = number16();
        for (int value : values)
            if (value < 0) return std::nullopt;
        if (!ok_) return std::nullopt;
        return values;
    }
    std::string_view take(size_t n) {
        if (!ok_ || left() < n) {
            ok_ = false;
            return {};
        }
        const std::string_view part = bytes_.substr(at_, n);
        at_ += n;
        return part;
    }
    // Sections start on an even offset.
    void align() {
        if (at_ % 2) take(1);
    }

private:
    std::string_view bytes_;
    size_t at_ = 0;
    bool ok_ = true;
};

// The string at offset in table, up to its terminating NUL; empty when the
// offset is absent, cancelled (negative) or outside the table.
std::string_view stringAt(std::string_view table, int offset) {
    if (offset < 0 || static_cast<size_t>(offset) >= table.size()) return {};
    const std::string_view rest = table.substr(static_cast<size_t>(offset));
    const size_t end = rest.find('\0');
    if (end == std::string_view::npos) return {};
    return rest.substr(0, end);
}

// Views into the entry's bytes, read only where the editor asks.
struct ParsedEntry {
    std::vector<int> numbers;             // -1 where absent
    std::vector<int> string_offsets;      // into string_table; negative where absent
    std::string_view string_table;
    std::vector<std::pair<std::string_view, std::string_view>> extended_strings;  // name, value
};

bool readExtended(EntryReader& in, bool wide_numbers, ParsedEntry* entry) {
    const auto header = in.counts<5>();
    if (!header) return false;
    const auto [bools, numbers, strings, items, table_bytes] = *header;
    // items counts the table's strings and names that are there (an absent
    // value takes no room); only its bounds are checked.
    const int names = bools + numbers + strings;
    if (items > strings + names) return false;
    in.take(static_cast<size_t>(bools));
    in.align();
    in.take(static_cast<size_t>(numbers) * (wide_numbers ? 4 : 2));
    std::vector<int> value_offsets, name_offsets;
    for (int i = 0; i < strings; ++i) value_offsets.push_back(in.number16());
    for (int i = 0; i < names; ++i) name_offsets.push_back(in.number16());
    const std::string_view table = in.take(static_cast<size_t>(table_bytes));
    if (!in.ok()) return false;
    // The names follow the last string value there is.
    size_t names_base = 0;
    for (int i = strings - 1; i >= 0; --i) {
        const int offset = value_offsets[static_cast<size_t>(i)];
        if (offset < 0) continue;
        if (static_cast<size_t>(offset) >= table.size()) return false;
        names_base = static_cast<size_t>(offset) + stringAt(table, offset).size() + 1;
        break;
    }
    if (names_base > table.size()) return false;
    const std::string_view name_table = table.substr(names_base);
    for (int i = 0; i < strings; ++i)
        entry->extended_strings.emplace_back(
            stringAt(name_table, name_offsets[static_cast<size_t>(bools + numbers + i)]),
            stringAt(table, value_offsets[static_cast<size_t>(i)]));
    return true;
}

std::optional<ParsedEntry> readEntry(std::string_view bytes) {
    EntryReader in(bytes);
    const auto header = in.counts<6>();
    if (!header) return std::nullopt;
    const auto [magic, names_bytes, bools, numbers, strings, table_bytes] = *header;
    if (magic != MAGIC_16_BIT_NUMBERS && magic != MAGIC_32_BIT_NUMBERS) return std::nullopt;
    const bool wide_numbers = magic == MAGIC_32_BIT_NUMBERS;
    ParsedEntry entry;
    in.take(static_cast<size_t>(names_bytes));
    const std::string_view flags = in.take(static_cast<size_t>(bools));
    in.align();
    for (int flag : {GENERIC_TYPE_FLAG, HARD_COPY_FLAG})
        if (static_cast<size_t>(flag) < flags.size() && flags[static_cast<size_t>(flag)] == 1)
            return std::nullopt;
    for (int i = 0; i < numbers; ++i) {
        const int value = wide_numbers ? in.number32() : in.number16();
        entry.numbers.push_back(value < 0 ? -1 : value);
    }
    for (int i = 0; i < strings; ++i) entry.string_offsets.push_back(in.number16());
    entry.string_table = in.take(static_cast<size_t>(table_bytes));
    if (!in.ok()) return std::nullopt;
    in.align();
    if (in.ok() && in.left() >= EXTENDED_HEADER_BYTES && !readExtended(in, wide_numbers, &entry))
        return std::nullopt;
    return entry;
}

template <size_t N>
int indexOf(const StandardCapability (&table)[N], const char* name) {
    for (const StandardCapability& cap : table)
        if (std::strcmp(cap.name, name) == 0) return cap.index;
    return -1;
}

}  // namespace

bool isTerminfoName(std::string_view name) {
    return !name.empty() && name.size() <= MAX_NAME_LENGTH && name.front() != '.' &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

TerminalCapabilities capabilitiesFrom(const StringCapability& string_cap,
                                      const NumberCapability& number_cap) {
    auto has = [&string_cap](const char* name) { return !string_cap(name).empty(); };
    auto stripped = [&string_cap](const char* name) { return withoutPadding(string_cap(name)); };
    TerminalCapabilities caps;
    caps.colours = number_cap(CAP_COLOURS);
    caps.cursor_address = has(CAP_CURSOR_ADDRESS);
    caps.alternate_screen = has(CAP_ENTER_CA_MODE);
    caps.cursor_visibility = has(CAP_CURSOR_INVISIBLE);
    caps.cursor_shape = has(CAP_CURSOR_STYLE);
    caps.auto_margins_off = has(CAP_EXIT_AM_MODE);
    caps.save_cursor = stripped(CAP_SAVE_CURSOR) == DECSC_STRING &&
                       stripped(CAP_RESTORE_CURSOR) == DECRC_STRING;
    caps.bold = has(CAP_ENTER_BOLD);
    caps.reverse = has(CAP_ENTER_REVERSE);
    caps.underline = has(CAP_ENTER_UNDERLINE);
    caps.blink = has(CAP_ENTER_BLINK);
    caps.mouse = has(CAP_KEY_MOUSE);
    caps.bracketed_paste = has(CAP_BRACKETED_PASTE_ON);
    caps.backspace_is_del = string_cap(CAP_KEY_BACKSPACE) == DEL_STRING;
    caps.acs_pairs = string_cap(CAP_ACS_CHARS);
    caps.acs_on = stripped(CAP_ENTER_ACS);
    caps.acs_off = stripped(CAP_EXIT_ACS);
    caps.acs_enable = stripped(CAP_ENABLE_ACS);
    caps.cursor_very_visible = stripped(CAP_CURSOR_VERY_VISIBLE);
    caps.cursor_normal = stripped(CAP_CURSOR_NORMAL);
    return caps;
}

std::optional<TerminalCapabilities> parseTerminfoEntry(std::string_view bytes) {
    std::optional<ParsedEntry> entry = readEntry(bytes);
    if (!entry) return std::nullopt;
    auto string_cap = [&entry](const char* name) -> std::string {
        const int index = indexOf(STANDARD_STRINGS, name);
        if (index >= 0) {
            if (static_cast<size_t>(index) >= entry->string_offsets.size()) return "";
            return std::string(stringAt(entry->string_table, entry->string_offsets[static_cast<size_t>(index)]));
        }
        for (const auto& [ext_name, value] : entry->extended_strings)
            if (ext_name == name) return std::string(value);
        return "";
    };
    auto number_cap = [&entry](const char* name) {
        const int index = indexOf(STANDARD_NUMBERS, name);
        if (index < 0 || static_cast<size_t>(index) >= entry->numbers.size()) return -1;
        return entry->numbers[static_cast<size_t>(index)];
    };
    return capabilitiesFrom(string_cap, number_cap);
}
