#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Random.h"
#include "platform/scene/Component.h"

namespace curbside {

template <class T>
class FieldTable;
class Image;
class RectTransform;

// The celebration over the completion screen: each time its object is switched on, Count paper
// pieces appear above the top of its canvas and flutter down across the screen. Pieces come in
// several cuts (squares, strips, long ribbons, discs, triangles); each spins in the plane and
// tumbles about its own two axes as it falls (its width and height narrow and widen, and the
// back of the paper, a shade darker, shows while it is turned away) and sways from side to
// side. Each piece removes itself after Lifetime seconds (a DestroyAfterTime on it), and pieces
// never take pointer hits. Pieces follow scaled time, so a paused game holds them. The burst
// draws from a generator of its own, seeded with Seed, so it looks the same every time and
// leaves the game's shared random draws alone.
class ConfettiBurst : public Component {
 public:
  std::int32_t Count = 60;   // pieces per burst [Limit: >= 0]
  float Lifetime = 4.0f;     // s each piece lives
  float FallSpeed = 650.0f;  // canvas units per second, the average; pieces vary by a third
  std::uint32_t Seed = 7;
  std::vector<glm::vec4> Colors{{1.0f, 0.83f, 0.2f, 1.0f}, {0.25f, 0.55f, 0.95f, 1.0f}, {1.0f, 0.42f, 0.7f, 1.0f},
                                {0.3f, 0.78f, 0.36f, 1.0f}, {1.0f, 0.58f, 0.16f, 1.0f}, {0.62f, 0.4f, 0.9f, 1.0f}};

  static void Describe(FieldTable<ConfettiBurst>& t);

 protected:
  void OnEnabled() override;
  void OnTick() override;
  void OnDisabled() override;

 private:
  struct Piece {
    Ref<RectTransform> rect;
    Ref<Image> image;
    glm::vec2 velocity{0.0f};  // canvas units per second
    glm::vec2 size{0.0f};      // canvas units, face on
    glm::vec4 front{1.0f};     // the paper's colour; its back is a shade darker
    float swayPhase = 0.0f, swayRate = 0.0f;  // radians, radians per second
    float flipPhase = 0.0f, flipRate = 0.0f;  // tumble about the piece's long axis
    float tiltPhase = 0.0f, tiltRate = 0.0f;  // tumble about its short axis
    float spin = 0.0f;                        // degrees per second in the plane
  };

  void Spawn(Random& random);
  void Move(Piece& piece, float seconds) const;

  std::vector<Piece> _pieces;
};

}  // namespace curbside
