/*
 * Names the water layer and retires run-time components, disabling them before destroying and
 * ignoring null.
 */
#include "kit/common/KitConventions.h"

#include "engine/core/Scene.h"

namespace kit {

void NameKitLayers() {
  engine::LayerMask::SetLayerName(kWaterLayer, kWaterLayerName);
}

void RemoveComponent(engine::Component* c) {
  if (c == nullptr) return;
  c->SetEnabled(false);
  engine::Destroy(c);
}

}  // namespace kit
