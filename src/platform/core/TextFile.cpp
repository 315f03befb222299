/*
 * Reads a file into one string and, when it cannot, says in words why. The path's type and size
 * are looked at before opening, so folders, devices and oversized regular files are turned away
 * unread. An empty file is a success whose text is an empty string, so callers test whether text
 * is set, not whether it has characters.
 */
#include "platform/core/TextFile.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

namespace curbside {

namespace {

std::string OpenProblem(int error) { return std::string("cannot open file (") + std::strerror(error) + ")"; }

std::string TooLarge() {
  return "larger than " + std::to_string(kMaxTextFileBytes >> 20) + " MiB, more than any file the game reads";
}

bool IsDevice(std::filesystem::file_type type) {
  return type == std::filesystem::file_type::character || type == std::filesystem::file_type::block;
}

}  // namespace

TextFileRead ReadTextFile(const std::filesystem::path& file) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  if (status.type() == std::filesystem::file_type::not_found) return {std::nullopt, OpenProblem(ENOENT)};
  if (status.type() == std::filesystem::file_type::directory) return {std::nullopt, "a folder, not a file"};
  if (!ec) {  // else the open below says why
    if (IsDevice(status.type())) return {std::nullopt, "a device, not a file: reading it may never end"};
    // On failure file_size returns the largest uintmax_t, which would pass for too large, so
    // sizeError is tested as well and the open decides.
    std::error_code sizeError;
    if (status.type() == std::filesystem::file_type::regular &&
        std::filesystem::file_size(file, sizeError) > kMaxTextFileBytes && !sizeError)
      return {std::nullopt, TooLarge()};
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return {std::nullopt, OpenProblem(errno)};
  // A pipe has no size to look at first, and a file may grow while it is read: the limit is
  // kept while reading.
  std::string text;
  std::array<char, 1 << 16> chunk;
  // The last read comes up short and fails, yet its bytes count: 70000 bytes arrive as 65536, then
  // 4464 by gcount, then 0 ends the loop.
  while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
    text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxTextFileBytes) return {std::nullopt, TooLarge()};
  }
  // Reaching the end fails a read too; only badbit means an error.
  if (in.bad()) return {std::nullopt, std::string("cannot read file (") + std::strerror(errno) + ")"};
  return {std::move(text), {}};
}

}  // namespace curbside
