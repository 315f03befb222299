#include "platform/data/JsonFile.h"

#include <fstream>
#include <sstream>

namespace curbside {

namespace {

std::string LineAndColumn(const std::string& text, std::size_t byte) {
  int line = 1, column = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& source, DataErrors& errors) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    errors.Add(source + ": not valid JSON at " + LineAndColumn(text, e.byte == 0 ? 0 : e.byte - 1));
  }
  return std::nullopt;
}

std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, DataErrors& errors) {
  std::ifstream in(file);
  if (!in) {
    errors.Add(file.string() + ": cannot open file");
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return ParseJsonText(text.str(), file.string(), errors);
}

}  // namespace curbside
