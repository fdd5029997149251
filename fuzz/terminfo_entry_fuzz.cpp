// The reader of compiled terminfo entries on arbitrary bytes: an entry
// file may be anyone's (TERMINFO, ~/.terminfo). It must never read outside
// the bytes (the sanitizers see to that), and whatever it reads must be
// what its own reading of the same bytes gives again.
#include <string_view>

#include "fuzz_check.h"
#include "platform/terminal/codec/terminfo_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<TerminalCapabilities> caps = parseTerminfoEntry(bytes);
    FUZZ_CHECK(parseTerminfoEntry(bytes) == caps);
    if (caps) FUZZ_CHECK(caps->colours >= -1);
    return 0;
}
