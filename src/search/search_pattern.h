// What a search looks for: a row of bytes, each either a fixed value or any
// byte at all (a wildcard), with ASCII letters compared with or without
// regard to their case.
//
// Each position is kept as a value and a mask: a byte b matches there when
// (b & mask) == value. A fixed byte has mask FFh, a wildcard 00h, and a
// letter of a caseless pattern DFh (the bit that tells 'a' from 'A' is
// ignored) with its capital as the value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class SearchPattern {
public:
    static constexpr uint8_t FIXED_MASK = 0xFF;
    static constexpr uint8_t ANY_MASK = 0x00;

    SearchPattern() = default;
    // The bytes as they are, every one fixed.
    SearchPattern(const uint8_t* bytes, size_t length, bool caseless = false);

    // Append a fixed byte, or a wildcard.
    void addByte(uint8_t byte);
    void addAnyByte();
    // Letters added before and after compare without regard to case.
    void setCaseless(bool caseless);

    size_t length() const { return values_.size(); }
    bool empty() const { return values_.empty(); }
    bool caseless() const { return caseless_; }
    bool isAnyByte(size_t i) const { return masks_[i] == ANY_MASK; }
    // Whether every position is fixed and compared exactly, so that plain
    // byte comparison (memcmp, memchr) finds the same matches.
    bool isExact() const;

    uint8_t value(size_t i) const { return values_[i]; }
    uint8_t mask(size_t i) const { return masks_[i]; }
    bool matchesByte(size_t i, uint8_t byte) const {
        return (byte & masks_[i]) == values_[i];
    }
    // Whether the pattern matches the length() bytes at data.
    bool matchesAt(const uint8_t* data) const;

    // The bytes and masks for comparing many at a time.
    const uint8_t* values() const { return values_.data(); }
    const uint8_t* masks() const { return masks_.data(); }

private:
    void push(uint8_t byte, uint8_t mask);
    void refold();

    std::vector<uint8_t> originals_;  // the bytes as given, to fold again
    std::vector<uint8_t> values_;
    std::vector<uint8_t> masks_;
    bool caseless_ = false;
};
