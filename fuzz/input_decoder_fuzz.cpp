// The terminal input decoder: the same bytes give the same keys and mouse
// reports however the terminal's reads split them, and however slowly the
// pieces come while each follows the one before within the wait for the
// rest of a sequence, the clock looked at before each.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/terminal/codec/input_decoder.h"

namespace {

bool sameEvent(const InputEvent& a, const InputEvent& b) {
    if (a.kind != b.kind || a.pasted != b.pasted) return false;
    if (a.kind == InputEvent::KEY) return a.key == b.key;
    return a.mouse.action == b.mouse.action && a.mouse.button == b.mouse.button &&
           a.mouse.row == b.mouse.row && a.mouse.col == b.mouse.col;
}

bool sameEvents(const std::vector<InputEvent>& a, const std::vector<InputEvent>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!sameEvent(a[i], b[i])) return false;
    return true;
}

// What the decoder makes of the bytes read in pieces of these lengths (the
// last piece takes the rest), and of the end of the input after the wait
// for the rest of a sequence.
struct Decoded {
    std::vector<InputEvent> events;
    bool held_at_end = false;
};

// How the decoder is set up for the terminal and the locale.
struct DecoderSetup {
    ControlH control_h = ControlH::CTRL_H;
    bool eight_bit_locale = false;
    EightBitCodes eight_bit{};
};

Decoded decodeInPieces(const DecoderSetup& setup, const std::string& bytes,
                       const std::vector<size_t>& pieces) {
    InputDecoder decoder(setup.control_h, setup.eight_bit_locale ? &setup.eight_bit : nullptr);
    Decoded d;
    size_t at = 0;
    for (size_t length : pieces) {
        if (at >= bytes.size()) break;
        std::string_view piece = std::string_view(bytes).substr(at, length);
        decoder.feed(piece, &d.events);
        at += piece.size();
    }
    if (at < bytes.size()) decoder.feed(std::string_view(bytes).substr(at), &d.events);
    d.held_at_end = decoder.holding();
    decoder.timeOut(&d.events);
    return d;
}

// The bytes in pieces that come gaps[i] milliseconds apart, each shorter
// than the wait, the clock read just before each piece: nothing held may be
// given up, and the wait always ends after the latest piece.
Decoded decodeSlowly(const DecoderSetup& setup, const std::string& bytes,
                     const std::vector<size_t>& pieces, const std::vector<int64_t>& gaps) {
    InputDecoder decoder(setup.control_h, setup.eight_bit_locale ? &setup.eight_bit : nullptr);
    Decoded d;
    size_t at = 0;
    int64_t now = 0;
    for (size_t i = 0; at < bytes.size(); ++i) {
        now += gaps.empty() ? 0 : gaps[i % gaps.size()];
        decoder.tick(now, &d.events);
        const size_t length = pieces.empty() ? bytes.size() : pieces[i % pieces.size()];
        std::string_view piece = std::string_view(bytes).substr(at, length);
        decoder.feed(piece, &d.events, now);
        at += piece.size();
        FUZZ_CHECK(decoder.holding() == (decoder.giveUpAt() != InputDecoder::NEVER));
        if (decoder.holding()) FUZZ_CHECK(decoder.giveUpAt() == now + InputDecoder::SEQUENCE_WAIT_MS);
    }
    d.held_at_end = decoder.holding();
    // The wait after the last piece runs out.
    decoder.tick(now + InputDecoder::SEQUENCE_WAIT_MS, &d.events);
    FUZZ_CHECK(!decoder.holding());
    return d;
}

}  // namespace

DecoderSetup setupFrom(FuzzedDataProvider* provider) {
    DecoderSetup setup;
    if (provider->ConsumeBool()) setup.control_h = ControlH::CTRL_BACKSPACE;
    setup.eight_bit_locale = provider->ConsumeBool();
    if (setup.eight_bit_locale)
        for (size_t i = 0x80; i < setup.eight_bit.size(); ++i)
            setup.eight_bit[i] = provider->ConsumeIntegral<uint8_t>();
    return setup;
}

// The input: the decoder's setup and a few piece lengths (from the end),
// then the bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t MAX_PIECES = 8;
    FuzzedDataProvider provider(data, size);
    DecoderSetup setup = setupFrom(&provider);
    std::vector<size_t> pieces;
    size_t piece_count = provider.ConsumeIntegralInRange<size_t>(0, MAX_PIECES);
    for (size_t i = 0; i < piece_count; ++i)
        pieces.push_back(provider.ConsumeIntegralInRange<size_t>(1, 96));
    std::vector<int64_t> gaps;
    for (size_t i = 0; i < piece_count; ++i)
        gaps.push_back(provider.ConsumeIntegralInRange<int64_t>(0, InputDecoder::SEQUENCE_WAIT_MS - 1));
    std::string bytes = provider.ConsumeRemainingBytesAsString();

    Decoded whole = decodeInPieces(setup, bytes, {});
    Decoded split = decodeInPieces(setup, bytes, pieces);
    Decoded bytewise = decodeInPieces(setup, bytes, std::vector<size_t>(bytes.size(), 1));
    FUZZ_CHECK(sameEvents(whole.events, split.events));
    FUZZ_CHECK(sameEvents(whole.events, bytewise.events));
    FUZZ_CHECK(whole.held_at_end == split.held_at_end);
    FUZZ_CHECK(whole.held_at_end == bytewise.held_at_end);
    Decoded slow = decodeSlowly(setup, bytes, pieces, gaps);
    FUZZ_CHECK(sameEvents(whole.events, slow.events));
    FUZZ_CHECK(whole.held_at_end == slow.held_at_end);
    return 0;
}
