// The basic kit scenarios, which need no kit component: a bare character capsule driven by a
// small mover of its own.
#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "kit/course/Fixtures.h"
#include "kit/course/Run.h"

namespace content {

namespace {

// Falls under gravity and walks by the smoothed stick, in world axes, through the capsule.
class KitCapsuleDriver : public engine::Behaviour {
  ENGINE_COMPONENT(KitCapsuleDriver)

 public:
  static constexpr float kSpeed = 4.0f;     // m/s at full stick
  static constexpr float kGravity = 20.0f;  // m/s^2
  static constexpr float kGroundPress =
      1.0f;  // m/s down while grounded, to touch the floor each move

  float stick = 0;  // the Vertical axis of the last step
  float verticalSpeed = 0;

  void FixedUpdate() override {
    auto* capsule = GetComponent<engine::CharacterController>();
    if (capsule == nullptr) return;
    const float dt = engine::Time::DeltaTime();
    stick = engine::Input::GetAxis("Vertical");
    const float side = engine::Input::GetAxis("Horizontal");
    if (capsule->IsGrounded() && verticalSpeed < 0) verticalSpeed = -kGroundPress;
    verticalSpeed -= kGravity * dt;
    const engine::CollisionFlags flags =
        capsule->Move({side * kSpeed * dt, verticalSpeed * dt, stick * kSpeed * dt});
    if (engine::HasFlag(flags, engine::CollisionFlags::Below)) verticalSpeed = 0;
  }
};

constexpr float kLandedWithin = 0.1f;  // m between the feet and the floor top
constexpr float kWalkAtLeast = 3.0f;   // m along +z

}  // namespace

void AddBasicKitScenarios(std::vector<KitScenario>& scenarios) {
  scenarios.push_back(
      {.name = "capsule-drop",
       .description = "a bare character capsule falls onto the floor and is moved by the stick",
       .area = "flat",
       .input = "0.5:Vertical=1,1.5:Vertical=0",
       .seconds = 2.5f,
       .expectation = "lands on the floor and the stick carries it 3 m or more along +z",
       .setup =
           [](KitRunContext& ctx) {
             ctx.player = KitFixtures::Character(
                 ctx.Scene(), {.feet = ctx.SpawnPosition(), .yaw = ctx.SpawnYaw()});
             auto* capsule = ctx.player->GetComponent<engine::CharacterController>();
             auto* driver = ctx.player->AddComponent<KitCapsuleDriver>();
             ctx.WatchBool("CharacterController.isGrounded",
                           [capsule] { return capsule->IsGrounded(); });
             ctx.WatchFloat("KitCapsuleDriver.stick", [driver] { return driver->stick; });
           },
       .met =
           [](KitRunContext& ctx) {
             const engine::Vector3 start = ctx.SpawnPosition();
             const engine::Vector3 p = ctx.player->GetTransform().Position();
             auto* capsule = ctx.player->GetComponent<engine::CharacterController>();
             return capsule->IsGrounded() && std::fabs(p.y - ctx.Origin().y) < kLandedWithin &&
                    p.z - start.z >= kWalkAtLeast;
           }});
}

}  // namespace content
