/*
 * Converts between loader messages and findings: patterns pull file, row and column out of a
 * message, and Line puts them back together in compiler style.
 */
#include "designer/CheckFinding.h"

#include <filesystem>
#include <regex>

namespace curbside {

std::string CheckFinding::Line() const {
  std::string line = file;
  if (row > 0) line += ":" + std::to_string(row);
  if (row > 0 && column > 0) line += ":" + std::to_string(column);
  return line + (warning ? ": warning: " : ": error: ") + text;
}

CheckFinding CheckFinding::FromLoaderMessage(const std::string& message, const std::string& fallbackFile) {
  static const std::regex cell(R"(^(.+?): row (\d+), column (\d+): (.*)$)");
  static const std::regex row(R"(^(.+?): row (\d+): (.*)$)");
  static const std::regex named(R"(^(.+?): (.*)$)");
  CheckFinding finding;
  std::smatch m;
  // Ten or more digits could overflow int and make stoi throw, so they count as 0, which means no
  // position.
  const auto number = [](const std::ssub_match& s) {
    const std::string digits = s.str();
    return digits.size() > 9 ? 0 : std::stoi(digits);
  };
  // The most specific pattern goes first, since the named one would also match "a.json: row 2,
  // column 3: bad" and leave the position inside the text.
  if (std::regex_match(message, m, cell)) {
    finding = {m[1], number(m[2]), number(m[3]), false, m[4]};
  } else if (std::regex_match(message, m, row)) {
    finding = {m[1], number(m[2]), 0, false, m[3]};
  } else if (std::regex_match(message, m, named)) {
    finding = {m[1], 0, 0, false, m[2]};
  } else {
    finding = {fallbackFile, 0, 0, false, message};
  }
  // A message that does not start with a file is about the fallback file.
  std::error_code ec;
  // Any text with a colon matches the named pattern, so the prefix counts as a file only if it
  // exists. The error_code overload keeps a failed lookup from throwing.
  if (finding.file != fallbackFile && !std::filesystem::exists(finding.file, ec))
    finding = {fallbackFile, 0, 0, false, message};
  return finding;
}

}  // namespace curbside
