/*
 * Turns a text stream into checked values, one white-space separated word at a time. The integer
 * and number readers take their text from word, convert it and write the field only on success.
 * All share good, which is not set again once it turns false, so each later call fails at once and
 * leaves its field untouched.
 */
#include "weapons/value_reader.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace zerk {

ValueReader::ValueReader(const std::string& path) : in(path, std::ios::binary) { good = bool(in); }

static bool isSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool ValueReader::word(std::string& out) {
    out.clear();
    if (!good) return false;
    int c = in.get();
    while (c != EOF && isSpace(c)) c = in.get();
    bool tooLong = false;
    while (c != EOF && !isSpace(c)) {
        if (out.size() < maxWordLength)
            out.push_back(char(c));
        else
            tooLong = true;
        c = in.get();
    }
    // End of input and an over-long word both end the reading; 256 characters are consumed whole
    // but still refused.
    if (out.empty() || tooLong) good = false;
    return good;
}

bool ValueReader::integerInRange(int64_t low, int64_t high, int64_t& value) {
    std::string text;
    if (!word(text)) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // The whole word must convert: 12x is refused, not read as 12.
    if (end != text.c_str() + text.size()) {
        good = false;
        return false;
    }
    // For an int16_t field 40000 becomes 32767.
    value = v < low ? low : (v > high ? high : v);  // out of range strtoll saturates; so do we
    return true;
}

bool ValueReader::integer(int16_t& field) {
    int64_t v = 0;
    if (!integerInRange(-32768, 32767, v)) return false;
    field = int16_t(v);
    return true;
}

bool ValueReader::integer(int32_t& field) {
    int64_t v = 0;
    if (!integerInRange(INT32_MIN, INT32_MAX, v)) return false;
    field = int32_t(v);
    return true;
}

bool ValueReader::number(float& field) {
    std::string text;
    if (!word(text)) return false;
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v)) {
        good = false;
        return false;
    }
    field = v;
    return true;
}

}  // namespace zerk
