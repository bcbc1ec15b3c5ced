/*
 * Decodes 24-bit BMP and TGA files into one layout, bottom row first without padding. Each reader
 * opens a ByteSource, checks the header fields and only then sizes out, so a refused file leaves
 * out unchanged. It then skips to the pixels, reads them in file order and passes each row to
 * storeRow, which settles the vertical direction. A file short of pixel data is still accepted,
 * with ByteSource filling the gap.
 */
#include "shell/picture_files.h"

#include <cstdio>

#include "shell/printable.h"

namespace zerk {

namespace {

// Sequential reading in which every byte past the end of the file repeats the last byte
// that was read, so a truncated picture still gives defined pixels.
struct ByteSource {
    // Null when the file could not be opened; the readers test this first, as the reading methods
    // do not.
    std::FILE* file = nullptr;
    uint8_t last = 0;
    bool ended = false;

    explicit ByteSource(const std::string& path) : file(std::fopen(path.c_str(), "rb")) {}
    ~ByteSource() {
        if (file) std::fclose(file);
    }
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;

    // Once a read falls short, ended stays set and later reads only repeat last. If 2 of 4 bytes
    // arrive, the second fills the other two.
    void read(uint8_t* out, size_t n) {
        size_t got = ended ? 0 : std::fread(out, 1, n, file);
        if (got > 0) last = out[got - 1];
        if (got < n) ended = true;
        for (size_t i = got; i < n; ++i) out[i] = last;
    }
    uint8_t byte() {
        uint8_t b;
        read(&b, 1);
        return b;
    }
    // Reads the whole header at once; false when the file holds fewer bytes.
    bool header(uint8_t* out, size_t n) {
        if (std::fread(out, 1, n, file) != n) return false;
        last = out[n - 1];
        return true;
    }
    // Returns to the position it found, since the caller still has pixels to read; -1 when the end
    // cannot be reached.
    long size() {
        long here = std::ftell(file);
        if (std::fseek(file, 0, SEEK_END) != 0) return -1;
        long end = std::ftell(file);
        std::fseek(file, here, SEEK_SET);
        return end;
    }
    // Moves forward to an absolute offset by reading, so that the last byte keeps its rule.
    void skipTo(long offset) {
        // An offset already passed is ignored, so reading goes on from the current position.
        // Otherwise the byte just before the offset is read, which leaves it in last should no
        // pixel data follow.
        long here = std::ftell(file);
        if (offset <= here || ended) return;
        if (std::fseek(file, offset - 1, SEEK_SET) != 0) {
            ended = true;
            return;
        }
        byte();
    }
};

uint32_t le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t le32(const uint8_t* p) { return le16(p) | le16(p + 2) << 16; }

bool refuse(const std::string& path, const char* why) {
    std::fprintf(stderr, "Zerk: %s: %s.\n", printable(path).c_str(), why);
    return false;
}

// The picture is still used, as the readers always did, but not without a word.
void sayCutShort(const std::string& path) {
    std::fprintf(stderr, "Zerk: %s: the file ends before its last pixel; the pixels it lacks repeat its last byte.\n",
                 printable(path).c_str());
}

// Both readers call this before sizing a pixel buffer; the largest accepted picture takes 4096 x
// 4096 x 3 = 50,331,648 bytes.
bool sizeAcceptable(const std::string& path, int64_t width, int64_t height) {
    if (width < 1 || height < 1) return refuse(path, "picture has no pixels");
    if (width > maxPictureSide || height > maxPictureSide) return refuse(path, "picture is larger than 4096 pixels on a side");
    return true;
}

// Rows arrive in file order; a picture stored top-down puts its first row at the top.
void storeRow(PictureFile& out, int32_t fileRow, bool topDown, const uint8_t* row) {
    // bgr starts with the bottom row, so in a top-down picture of height 4 file row 0 goes to row
    // 3.
    int32_t r = topDown ? out.height - 1 - fileRow : fileRow;
    uint8_t* target = out.bgr.data() + size_t(r) * size_t(out.width) * 3;
    for (size_t i = 0; i < size_t(out.width) * 3; ++i) target[i] = row[i];
}

}  // namespace

bool readBmpFile(const std::string& path, PictureFile& out) {
    ByteSource source(path);
    if (!source.file) return false;

    uint8_t h[54] = {};
    // 26 bytes are the 14-byte file header plus the smallest info header of 12. Reading more at
    // once could pass the start of the pixels, and skipTo does not go back.
    if (!source.header(h, 26)) return refuse(path, "file ends inside its header");
    if (h[0] != 'B' || h[1] != 'M') return refuse(path, "not a BMP file");
    uint32_t pixelOffset = le32(h + 10);
    uint32_t infoSize = le32(h + 14);
    int64_t width, height;
    uint32_t bitsPerPixel, compression = 0;
    if (infoSize == 12) {  // the oldest header: 16-bit sizes, never compressed
        width = le16(h + 18);
        height = int16_t(le16(h + 20));
        bitsPerPixel = le16(h + 24);
    } else {
        if (infoSize < 40 || !source.header(h + 26, 28)) return refuse(path, "file ends inside its header");
        width = int32_t(le32(h + 18));
        height = int32_t(le32(h + 22));
        bitsPerPixel = le16(h + 28);
        compression = le32(h + 30);
    }
    if (bitsPerPixel != 24) return refuse(path, "only 24-bit BMP pictures are read");
    if (compression != 0) return refuse(path, "compressed BMP pictures are not read");
    // A negative height marks rows stored top first; the 64-bit variable lets even the lowest
    // 32-bit value be negated.
    bool topDown = height < 0;
    if (topDown) height = -height;
    if (!sizeAcceptable(path, width, height)) return false;

    out.width = int32_t(width);
    out.height = int32_t(height);
    out.bgr.assign(size_t(width) * size_t(height) * 3, 0);
    // Rows are padded to a multiple of 4: width 5 gives 15 bytes, stored as 16.
    size_t rowBytes = (size_t(width) * 3 + 3) & ~size_t(3);
    // The last row's padding may be left out; its pixels may not.
    long long lastPixel = (long long)pixelOffset + (long long)rowBytes * (height - 1) + width * 3;
    // The file size is compared because ended would also be set by missing padding alone.
    if (source.size() < lastPixel) sayCutShort(path);
    source.skipTo(long(pixelOffset));
    std::vector<uint8_t> row(rowBytes);
    for (int32_t r = 0; r < out.height; ++r) {
        source.read(row.data(), rowBytes);
        storeRow(out, r, topDown, row.data());
    }
    return true;
}

bool readTgaFile(const std::string& path, PictureFile& out) {
    ByteSource source(path);
    if (!source.file) return false;

    uint8_t h[18];
    if (!source.header(h, 18)) return refuse(path, "file ends inside its header");
    uint32_t idLength = h[0];
    uint32_t colourMapType = h[1];
    uint32_t imageType = h[2];
    // A true-colour file may still carry a colour map to skip; entry bits round up to bytes, so
    // 256 entries of 15 bits take 512.
    uint32_t colourMapBytes = colourMapType == 1 ? le16(h + 5) * ((uint32_t(h[7]) + 7) / 8) : 0;
    int64_t width = le16(h + 12);
    int64_t height = le16(h + 14);
    uint32_t bitsPerPixel = h[16];
    bool topDown = (h[17] & 0x20) != 0;
    bool rightToLeft = (h[17] & 0x10) != 0;
    if (imageType != 2 && imageType != 10) return refuse(path, "only true-colour TGA pictures are read");
    if (bitsPerPixel != 24) return refuse(path, "only 24-bit TGA pictures are read");
    if (!sizeAcceptable(path, width, height)) return false;

    out.width = int32_t(width);
    out.height = int32_t(height);
    out.bgr.assign(size_t(width) * size_t(height) * 3, 0);
    source.skipTo(long(18 + idLength + colourMapBytes));

    // Run-length packets may run across rows, so decode the whole image in file order.
    size_t total = size_t(width) * size_t(height);
    std::vector<uint8_t> stream(total * 3);
    if (imageType == 2) {
        source.read(stream.data(), stream.size());
    } else {
        size_t done = 0;
        while (done < total) {
            uint8_t packet = source.byte();
            size_t n = size_t(packet & 0x7F) + 1;
            // Clips a packet that would run past the image. n is at least 1, so the loop ends even
            // on a file cut short.
            if (n > total - done) n = total - done;
            uint8_t* at = stream.data() + done * 3;
            // Packet 0x83 repeats one pixel 4 times; 0x03 is followed by 4 separate pixels.
            if (packet & 0x80) {
                source.read(at, 3);
                for (size_t i = 1; i < n; ++i)
                    for (int k = 0; k < 3; ++k) at[i * 3 + k] = at[k];
            } else {
                source.read(at, n * 3);
            }
            done += n;
        }
    }

    if (source.ended) sayCutShort(path);

    std::vector<uint8_t> row(size_t(width) * 3);
    for (int32_t r = 0; r < out.height; ++r) {
        const uint8_t* from = stream.data() + size_t(r) * row.size();
        for (int32_t c = 0; c < out.width; ++c) {
            // In a right-to-left row of width 5, the first stored pixel goes to column 4.
            int32_t target = rightToLeft ? out.width - 1 - c : c;
            for (int k = 0; k < 3; ++k) row[size_t(target) * 3 + k] = from[size_t(c) * 3 + k];
        }
        storeRow(out, r, topDown, row.data());
    }
    return true;
}

}  // namespace zerk
