/*
 * Hashes bytes into a fixed-width string, so equal content gives equal text.
 */
#include "app/ContentHash.h"

#include <fmt/format.h>

#include "platform/core/TextFile.h"

namespace curbside {

std::string ContentHash::Of(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    // Without the cast, a byte above 127 could sign-extend and change the upper bits too.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return fmt::format("{:016x}", hash);
}

std::string ContentHash::OfFile(const std::filesystem::path& file) {
  const TextFileRead read = ReadTextFile(file);
  return read.text ? Of(*read.text) : std::string();
}

}  // namespace curbside
