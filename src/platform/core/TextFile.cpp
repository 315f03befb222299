/*
 * Reads a whole file into memory as bytes, after its type and size have been checked by path.
 * Refusals come back as a problem text beside an empty optional, so an empty file still counts as
 * read.
 */
#include "platform/core/TextFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace curbside {

namespace {

std::string OpenProblem(int error) { return std::string("cannot open file (") + std::strerror(error) + ")"; }

}  // namespace

TextFileRead ReadTextFile(const std::filesystem::path& file) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  if (status.type() == std::filesystem::file_type::not_found) return {std::nullopt, OpenProblem(ENOENT)};
  if (status.type() == std::filesystem::file_type::directory) return {std::nullopt, "a folder, not a file"};
  if (!ec) {  // else the open below says why
    if (status.type() != std::filesystem::file_type::regular)
      return {std::nullopt, "not a regular file (a device, a pipe or a socket)"};
    std::error_code sizeError;
    // On failure file_size returns the largest uintmax_t, which would look oversized, so a
    // sizeError passes here and the open decides. The shift turns 67108864 bytes into 64.
    if (std::filesystem::file_size(file, sizeError) > kMaxTextFileBytes && !sizeError)
      return {std::nullopt, "larger than " + std::to_string(kMaxTextFileBytes >> 20) +
                                " MiB, more than any file the game reads"};
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return {std::nullopt, OpenProblem(errno)};
  std::stringstream text;
  text << in.rdbuf();
  return {text.str(), {}};
}

}  // namespace curbside
