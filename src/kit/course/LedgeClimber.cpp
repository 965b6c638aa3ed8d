/*
 * Sets up a character for ledge scenarios, with its camera and controllers, and reads an object's
 * yaw as a signed angle.
 */
#include "kit/course/LedgeClimber.h"

#include "kit/course/Fixtures.h"
#include "kit/ledge/LedgeClimbController.h"
#include "kit/movement/PlayerController.h"

namespace content {

LedgeClimbController* SpawnLedgeClimber(KitRunContext& ctx, std::string_view spawn,
                                        engine::Vector3 cameraOffset) {
  engine::GameObject* camera = ctx.Scene().CreateGameObject("Camera");
  // The offset is added along the world axes, whatever the spawn's yaw.
  camera->GetTransform().SetPosition(ctx.SpawnPosition(spawn) + cameraOffset);
  ctx.player = KitFixtures::Character(ctx.Scene(), {.feet = ctx.SpawnPosition(spawn),
                                                    .yaw = ctx.SpawnYaw(spawn),
                                                    .radius = 0.3f,
                                                    .height = kLedgeClimberHeight});
  ctx.player->AddComponent<PlayerController>()->playerCamera = &camera->GetTransform();
  return ctx.player->AddComponent<LedgeClimbController>();
}

float SignedYaw(const engine::GameObject& go) {
  // Angles above 180 wrap to negative ones: 350 becomes -10, while 180 stays 180.
  const float y = go.GetTransform().EulerAngles().y;
  return y > 180 ? y - 360 : y;
}

}  // namespace content
