/*
 * Builds the value and mask rows of a pattern and compares data with them. Bytes and wildcards
 * alike go in through push, which stores each value already masked, so a match costs one AND and
 * one compare per position. The bytes as given are kept too, so that a change of case can rebuild
 * both rows.
 */
#include "search/search_pattern.h"

namespace {

// Clearing this bit turns an ASCII small letter into its capital.
constexpr uint8_t CASE_BIT = 0x20;
constexpr uint8_t CASELESS_MASK = static_cast<uint8_t>(~CASE_BIT);

bool isAsciiLetter(uint8_t byte) {
    const auto capital = static_cast<uint8_t>(byte & CASELESS_MASK);
    return capital >= 'A' && capital <= 'Z';
}

}  // namespace

SearchPattern::SearchPattern(const uint8_t* bytes, size_t length, bool caseless)
    : caseless_(caseless) {
    for (size_t i = 0; i < length; ++i) addByte(bytes[i]);
}

void SearchPattern::addByte(uint8_t byte) {
    originals_.push_back(byte);
    push(byte, FIXED_MASK);
}

void SearchPattern::addAnyByte() {
    originals_.push_back(0);
    push(0, ANY_MASK);
}

void SearchPattern::setCaseless(bool caseless) {
    caseless_ = caseless;
    refold();
}

bool SearchPattern::isExact() const {
    for (uint8_t mask : masks_)
        if (mask != FIXED_MASK) return false;
    return true;
}

bool SearchPattern::matchesAt(const uint8_t* data) const {
    for (size_t i = 0; i < values_.size(); ++i)
        if ((data[i] & masks_[i]) != values_[i]) return false;
    return true;
}

void SearchPattern::push(uint8_t byte, uint8_t mask) {
    // A caseless 'a' (61h) is kept as 41h under DFh. Digits keep FFh, or '1' (31h) would also
    // match 11h.
    if (mask == FIXED_MASK && caseless_ && isAsciiLetter(byte)) mask = CASELESS_MASK;
    values_.push_back(static_cast<uint8_t>(byte & mask));
    masks_.push_back(mask);
}

// The letters' masks follow the caseless flag; wildcards stay wildcards.
void SearchPattern::refold() {
    // Copied before the clearing: only the mask tells a wildcard from a fixed 00h.
    const std::vector<uint8_t> old_masks = masks_;
    values_.clear();
    masks_.clear();
    for (size_t i = 0; i < originals_.size(); ++i)
        push(originals_[i], old_masks[i] == ANY_MASK ? ANY_MASK : FIXED_MASK);
}
