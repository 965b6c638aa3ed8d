// An outline effect on an interface text or image: the element is drawn again behind itself in
// effectColor, shifted by effectDistance (layout units) each way.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

class Outline : public Behaviour {
  ENGINE_COMPONENT(Outline)
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vector2 effectDistance{1, -1};
};

}  // namespace engine
