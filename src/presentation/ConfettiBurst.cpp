#include "presentation/ConfettiBurst.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <glm/vec3.hpp>

#include "device/DestroyAfterTime.h"
#include "platform/data/FieldCodec.h"
#include "platform/engine/Time.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace curbside {

namespace {

constexpr float kSwayAmplitude = 120.0f;  // canvas units per second of sideways drift
constexpr float kStartHeight = 900.0f;    // canvas units above the top over which pieces start
constexpr float kSliver = 2.0f;           // canvas units: the least a piece seen edge on shows
constexpr float kBackShade = 0.7f;        // the back of the paper's brightness to its front
constexpr float kTurn = 6.2831853f;       // radians

}  // namespace

void ConfettiBurst::Describe(FieldTable<ConfettiBurst>& t) {
  t.Field("Count", &ConfettiBurst::Count)
      .Field("Lifetime", &ConfettiBurst::Lifetime)
      .Field("FallSpeed", &ConfettiBurst::FallSpeed)
      .Field("Seed", &ConfettiBurst::Seed)
      .Field("Colors", &ConfettiBurst::Colors);
}

void ConfettiBurst::OnEnabled() {
  // Each piece uses up draws from this one sequence, so adding, removing or reordering a draw in
  // Spawn changes the look of the pieces after it.
  Random random(static_cast<std::int32_t>(Seed));
  for (std::int32_t i = 0; i < Count; ++i) Spawn(random);
}

void ConfettiBurst::Spawn(Random& random) {
  GameObject* object = scene().CreateGameObject("Confetti", &gameObject());
  auto* rect = object->AddComponent<RectTransform>();
  rect->AnchorMin = rect->AnchorMax = glm::vec2(random.Range(0.0f, 1.0f), 1.0f);
  rect->AnchoredPosition = glm::vec2(0.0f, random.Range(20.0f, kStartHeight));

  // The cut of the paper: its sprite and its proportions (width, height) to its side.
  struct Cut {
    const char* sprite;
    glm::vec2 shape;
  };
  static constexpr Cut kCuts[] = {{"", {1.0f, 1.0f}},         {"", {0.5f, 1.8f}},      {"", {0.35f, 2.1f}},
                                  {"Circle", {1.0f, 1.0f}},   {"Triangle", {1.1f, 1.0f}}};
  const Cut& cut = kCuts[static_cast<std::size_t>(random.Range(0, static_cast<std::int32_t>(std::size(kCuts))))];
  const float side = random.Range(22.0f, 38.0f);

  auto* image = object->AddComponent<Image>();
  image->RaycastTarget = false;
  image->Sprite = cut.sprite;
  image->Rotation = random.Range(0.0f, 360.0f);
  if (!Colors.empty()) image->Color = Colors[static_cast<std::size_t>(random.Range(0, static_cast<std::int32_t>(Colors.size())))];
  object->AddComponent<DestroyAfterTime>()->Time = Lifetime;

  Piece piece;
  piece.rect = rect;
  piece.image = image;
  piece.size = cut.shape * side;
  piece.front = image->Color;
  piece.velocity = {0.0f, -FallSpeed * random.Range(0.67f, 1.33f)};
  piece.swayPhase = random.Range(0.0f, kTurn);
  piece.swayRate = random.Range(2.0f, 4.0f);
  piece.flipPhase = random.Range(0.0f, kTurn);
  piece.flipRate = random.Range(5.0f, 11.0f);
  piece.tiltPhase = random.Range(0.0f, kTurn);
  piece.tiltRate = random.Range(1.5f, 4.5f);
  piece.spin = random.Range(90.0f, 420.0f) * (random.Range(0, 2) == 1 ? 1.0f : -1.0f);
  _pieces.push_back(piece);
  Move(_pieces.back(), 0.0f);
}

void ConfettiBurst::OnTick() {
  const float seconds = time().DeltaTime();
  for (Piece& piece : _pieces) Move(piece, seconds);
  std::erase_if(_pieces, [](const Piece& p) { return !p.rect; });
}

void ConfettiBurst::Move(Piece& piece, float seconds) const {
  RectTransform* rect = piece.rect.Get();
  if (!rect) return;
  piece.swayPhase += piece.swayRate * seconds;
  piece.flipPhase += piece.flipRate * seconds;
  piece.tiltPhase += piece.tiltRate * seconds;
  const float drift = kSwayAmplitude * std::sin(piece.swayPhase);
  rect->AnchoredPosition += glm::vec2(piece.velocity.x + drift, piece.velocity.y) * seconds;
  // A piece turning over about either axis: seen edge on it is a sliver, never nothing.
  const float across = std::cos(piece.flipPhase);
  const float along = std::cos(piece.tiltPhase);
  rect->SizeDelta = {std::max(kSliver, piece.size.x * std::fabs(across)), std::max(kSliver, piece.size.y * std::fabs(along))};
  if (Image* image = piece.image.Get()) {
    image->Rotation = std::fmod(image->Rotation + piece.spin * seconds, 360.0f);
    // Turned away, the paper shows its back, in shade.
    const bool back = across * along < 0.0f;
    image->Color = back ? glm::vec4(glm::vec3(piece.front) * kBackShade, piece.front.a) : piece.front;
  }
}

void ConfettiBurst::OnDisabled() {
  // Pieces left from this burst go with it; the next one starts afresh.
  for (const Piece& piece : _pieces)
    if (RectTransform* rect = piece.rect.Get()) scene().Destroy(&rect->gameObject());
  _pieces.clear();
}

}  // namespace curbside
