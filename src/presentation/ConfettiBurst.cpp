/*
 * Builds a burst of small coloured images as children of its own object and animates them by hand.
 * Enabling spawns the pieces from one local generator, each tick advances them through the
 * references kept in _pieces, and disabling destroys those still alive. Another component ends
 * each piece's life, so a reference here can turn null between ticks.
 */
#include "presentation/ConfettiBurst.h"

#include <algorithm>
#include <cmath>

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
  // Both anchors share one point on the parent's top edge, so the spread follows any canvas width
  // and SizeDelta is the piece's actual size.
  rect->AnchorMin = rect->AnchorMax = glm::vec2(random.Range(0.0f, 1.0f), 1.0f);
  rect->AnchoredPosition = glm::vec2(0.0f, random.Range(20.0f, kStartHeight));
  const bool strip = random.Range(0, 2) == 1;
  const float side = random.Range(22.0f, 38.0f);
  // A side of 30 gives a 15 by 54 strip or a 30 by 30 square.
  rect->SizeDelta = strip ? glm::vec2(side * 0.5f, side * 1.8f) : glm::vec2(side);

  auto* image = object->AddComponent<Image>();
  image->RaycastTarget = false;
  if (!Colors.empty()) image->Color = Colors[static_cast<std::size_t>(random.Range(0, static_cast<std::int32_t>(Colors.size())))];
  object->AddComponent<DestroyAfterTime>()->Time = Lifetime;

  Piece piece;
  piece.rect = rect;
  piece.velocity = {0.0f, -FallSpeed * random.Range(0.67f, 1.33f)};
  piece.width = rect->SizeDelta.x;
  piece.swayPhase = random.Range(0.0f, 6.2832f);
  piece.swayRate = random.Range(2.0f, 4.0f);
  piece.flipPhase = random.Range(0.0f, 6.2832f);
  piece.flipRate = random.Range(5.0f, 11.0f);
  _pieces.push_back(piece);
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
  // Drift is a speed, so the sideways swing reaches about 120 / swayRate to either side: 60 units
  // at rate 2, 30 at rate 4.
  const float drift = kSwayAmplitude * std::sin(piece.swayPhase);
  rect->AnchoredPosition += glm::vec2(piece.velocity.x + drift, piece.velocity.y) * seconds;
  // A flat piece turning over: seen edge on it is a sliver, never nothing.
  rect->SizeDelta.x = std::max(2.0f, piece.width * std::fabs(std::cos(piece.flipPhase)));
}

void ConfettiBurst::OnDisabled() {
  // Pieces left from this burst go with it; the next one starts afresh.
  for (const Piece& piece : _pieces)
    if (RectTransform* rect = piece.rect.Get()) scene().Destroy(&rect->gameObject());
  _pieces.clear();
}

}  // namespace curbside
