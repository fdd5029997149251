#include "search/byte_filter.h"

#include <cstring>

#include "platform/cpu_features.h"

namespace {

// Vector widths in bytes: what every 64-bit processor has (SSE2, NEON), and
// AVX2's.
constexpr size_t PLAIN_WIDTH = 16;
constexpr size_t AVX2_WIDTH = 32;
// Data that comes from memory rather than the cache (a mapped file) is
// asked for this far ahead of the filter: about an eighth faster here.
constexpr size_t PREFETCH_AHEAD = 1024;

typedef uint8_t Bytes16 __attribute__((vector_size(PLAIN_WIDTH)));
typedef uint64_t Words16 __attribute__((vector_size(PLAIN_WIDTH)));
typedef uint8_t Bytes32 __attribute__((vector_size(AVX2_WIDTH)));
typedef uint64_t Words32 __attribute__((vector_size(AVX2_WIDTH)));

// A vector of WIDTH bytes, and the same bits as 64-bit words.
template <size_t WIDTH>
struct VectorOf;
template <>
struct VectorOf<PLAIN_WIDTH> {
    using Bytes = Bytes16;
    using Words = Words16;
};
template <>
struct VectorOf<AVX2_WIDTH> {
    using Bytes = Bytes32;
    using Words = Words32;
};

// The bytes of a word of comparison lanes (each 00h or FFh) as eight bits,
// lane i in bit i: the multiplier moves each lane's low bit to its own place
// in the top byte, and no two partial products meet.
inline uint64_t laneBits(uint64_t word) {
    constexpr uint64_t LOW_BITS = 0x0101010101010101;
    constexpr uint64_t GATHER = 0x0102040810204080;
    return ((word & LOW_BITS) * GATHER) >> 56;
}

// The 64 starts at start through the filter: one bit each. The vectors are
// WIDTH bytes, the processor's own (wider ones the compiler would split
// byte by byte), and stay inside, so the function can be built for more
// than one instruction set.
template <size_t WIDTH, bool EXACT>
__attribute__((always_inline)) inline uint64_t chunkBits(const uint8_t* start,
                                                         const FilterPair& pair) {
    using Vector = typename VectorOf<WIDTH>::Bytes;
    using Words = typename VectorOf<WIDTH>::Words;
    constexpr size_t VECTORS = FILTER_CHUNK / WIDTH;
    constexpr size_t WORDS = WIDTH / sizeof(uint64_t);
    const Vector first_value = Vector{} + pair.first.value;
    const Vector second_value = Vector{} + pair.second.value;
    const Vector first_mask = Vector{} + pair.first.mask;
    const Vector second_mask = Vector{} + pair.second.mask;
    Vector hits[VECTORS];
    Vector any = Vector{};
    for (size_t v = 0; v < VECTORS; ++v) {
        Vector first;
        Vector second;
        std::memcpy(&first, start + pair.first.at + v * WIDTH, WIDTH);
        std::memcpy(&second, start + pair.second.at + v * WIDTH, WIDTH);
        if (!EXACT) {
            first &= first_mask;
            second &= second_mask;
        }
        hits[v] = reinterpret_cast<Vector>((first == first_value) & (second == second_value));
        any |= hits[v];
    }
    const auto any_words = reinterpret_cast<Words>(any);
    uint64_t some = 0;
    for (size_t w = 0; w < WORDS; ++w) some |= any_words[w];
    if (some == 0) return 0;
    uint64_t bits = 0;
    for (size_t v = 0; v < VECTORS; ++v) {
        const auto words = reinterpret_cast<Words>(hits[v]);
        for (size_t w = 0; w < WORDS; ++w)
            bits |= laneBits(words[w]) << (8 * (v * WORDS + w));
    }
    return bits;
}

// The starts [from, to) one by one, fewer than a chunk: bit i for from + i.
uint64_t scalarBits(const uint8_t* data, size_t from, size_t to, const FilterPair& pair) {
    uint64_t bits = 0;
    for (size_t s = from; s < to; ++s)
        if (pair.passes(data + s)) bits |= uint64_t{1} << (s - from);
    return bits;
}

template <size_t WIDTH, bool EXACT>
__attribute__((always_inline)) inline FilterHits forwardScan(const uint8_t* data, size_t begin,
                                                             size_t end, const FilterPair& pair) {
    size_t base = begin;
    for (; base + FILTER_CHUNK <= end; base += FILTER_CHUNK) {
        if (base + PREFETCH_AHEAD < end) __builtin_prefetch(data + base + PREFETCH_AHEAD);
        if (const uint64_t bits = chunkBits<WIDTH, EXACT>(data + base, pair); bits != 0)
            return {base, bits};
    }
    if (base < end)
        if (const uint64_t bits = scalarBits(data, base, end, pair); bits != 0) return {base, bits};
    return {end, 0};
}

template <size_t WIDTH, bool EXACT>
__attribute__((always_inline)) inline FilterHits backwardScan(const uint8_t* data, size_t begin,
                                                              size_t end, const FilterPair& pair) {
    size_t top = end;
    for (; top >= begin + FILTER_CHUNK; top -= FILTER_CHUNK) {
        if (top >= begin + FILTER_CHUNK + PREFETCH_AHEAD)
            __builtin_prefetch(data + top - FILTER_CHUNK - PREFETCH_AHEAD);
        if (const uint64_t bits = chunkBits<WIDTH, EXACT>(data + top - FILTER_CHUNK, pair); bits != 0)
            return {top - FILTER_CHUNK, bits};
    }
    if (top > begin)
        if (const uint64_t bits = scalarBits(data, begin, top, pair); bits != 0)
            return {begin, bits};
    return {begin, 0};
}

using Scan = FilterHits (*)(const uint8_t*, size_t, size_t, const FilterPair&);

template <bool EXACT, bool FORWARD>
FilterHits scanPlain(const uint8_t* data, size_t begin, size_t end, const FilterPair& pair) {
    return FORWARD ? forwardScan<PLAIN_WIDTH, EXACT>(data, begin, end, pair)
                   : backwardScan<PLAIN_WIDTH, EXACT>(data, begin, end, pair);
}

#if defined(__x86_64__)
template <bool EXACT, bool FORWARD>
__attribute__((target("avx2"))) FilterHits scanAvx2(const uint8_t* data, size_t begin,
                                                    size_t end, const FilterPair& pair) {
    return FORWARD ? forwardScan<AVX2_WIDTH, EXACT>(data, begin, end, pair)
                   : backwardScan<AVX2_WIDTH, EXACT>(data, begin, end, pair);
}
#endif

// The scans for this processor: exact and masked, forward and backward.
struct Scans {
    Scan exact_forward;
    Scan masked_forward;
    Scan exact_backward;
    Scan masked_backward;
};

Scans pickScans() {
#if defined(__x86_64__)
    if (platHasAvx2())
        return {scanAvx2<true, true>, scanAvx2<false, true>, scanAvx2<true, false>,
                scanAvx2<false, false>};
#endif
    return {scanPlain<true, true>, scanPlain<false, true>, scanPlain<true, false>,
            scanPlain<false, false>};
}

const Scans& scans() {
    static const Scans chosen = pickScans();
    return chosen;
}

}  // namespace

FilterHits firstHits(const uint8_t* data, size_t begin, size_t end, const FilterPair& pair) {
    const Scans& s = scans();
    return (pair.exact() ? s.exact_forward : s.masked_forward)(data, begin, end, pair);
}

FilterHits lastHits(const uint8_t* data, size_t begin, size_t end, const FilterPair& pair) {
    const Scans& s = scans();
    return (pair.exact() ? s.exact_backward : s.masked_backward)(data, begin, end, pair);
}
