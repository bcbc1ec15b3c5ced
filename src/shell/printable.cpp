/*
 * Escapes text byte by byte; the limit of 300 counts input bytes, so the result can reach 1203
 * characters.
 */
#include "shell/printable.h"

namespace zerk {

std::string printable(const std::string& text) {
    static const char hex[] = "0123456789abcdef";
    const size_t shown = 300;
    std::string out;
    for (size_t i = 0; i < text.size() && i < shown; ++i) {
        // Unsigned, so that a byte such as 0xE9 indexes hex with 14 and 9.
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 32 || c >= 127) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    if (text.size() > shown) out += "...";
    return out;
}

}  // namespace zerk
