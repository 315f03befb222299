/*
 * Encodes an RGBA image as PNG bytes in memory and writes them to disk. Encode puts a filter byte
 * before each row, deflates the rows and wraps header, pixels and end marker in chunks through
 * AppendChunk. An empty vector is the failure signal all the way up: from Deflate to Encode, and
 * from there to WriteFile, which turns it into an error text.
 */
#include "platform/desktop/PngWriter.h"

#include <zlib.h>

#include <cstring>
#include <fstream>

namespace curbside {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// PNG stores integers high byte first: 640 becomes 0, 0, 2, 128.
void AppendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Each row behind its filter-type byte (0: none).
std::vector<std::uint8_t> RawRows(const PixelImage& image) {
  // A 2 x 2 image has a stride of 8, so its raw data is 2 * (8 + 1) = 18 bytes.
  const std::size_t stride = static_cast<std::size_t>(image.width) * 4u;
  std::vector<std::uint8_t> raw;
  raw.reserve((stride + 1) * static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);
    const auto* row = image.rgba.data() + stride * static_cast<std::size_t>(y);
    raw.insert(raw.end(), row, row + stride);
  }
  return raw;
}

std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& raw) {
  // zlib reads size as the room available and overwrites it with the bytes used. Starting from the
  // worst case leaves enough room, and the resize below trims the rest.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(size);
  if (compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return {};
  packed.resize(size);
  return packed;
}

}  // namespace

void PngWriter::AppendChunk(std::vector<std::uint8_t>& out, const char type[4],
                            const std::vector<std::uint8_t>& data) {
  AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
  // Kept as an index because the inserts below may reallocate the vector and would invalidate a
  // pointer.
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  // The checksum covers the type and the data, not the length.
  const auto crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(4 + data.size()));
  AppendBigEndian(out, static_cast<std::uint32_t>(crc));
}

std::vector<std::uint8_t> PngWriter::Encode(const PixelImage& image) {
  // RawRows reads width * height * 4 bytes unchecked, so the size has to be verified first.
  if (!image.IsValid()) return {};
  std::vector<std::uint8_t> deflated = Deflate(RawRows(image));
  if (deflated.empty()) return {};

  std::vector<std::uint8_t> header;
  AppendBigEndian(header, static_cast<std::uint32_t>(image.width));
  AppendBigEndian(header, static_cast<std::uint32_t>(image.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // bit depth, RGBA, deflate, adaptive filters, no interlace

  std::vector<std::uint8_t> out(std::begin(kSignature), std::end(kSignature));
  AppendChunk(out, "IHDR", header);
  AppendChunk(out, "IDAT", deflated);
  AppendChunk(out, "IEND", {});
  return out;
}

bool PngWriter::WriteFile(const std::filesystem::path& file, const PixelImage& image, std::string& error) {
  // Encoding comes before the file is opened, so an image that cannot be encoded leaves an
  // existing file untouched.
  std::vector<std::uint8_t> bytes = Encode(image);
  if (bytes.empty()) {
    error = file.string() + ": cannot encode a " + std::to_string(image.width) + " x " +
            std::to_string(image.height) + " image";
    return false;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, so the test below catches a late write failure as well as
  // a failed open.
  out.close();
  if (!out) {
    error = file.string() + ": cannot write the file";
    return false;
  }
  return true;
}

}  // namespace curbside
