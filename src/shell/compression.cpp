/*
 * Wraps zlib for whole buffers. Both conversions build their result in a local vector and swap it
 * into out only on success, so a failed call leaves out as it was. Sizes are checked against
 * zlib's integer types before they are cast.
 */
#include "shell/compression.h"

#include <zlib.h>

#include <climits>

namespace zerk {

bool compressBytes(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
    if (size > ULONG_MAX / 2) return false;
    uLongf bound = compressBound(uLong(size));
    std::vector<uint8_t> packed(bound);
    if (compress2(packed.data(), &bound, data, uLong(size), Z_BEST_COMPRESSION) != Z_OK) return false;
    packed.resize(bound);
    out.swap(packed);
    return true;
}

bool decompressBytes(const uint8_t* data, size_t size, size_t rawSize, std::vector<uint8_t>& out) {
    if (size > UINT_MAX || rawSize > UINT_MAX) return false;
    std::vector<uint8_t> raw(rawSize);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = uInt(size);
    // One spare byte tells a stream longer than promised from one that fits exactly.
    uint8_t spare = 0;
    // inflate refuses a null output pointer, which an empty vector may give, so the spare byte
    // stands in.
    z.next_out = raw.empty() ? &spare : raw.data();
    z.avail_out = raw.empty() ? 1 : uInt(rawSize);
    int result = inflate(&z, Z_FINISH);
    if (result == Z_BUF_ERROR && z.avail_out == 0 && !raw.empty()) {
        z.next_out = &spare;
        z.avail_out = 1;
        result = inflate(&z, Z_FINISH);
    }
    // With rawSize 10, a longer stream puts an eleventh byte in spare and total_out becomes 11;
    // input left over after the stream's end fails too.
    bool ok = result == Z_STREAM_END && z.total_out == rawSize && z.avail_in == 0;
    inflateEnd(&z);
    if (!ok) return false;
    out.swap(raw);
    return true;
}

uint32_t checksum32(const uint8_t* data, size_t size) {
    uLong crc = crc32(0L, Z_NULL, 0);
    while (size > 0) {
        // crc32 takes a uInt length, so a larger buffer goes in pieces, each continuing the last
        // value.
        uInt n = size > UINT_MAX ? UINT_MAX : uInt(size);
        crc = crc32(crc, data, n);
        data += n;
        size -= n;
    }
    return uint32_t(crc);
}

}  // namespace zerk
