#pragma once
#include "platform/scene/Component.h"

namespace curbside {

template <class T>
class FieldTable;

// Nudges its object vertically on screens taller than 2:1 (height over width), where the
// element would otherwise crowd the top of the board. Done once, when created.
class NarrowScreenUIPos : public Component {
 public:
  float YPosFix = -5.0f;  // world units along world y

  static void Describe(FieldTable<NarrowScreenUIPos>& t);

 protected:
  void OnCreated() override;
};

}  // namespace curbside
