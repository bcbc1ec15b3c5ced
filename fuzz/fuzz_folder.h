// A scratch game folder for the fuzz targets: the readers take paths relative to the
// working folder, so each target works in a folder of its own and writes its input there.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zerk {

// Creates a fresh folder under the system's temp folder, makes it the working folder and
// removes it again when the process ends normally.
void enterScratchFolder(const char* targetName);

// Writes the bytes, creating the folders on the way; a path written with backslashes is
// taken in this system's form, as the game takes it.
void writeScratchFile(const std::string& path, const uint8_t* data, size_t size);
void writeScratchFile(const std::string& path, const std::string& text);
void removeScratchFile(const std::string& path);

// A valid 24-bit BMP of the given size whose pixels follow a simple pattern.
std::string smallBmp(int32_t width, int32_t height);

// The parts of an input that holds several files: they are separated by a line holding
// only "%%" (the separator's newlines belong to it). A missing part is absent, not empty.
std::vector<std::string> splitParts(const uint8_t* data, size_t size);

}  // namespace zerk
