#include "platform/navigation/NavStatus.h"

#include <utility>

namespace curbside {

NavStatus NavStatus::Error(std::string message) {
  NavStatus status;
  // An error always reads as an error, even when the caller had nothing to say.
  status.message_ = message.empty() ? std::string("navigation error") : std::move(message);
  return status;
}

}  // namespace curbside
