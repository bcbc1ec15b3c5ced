// The one door to the compression library: whole buffers in, whole buffers out.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zerk {

// Deflates bytes; false (out untouched) only when the library fails.
bool compressBytes(const uint8_t* data, size_t size, std::vector<uint8_t>& out);
// Inflates exactly rawSize bytes; false when the data is damaged, ends early, or holds
// more or fewer than rawSize bytes. Never allocates more than rawSize.
bool decompressBytes(const uint8_t* data, size_t size, size_t rawSize, std::vector<uint8_t>& out);
// The CRC-32 that zip and PNG use.
uint32_t checksum32(const uint8_t* data, size_t size);

}  // namespace zerk
