#pragma once
#include <string>

namespace curbside {

// The page's own address, as the browser shows it.
class PageAddress {
 public:
  // The value of query parameter `name` (`?level=first/11` gives "first/11" for "level"),
  // decoded; empty when the address has none. At most 255 bytes of it.
  static std::string Parameter(const char* name);
};

}  // namespace curbside
