#pragma once
#include <string>
#include <vector>

namespace curbside {

// Where in the data a value was read: file, object path, component and field.
struct DataLocation {
  std::string file;
  std::string object;
  std::string component;
  std::string field;

  std::string Describe() const;  // "scene.json: object 'A/B', component 'C', field 'F'"
};

// Collects the errors of one load; the loader keeps going to report them all at once.
class DataErrors {
 public:
  void Add(const DataLocation& where, const std::string& message);
  void Add(const std::string& message) { messages_.push_back(message); }
  bool Empty() const { return messages_.empty(); }
  const std::vector<std::string>& Messages() const { return messages_; }
  std::string Joined() const;
  void Append(const DataErrors& other);

 private:
  std::vector<std::string> messages_;
};

}  // namespace curbside
