// The byte order every packet is written in (lowest byte first), and a reader that checks
// as it goes: reading past the end sets tooShort and yields zeros, and a value out of range
// sets bad, so one check at the end catches either.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/protocol.h"

namespace zerk {

struct Writer {
    std::vector<uint8_t> bytes;
    void u8(uint8_t v) { bytes.push_back(v); }
    void u16(uint16_t v) { u8(uint8_t(v)), u8(uint8_t(v >> 8)); }
    void u32(uint32_t v) { u16(uint16_t(v)), u16(uint16_t(v >> 16)); }
    void u64(uint64_t v) { u32(uint32_t(v)), u32(uint32_t(v >> 32)); }
    void name(const char* n) {
        for (int32_t i = 0; i < netNameLength; ++i) u8(uint8_t(n[i]));
    }
};

struct Reader {
    const uint8_t* data;
    size_t size, at = 0;
    bool tooShort = false, bad = false;
    uint8_t u8() {
        if (at >= size) {
            tooShort = true;
            return 0;
        }
        return data[at++];
    }
    uint16_t u16() { uint16_t lo = u8(); return uint16_t(lo | uint16_t(u8()) << 8); }
    uint32_t u32() { uint32_t lo = u16(); return lo | uint32_t(u16()) << 16; }
    uint64_t u64() { uint64_t lo = u32(); return lo | uint64_t(u32()) << 32; }
    uint8_t within(uint8_t low, uint8_t high) {
        uint8_t v = u8();
        if (v < low || v > high) bad = true;
        return v;
    }
    bool exact() const { return !tooShort && at == size; }
    // A name is printable ASCII, padded with zeros and nothing after the first zero.
    void name(char* out) {
        bool ended = false;
        for (int32_t i = 0; i < netNameLength; ++i) {
            uint8_t c = u8();
            if (c == 0) ended = true;
            else if (ended || c < 32 || c > 126) bad = true;
            out[i] = char(c);
        }
        out[netNameLength] = 0;
    }
};

}  // namespace zerk
