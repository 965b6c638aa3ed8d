// What every part of the character kit may rely on from the engine and from the scenes it runs in.
// Settled once here so that the kit's components agree with each other.
//
// Contacts. The engine delivers contact and trigger calls (OnControllerColliderHit,
// OnCollision*, OnTrigger*) to switched-off components too. Kit code that must ignore a contact
// while it is switched off checks Enabled() itself.
//
// Moving a body. A kit "move to position" on a rigid body is Rigidbody::MovePosition: it lands in
// the next simulation step, so a read of the transform in the same FixedUpdate still sees the old
// position. Writing the transform directly is a teleport (no sweep, no contacts on the way).
//
// Casts. Casts hit trigger colliders (the world default, Physics::QueriesHitTriggers()). A cast
// that starts inside a collider skips that collider, so probes may start inside the character's
// own capsule with every layer in the mask. Layers:
//   2 (kCharacterLayer): the kit character, and every trigger that must not stop probes (pickups,
//                        hurt zones, platform and ledge helpers); masks without it skip them.
//   4 (kWaterLayer, named "Water"): water volumes; the water probes find them by this layer.
//
// Shapes added at run time (the swimming's body and capsule) are taken away with RemoveComponent:
// switched off at once, so the physics steps left in the frame see one shape, and destroyed at the
// end of the frame.
//
// Animation. Cross-fades and plays are requests; the state changes at the scene's animator update
// (after Update), so a state query in the same physics step still sees the old state.
//
// Input. A "went down" read inside a physics step uses Input::GetButtonDownForStep or
// GetKeyDownForStep: the frame-based read is lost in a frame that runs no step and seen twice in a
// frame that runs two.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsTypes.h"

namespace kit {

inline constexpr int kCharacterLayer = 2;
inline constexpr int kWaterLayer = 4;
inline constexpr const char* kWaterLayerName = "Water";

// The kit's settings give masks as signed numbers (-1, -5, -21); this reads them as bit sets.
constexpr uint32_t MaskFromSigned(int32_t mask) {
  return static_cast<uint32_t>(mask);
}
constexpr uint32_t WithoutLayer(uint32_t mask, int layer) {
  return mask & ~engine::LayerMask::Of(layer);
}

// -1: every layer. Probes that start inside the character rely on the start-inside skip.
inline constexpr uint32_t kMaskAllLayers = MaskFromSigned(-1);
// -5: every layer but the character's (2), the default of most kit collision masks.
inline constexpr uint32_t kMaskAllButCharacter = MaskFromSigned(-5);
// -21: every layer but the character's and water (2 and 4), the movement probes' mask.
inline constexpr uint32_t kMaskAllButCharacterAndWater = MaskFromSigned(-21);

static_assert(kMaskAllButCharacter == WithoutLayer(kMaskAllLayers, kCharacterLayer));
static_assert(kMaskAllButCharacterAndWater == WithoutLayer(kMaskAllButCharacter, kWaterLayer));
// "Every layer but 2" is also the engine's default cast mask: layer 2 is its "Ignore Raycast".
static_assert(kMaskAllButCharacter == engine::LayerMask::kDefaultRaycastLayers);
static_assert(kCharacterLayer == engine::kIgnoreRaycastLayer);

// Names the layers the kit uses (layer 4 "Water"). Scenes built for the kit call it once.
void NameKitLayers();

// Takes a run-time component out of the world now (switched off) and destroys it at the end of
// the frame. A bare Destroy would leave a collider or body in the steps still to run this frame.
void RemoveComponent(engine::Component* c);

}  // namespace kit
