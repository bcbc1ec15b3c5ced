#include "shell/text.h"

#include "shell/keys.h"

namespace zerk {

TextRenderer textRenderer;
const std::string gameCharset = "";

void loadFont(const std::string&) {}
void drawGlyph(uint8_t) {}
void drawText(const std::string&) {}
std::string intToText(int32_t value) { return std::to_string(value); }
std::string formatSeconds(int32_t) { return ""; }
void drawKeyName(uint8_t) {}
const char* keyDisplayName(uint8_t) { return ""; }

}  // namespace zerk
