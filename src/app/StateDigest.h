#pragma once
#include <cstdint>
#include <string>

namespace curbside {

class Engine;

// A short fingerprint of where a play stands: its frame (counted from the play's start), the
// level's counters, the waiting bus, the dock, every stack's colour and size and every active
// passenger's position to the bit. Two plays with the same digest at a frame have, as far as
// the game can tell, come to the same place. 16 hexadecimal digits.
std::string StateDigest(Engine& engine, std::int64_t playFrame);

}  // namespace curbside
