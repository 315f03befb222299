#include "platform/data/JsonFile.h"

#include <cstdint>

#include "platform/core/TextFile.h"

namespace curbside {

namespace {

using nlohmann::json;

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

// The byte of the first bracket that opens level kMaxJsonDepth + 1, outside strings.
std::size_t TooDeepAt(const std::string& text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return text.size();
}

// Where a parse stopped, and whether on a number too large for a double.
struct ParseFault {
  std::size_t byte = 0;
  bool outOfRange = false;

  static ParseFault Of(std::size_t position, const std::string& token, const nlohmann::json::exception& ex) {
    constexpr int kNumberOverflow = 406;
    ParseFault fault;
    fault.outOfRange = ex.id == kNumberOverflow;
    // A number is read whole before it is found too large: point at its start. Otherwise the
    // parser has counted the byte it stopped on as read.
    const std::size_t back = fault.outOfRange ? token.size() : 1;
    fault.byte = position >= back ? position - back : 0;
    return fault;
  }
};

// A first pass that builds nothing: it finds the first fault and where it is, since the parser
// that builds the value reports an out-of-range number without its place.
class JsonChecker final : public nlohmann::json_sax<json> {
 public:
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return Enter(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return Leave(); }
  bool start_array(std::size_t) override { return Enter(); }
  bool end_array() override { return Leave(); }
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::json::exception& ex) override {
    fault_ = ParseFault::Of(position, token, ex);
    return false;
  }

  bool TooDeep() const { return tooDeep_; }
  const ParseFault& Fault() const { return fault_; }

 private:

  bool Enter() {
    if (++depth_ <= kMaxJsonDepth) return true;
    tooDeep_ = true;
    return false;
  }
  bool Leave() {
    --depth_;
    return true;
  }

  int depth_ = 0;
  bool tooDeep_ = false;
  ParseFault fault_;
};

// Builds the top level of a text and its members; a member that nests is kept as an empty one of
// its kind, and nothing below it is built, however deep it goes.
class MemberCollector final : public nlohmann::json_sax<json> {
 public:
  bool null() override { return Put(nullptr); }
  bool boolean(bool v) override { return Put(v); }
  bool number_integer(number_integer_t v) override { return Put(v); }
  bool number_unsigned(number_unsigned_t v) override { return Put(v); }
  bool number_float(number_float_t v, const string_t&) override { return Put(v); }
  bool string(string_t& v) override { return Put(v); }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return Enter(json::object()); }
  bool key(string_t& k) override {
    if (depth_ == 1) key_ = k;
    return true;
  }
  bool end_object() override { return Leave(); }
  bool start_array(std::size_t) override { return Enter(json::array()); }
  bool end_array() override { return Leave(); }
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::json::exception& ex) override {
    fault_ = ParseFault::Of(position, token, ex);
    return false;
  }

  json& Result() { return result_; }
  const ParseFault& Fault() const { return fault_; }

 private:
  bool Put(json value) {
    if (depth_ == 0) {
      result_ = std::move(value);
    } else if (depth_ == 1 && result_.is_object()) {
      result_[key_] = std::move(value);
    }
    return true;
  }
  bool Enter(json empty) {
    Put(std::move(empty));
    ++depth_;
    return true;
  }
  bool Leave() {
    --depth_;
    return true;
  }

  json result_;
  std::string key_;
  std::size_t depth_ = 0;
  ParseFault fault_;
};

std::string FaultText(const std::string& text, const ParseFault& fault) {
  return std::string(fault.outOfRange ? "number out of range" : "not valid JSON") + " at " +
         LineAndColumn(text, fault.byte);
}

}  // namespace

CheckedJson ParseCheckedJson(const std::string& text) {
  CheckedJson result;
  JsonChecker checker;
  if (!json::sax_parse(text, &checker)) {
    if (checker.TooDeep()) {
      result.problem = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels at " +
                       LineAndColumn(text, TooDeepAt(text));
    } else {
      result.problem = FaultText(text, checker.Fault());
    }
    return result;
  }
  // The checker accepted it, so this parse cannot fail; it still must not throw if it did.
  json value = json::parse(text, nullptr, false);
  if (value.is_discarded()) {
    result.problem = "not valid JSON";
  } else {
    result.value = std::move(value);
  }
  return result;
}

CheckedJson ParseJsonMembers(const std::string& text) {
  CheckedJson result;
  MemberCollector collector;
  if (!json::sax_parse(text, &collector)) {
    result.problem = FaultText(text, collector.Fault());
  } else {
    result.value = std::move(collector.Result());
  }
  return result;
}

bool IsInt32(const nlohmann::json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX);
  return value.is_number_integer() && value.get<std::int64_t>() >= INT32_MIN && value.get<std::int64_t>() <= INT32_MAX;
}

std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& source, DataErrors& errors) {
  CheckedJson parsed = ParseCheckedJson(text);
  if (!parsed.value) errors.Add(source + ": " + parsed.problem);
  return std::move(parsed.value);
}

std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, DataErrors& errors) {
  TextFileRead read = ReadTextFile(file);
  if (!read.text) {
    errors.Add(file.string() + ": " + read.problem);
    return std::nullopt;
  }
  return ParseJsonText(*read.text, file.string(), errors);
}

}  // namespace curbside
