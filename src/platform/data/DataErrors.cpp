/*
 * Turns data locations into readable prefixes and stores each error as finished text, independent
 * of the location it came from.
 */
#include "platform/data/DataErrors.h"

namespace curbside {

std::string DataLocation::Describe() const {
  // Empty parts are skipped: with just the field "speed" set this gives "<data>, field 'speed'".
  std::string text = file.empty() ? std::string("<data>") : file;
  if (!object.empty()) text += ": object '" + object + "'";
  if (!component.empty()) text += ", component '" + component + "'";
  if (!field.empty()) text += ", field '" + field + "'";
  return text;
}

void DataErrors::Add(const DataLocation& where, const std::string& message) {
  messages_.push_back(where.Describe() + ": " + message);
}

std::string DataErrors::Joined() const {
  std::string text;
  for (const auto& m : messages_) {
    // Separators go between messages, so the text has no trailing newline.
    if (!text.empty()) text += '\n';
    text += m;
  }
  return text;
}

void DataErrors::Append(const DataErrors& other) {
  messages_.insert(messages_.end(), other.messages_.begin(), other.messages_.end());
}

}  // namespace curbside
