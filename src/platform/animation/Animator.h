#pragma once
#include <map>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "platform/animation/DrawnGlide.h"
#include "platform/scene/Component.h"

namespace curbside {

template <class Owner>
class FieldTable;

// Drives the procedural motion of its object from boolean parameters ("Walk", "Sit", "Down")
// and from the ground the object covers, which paces a walk and turns wheels. It animates while
// enabled (Component::Enabled) and its object is active. When it stops animating, every
// parameter returns to false unless KeepStateOnDisable is set.
class Animator : public Component {
 public:
  // A move longer than this in one frame is a placement (a pooled figure set down elsewhere),
  // not ground covered.
  static constexpr float kMaxStepPerFrame = 1.0f;  // world units
  static constexpr float kShakeSeconds = 0.45f;    // scaled time
  static constexpr float kSquashSeconds = 0.4f;    // scaled time
  static constexpr float kRockSeconds = 0.7f;      // scaled time

  bool KeepStateOnDisable = false;

  static void Describe(FieldTable<Animator>& t);

  void SetBool(const std::string& name, bool value);
  // False for a parameter never set.
  bool GetBool(const std::string& name) const;
  // World units the object has moved over the ground (x and z) while animating, summed every
  // late tick; it only grows.
  double Travelled() const { return _travelled; }
  // A short sideways shake of the drawn figure ("no"), from now; its object stays where it is.
  void Shake();
  // Seconds since the shake began while it lasts (below kShakeSeconds), else a negative number.
  float ShakeAge() const;
  // A squash and spring back of the drawn figure ("taken", "landed"), from `delay` seconds on
  // (scaled), `strength` times the full squash, over `seconds`; its object stays where it is.
  void Squash(float delay, float strength = 1.0f, float seconds = kSquashSeconds);
  float SquashStrength() const { return _squashStrength; }
  float SquashSeconds() const { return _squashSeconds; }
  // Seconds since the squash began while it lasts (below SquashSeconds), else a negative number.
  float SquashAge() const;
  // A rock on the springs of the drawn body, nose down first by about `degrees` and settling
  // over kRockSeconds, from `delay` seconds on (scaled); its object stays where it is.
  void Rock(float delay, float degrees);
  float RockDegrees() const { return _rockDegrees; }
  // Seconds since the rock began while it lasts (below kRockSeconds), else a negative number.
  float RockAge() const;
  // Draws the figure along `glide` instead of where its object is, until the glide ends (see
  // DrawnGlide). A glide under way goes on until the new one starts, which sets off from where
  // that one has got to (a refill moved on before it has landed); one not yet under way is
  // replaced, and the new one sets off where it would have (a stack moved on twice at once).
  void Glide(DrawnGlide glide);
  // The glide that places the figure now, if any: the newest, or before it starts the one it
  // took over from (which holds the figure where it ended).
  const DrawnGlide* CurrentGlide() const;
  // How far from its object the glide draws the figure now (zero without one), and its scale
  // (0 while the glide hides it, else 1).
  glm::vec3 GlideOffset() const;
  float GlideScale() const;
  // Where the figure is drawn, apart from where its object is: `offset` (world units) and
  // `scale` around its feet. The drawing eases there over about a sixth of a second, so a figure
  // handed a new placement glides rather than jumps. Presentation only.
  void SetDrawPlacement(glm::vec3 offset, float scale);
  glm::vec3 DrawOffset() const { return _drawOffset; }
  float DrawScale() const { return _drawScale; }

 protected:
  void OnDisabled() override;
  void OnLateTick() override;

 private:
  std::map<std::string, bool> _bools;
  glm::vec3 _lastPosition{0.0f};
  bool _hasLastPosition = false;
  double _travelled = 0.0;
  float _shakeStart = -1.0f;  // scaled time since level load; negative: none
  float _squashStart = -1.0f;  // the same
  float _squashStrength = 1.0f;
  float _squashSeconds = kSquashSeconds;
  float _rockStart = -1.0f;  // the same
  float _rockDegrees = 0.0f;
  std::optional<DrawnGlide> _glide;
  std::optional<DrawnGlide> _handOver;  // what places the figure before _glide starts
  glm::vec3 _drawOffset{0.0f}, _drawOffsetTarget{0.0f};
  float _drawScale = 1.0f, _drawScaleTarget = 1.0f;
};

}  // namespace curbside
