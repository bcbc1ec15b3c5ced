// Reading the white-space separated values of a definition file. The first value that is
// missing or not of its expected form ends the reading: that field and every later one
// keep their defaults (0). Integers beyond a field's width are clamped to it; numbers must
// be finite.
#pragma once
#include <cstdint>
#include <fstream>
#include <string>

namespace zerk {

struct ValueReader {
    std::ifstream in;
    bool good = false;

    explicit ValueReader(const std::string& path);
    bool word(std::string& out);  // at most maxWordLength characters
    bool integer(int16_t& field);
    bool integer(int32_t& field);
    bool number(float& field);

    static constexpr size_t maxWordLength = 255;

private:
    bool integerInRange(int64_t low, int64_t high, int64_t& value);
};

}  // namespace zerk
