// A command-line number for the headless tools: digits only (a minus sign at most), no
// white space, no fraction or exponent, within [low, high]. strtoll alone would take
// "1e6" as 1 and "abc" as 0.
#pragma once
#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace tools {

inline bool wholeNumber(const char* text, int64_t low, int64_t high, int64_t& out) {
    const char* digits = text[0] == '-' ? text + 1 : text;
    if (*digits < '0' || *digits > '9') return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < low || v > high) return false;
    out = v;
    return true;
}

}  // namespace tools
