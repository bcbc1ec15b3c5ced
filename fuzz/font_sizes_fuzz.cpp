// "pictures\fonts\sizes.txt": the glyph widths, with every glyph picture in place.
#include <string>

#include "fuzz_folder.h"
#include "shell/text.h"

using namespace zerk;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enterScratchFolder("font-sizes");
    // The glyph pictures do not depend on the input, so they are written once here and each run
    // replaces only sizes.txt.
    const std::string glyph = smallBmp(16, 16);
    std::string names;
    for (char c = 'A'; c <= 'Z'; ++c) names += c;
    for (char c = '0'; c <= '9'; ++c) names += c;
    for (char c : names) writeScratchFile(std::string("pictures\\fonts\\") + c + ".bmp", glyph);
    for (char c = 'a'; c <= 'z'; ++c) writeScratchFile(std::string("pictures\\fonts\\l") + c + ".bmp", glyph);
    for (int32_t i = 1; i <= 30; ++i) writeScratchFile("pictures\\fonts\\s" + std::to_string(i) + ".bmp", glyph);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeScratchFile("pictures\\fonts\\sizes.txt", data, size);
    loadFont(gameCharset);
    setPen(0.0f, 0.0f);
    // Besides letters, digits and signs, the text ends in the bytes 0x7f and 0xff, so drawing also
    // meets characters outside printable ASCII after whatever widths were read.
    drawText("Zerk 0123 +-*/\\.,'[]!^`<>% :$ unknown \x7f\xff");
    return 0;
}
