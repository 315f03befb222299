#pragma once
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace curbside::testing {

// Just enough of a PNG reader to check what the game writes: chunks with their checksums, the
// header fields, and the inflated image data. Rows are handed back as stored (filter byte first).
struct PngFile {
  struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
    bool crcMatches = false;
  };

  bool signatureMatches = false;
  std::vector<Chunk> chunks;

  static std::uint32_t BigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
  }

  // Splits the bytes into chunks; stops at the first chunk that runs past the end.
  static PngFile Parse(const std::vector<std::uint8_t>& bytes) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PngFile png;
    png.signatureMatches = bytes.size() >= 8 && std::equal(signature, signature + 8, bytes.begin());
    std::size_t at = 8;
    while (at + 12 <= bytes.size()) {
      const std::uint32_t length = BigEndian(&bytes[at]);
      if (at + 12 + length > bytes.size()) break;
      Chunk chunk;
      chunk.type.assign(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
      chunk.data.assign(bytes.begin() + static_cast<long>(at + 8), bytes.begin() + static_cast<long>(at + 8 + length));
      const auto crc = crc32(0L, &bytes[at + 4], 4 + length);
      chunk.crcMatches = crc == BigEndian(&bytes[at + 8 + length]);
      png.chunks.push_back(std::move(chunk));
      at += 12 + length;
    }
    return png;
  }

  const Chunk* Find(const std::string& type) const {
    for (const Chunk& c : chunks)
      if (c.type == type) return &c;
    return nullptr;
  }
  std::uint32_t Width() const { return BigEndian(Find("IHDR")->data.data()); }
  std::uint32_t Height() const { return BigEndian(Find("IHDR")->data.data() + 4); }

  // Every IDAT chunk, joined and inflated; nullopt when zlib rejects the stream.
  std::optional<std::vector<std::uint8_t>> Inflated(std::size_t expectedSize) const {
    std::vector<std::uint8_t> packed;
    for (const Chunk& c : chunks)
      if (c.type == "IDAT") packed.insert(packed.end(), c.data.begin(), c.data.end());
    std::vector<std::uint8_t> raw(expectedSize + 1);
    uLongf size = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK) return std::nullopt;
    raw.resize(size);
    return raw;
  }
};

}  // namespace curbside::testing
