#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/desktop/PixelImage.h"

namespace curbside {

// Writes PNG files: 8-bit RGBA, no interlace, every row unfiltered (filter 0) and the rows
// deflated with zlib into a single IDAT chunk.
class PngWriter {
 public:
  // The whole file; empty when the image is not valid (PixelImage::IsValid).
  static std::vector<std::uint8_t> Encode(const PixelImage& image);
  // Writes the file, replacing one already there. False with a reason naming the file.
  static bool WriteFile(const std::filesystem::path& file, const PixelImage& image, std::string& error);

 private:
  static void AppendChunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data);
};

}  // namespace curbside
