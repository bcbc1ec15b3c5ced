/*
 * Gives the process a throw-away working folder and fills it with files. enterScratchFolder has to
 * run first, because writing and removing use paths relative to the working folder; it also leaves
 * the folder's name in scratchFolder for the exit handler. Names in the game's form pass through
 * systemForm before they reach a file call. Failing to make the folder or write a file aborts,
 * while a failed removal is ignored.
 */
#include "fuzz_folder.h"

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace zerk {

static std::string scratchFolder;

static int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

static void removeScratchFolder() {
    if (scratchFolder.empty()) return;
    if (chdir("/") != 0) return;
    // FTW_DEPTH hands over a folder's contents before the folder, since remove needs it empty;
    // FTW_PHYS keeps the walk from following symbolic links out of the tree.
    nftw(scratchFolder.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

void enterScratchFolder(const char* targetName) {
    const char* temp = std::getenv("TMPDIR");
    std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/zerk-" + targetName + "-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    // mkdtemp replaces the X's in place, so it needs a writable, zero-terminated copy.
    name.push_back('\0');
    if (!mkdtemp(name.data()) || chdir(name.data()) != 0) {
        std::perror("zerk fuzz: cannot make a scratch folder");
        std::abort();
    }
    scratchFolder = name.data();
    std::atexit(removeScratchFolder);
}

static std::string systemForm(const std::string& path) {
    std::string out = path;
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

void writeScratchFile(const std::string& gameForm, const uint8_t* data, size_t size) {
    std::string path = systemForm(gameForm);
    // mkdir's result is ignored because the folder may exist from an earlier run; a real failure
    // shows at fopen.
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0755);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        std::abort();
    }
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

void writeScratchFile(const std::string& path, const std::string& text) {
    writeScratchFile(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void removeScratchFile(const std::string& path) { std::remove(systemForm(path).c_str()); }

static void put16(std::string& s, uint32_t v) {
    s += char(v & 255);
    s += char(v >> 8 & 255);
}
static void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

std::string smallBmp(int32_t width, int32_t height) {
    // BMP rows are padded to a multiple of four bytes: width 18 has 54 pixel bytes and takes 56.
    uint32_t rowBytes = (uint32_t(width) * 3 + 3) & ~3u;
    std::string s = "BM";
    put32(s, 54 + rowBytes * uint32_t(height));
    put32(s, 0);
    put32(s, 54);
    put32(s, 40);
    put32(s, uint32_t(width));
    put32(s, uint32_t(height));
    put16(s, 1);
    put16(s, 24);
    put32(s, 0);
    put32(s, rowBytes * uint32_t(height));
    put32(s, 2835);
    put32(s, 2835);
    put32(s, 0);
    put32(s, 0);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            s += char((x * 7) & 255);
            s += char((y * 5) & 255);
            s += char((x + y) & 255);
        }
        for (uint32_t pad = uint32_t(width) * 3; pad < rowBytes; ++pad) s += '\0';
    }
    return s;
}

std::vector<std::string> splitParts(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string separator = "\n%%\n";
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos) break;
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    // The rest counts as a part even when empty, so empty input gives one empty part.
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace zerk
