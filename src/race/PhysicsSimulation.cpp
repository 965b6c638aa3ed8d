/*
 * Steps a test racer through the physics by hand and records the path it takes, either from where
 * it stands or off a level object. Each simulation switches automatic stepping off, places and
 * launches the racer, and gives Run the condition that ends the flight. DoubleJump skips Prepare,
 * because it extends the path of an earlier jump instead of starting a new one. The runs off level
 * objects leave the racer where they ended, and ResetPlayer takes it back to the position saved by
 * the last Prepare.
 */
#include "race/PhysicsSimulation.h"

#include <algorithm>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Static.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "race/CollisionCheck.h"
#include "race/PolePlatform.h"
#include "race/Rope.h"
#include "race/SlidePlatform.h"
#include "race/Swing.h"
#include "race/Trampoline.h"

using engine::Physics;
using engine::Vector3;

namespace {

// The local static is built on first use, so it does not depend on the order in which other files'
// statics are initialized.
engine::Singleton<PhysicsSimulation>& Found() {
  static engine::Singleton<PhysicsSimulation> instance;
  return instance;
}

// Automatic physics stepping is off while a simulation runs and back as it was afterwards,
// however the simulation ends.
class AutoSimulationOff {
 public:
  AutoSimulationOff() : was_(Physics::AutoSimulation()) { Physics::SetAutoSimulation(false); }
  // Restores the remembered setting rather than plain true, so a caller that already had stepping
  // off keeps it off.
  ~AutoSimulationOff() { Physics::SetAutoSimulation(was_); }
  AutoSimulationOff(const AutoSimulationOff&) = delete;
  AutoSimulationOff& operator=(const AutoSimulationOff&) = delete;

 private:
  bool was_;
};

constexpr const char* kDoubleJumpFailed = "Double Jump Failed";

// The point `range` of the path's length along it; false on a path of under two points or past
// its end.
bool PointAtRange(const std::vector<Vector3>& path, float range, Vector3& out) {
  // On the path (0,0), (3,0), (3,4) the length is 7, so a range of 0.5 gives d = 3.5. The first
  // segment uses up 3 and the remaining 0.5 leads to (3,0.5).
  if (path.size() < 2) return false;
  float length = 0;
  for (size_t i = 0; i + 1 < path.size(); ++i) length += Vector3::Distance(path[i], path[i + 1]);
  float d = length * range;
  if (d > length) return false;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    const float segment = Vector3::Distance(path[i], path[i + 1]);
    // What the subtractions leave of d = the whole length can come out a hair above the last
    // segment: the path's own end is still on it.
    if (i + 2 == path.size()) d = std::min(d, segment);
    if (d > segment) {
      d -= segment;
      continue;
    }
    out = path[i] + (path[i + 1] - path[i]).Normalized() * d;
    return true;
  }
  return false;
}

}  // namespace

PhysicsSimulation* PhysicsSimulation::Instance() {
  // The scene is searched again on each call while the slot is empty, so a tool created later is
  // still found. Without a scene or a tool the result is null.
  if (!Found())
    if (engine::Scene* s = engine::Scene::Current())
      Found() = s->FindObjectOfType<PhysicsSimulation>();
  return Found().Get();
}

Vector3 PhysicsSimulation::SetTestDirection(Vector3 v) {
  // Only the sign of x counts, and an x of 0 faces right.
  return v.x >= 0 ? Vector3{1, 0, 0} : Vector3{-1, 0, 0};
}
Vector3 PhysicsSimulation::SetTestDirection(SimulationDirection d) {
  return d == SimulationDirection::right ? Vector3{1, 0, 0} : Vector3{-1, 0, 0};
}

bool PhysicsSimulation::Ready() const {
  if (testPlayer) return true;
  engine::Log::Warning("jump-path tool '" + GetGameObject().Name() + "' has no test racer");
  return false;
}

// A null place or state leaves the racer's own as it is. The position is saved before the racer is
// moved. The state is saved only on request, so runs off level objects do not replace the one
// ResetPlayer restores.
void PhysicsSimulation::Prepare(Vector3 direction, const Vector3* place, const PlayerState* state,
                                bool saveState) {
  CollisionCheck& t = *testPlayer;
  savedPosition = t.GetPosition();
  if (saveState) savedState = t.GetPlayerState();
  t.SetDirection(direction);
  if (place) t.SetPlayerPosition(*place);
  if (state) t.SetPlayerState(*state);
  currentPath.clear();
  t.ResetRigid();
}

void PhysicsSimulation::Run(std::string_view label, const std::function<bool()>& stops,
                            const std::function<void()>& afterStep) {
  CollisionCheck& t = *testPlayer;
  const float step = engine::Time::FixedDeltaTime();
  simulatedTime = 0;
  landed = false;
  bool onWall = false;
  // The step limit ends a flight that never meets its stop condition; landed and onWall then stay
  // false.
  for (int i = 0; i < kMaxSteps; ++i) {
    // Recorded before the step, so the path begins at the launch point and holds one point per
    // step. The position reached by the last step is not added.
    currentPath.push_back(t.GetPosition());
    Physics::Simulate(step);
    t.UpdatePlayerState();
    t.UpdatePhysics(step);
    // Counted before stops() is asked, because several stop conditions compare this time with
    // kMinJumpTime.
    simulatedTime += step;
    if (stops()) {
      // Set for whatever ended the run, a wall included; onWall tells the two apart in the
      // outcome.
      landed = true;
      onWall = t.PlayerOnWall();
      break;
    }
    // Not reached on the step that ends the run, so no further wall jump is made after the
    // landing.
    if (afterStep) afterStep();
  }
  engine::Log::Info(std::string(label) + engine::ToText(simulatedTime));
  // Nothing here empties this list, so it gains one entry per run while currentPath shows just the
  // latest path.
  outcomes.push_back({simulatedTime, landed, onWall});
  t.ResetRigid();
}

// --- From where the test racer stands ---

void PhysicsSimulation::JumpSimulation() {
  if (!Ready()) return;
  AutoSimulationOff off;
  CollisionCheck& t = *testPlayer;
  Prepare(SetTestDirection(startDirection), nullptr, nullptr, true);
  t.SetDefultSpeed();
  t.ResetColliders();
  t.NormalJump();
  Run("Jump Simulation Time : ", [&] {
    // The minimum time keeps the ground under the launch from ending the jump in its first steps;
    // a wall ends it at any time.
    return (simulatedTime > kMinJumpTime && t.GetPlayerState() == PlayerState::OnGround) ||
           t.PlayerOnWall();
  });
  // Set once there is a jump path that DoubleJump can continue.
  doubleJumpEnable = true;
  if (!updatePlayerPosition) t.SetPlayerPosition(savedPosition);
}

void PhysicsSimulation::DoubleJump() {
  if (!Ready()) return;
  CollisionCheck& t = *testPlayer;
  // Without a jump path to continue there is no start point: simulating from the origin would
  // draw a path nobody can take.
  Vector3 start;
  // The second jump leaves from a point on the recorded path, chosen by doubleJumpRange as a
  // fraction of its length.
  if (!PointAtRange(currentPath, doubleJumpRange, start)) {
    engine::Log::Warning(kDoubleJumpFailed);
    currentPath.clear();
  }
  if (currentPath.empty() || !TrimPathAtPoint(start)) {
    currentPath.clear();
    simulatedTime = 0;
    landed = false;
    return;
  }
  AutoSimulationOff off;
  t.SetPlayerPosition(start);
  // Starting in the air is why the stop condition below needs no minimum time.
  t.SetPlayerState(PlayerState::OnAir);
  t.ResetRigid();
  t.SetDefultSpeed();
  t.ResetColliders();
  t.DoubleJump();
  // Run adds to the trimmed path, so currentPath ends up holding both jumps, while simulatedTime
  // restarts at 0 and covers the second one only.
  Run("Double Jump Simulation Time : ",
      [&] { return t.GetPlayerState() == PlayerState::OnGround || t.PlayerOnWall(); });
  doubleJumpEnable = false;
  // savedPosition still dates from the first jump, so the racer returns to where that one began,
  // not to the double-jump point.
  if (!updatePlayerPosition) t.SetPlayerPosition(savedPosition);
}

void PhysicsSimulation::JumpAndClimbSimulation() {
  if (!Ready()) return;
  AutoSimulationOff off;
  CollisionCheck& t = *testPlayer;
  Prepare(SetTestDirection(startDirection), nullptr, nullptr, true);
  doubleJumpEnable = false;
  t.SetDefultSpeed();
  t.ResetColliders();
  t.NormalJump();
  Run("Jump And Climb Simulation Time : ",
      [&] { return simulatedTime > kMinJumpTime && t.GetPlayerState() == PlayerState::OnGround; });
  if (!updatePlayerPosition) t.SetPlayerPosition(savedPosition);
}

// The racer keeps the position where the run ended; ResetPlayer brings it back.
void PhysicsSimulation::ClimbWall() {
  if (!Ready()) return;
  AutoSimulationOff off;
  CollisionCheck& t = *testPlayer;
  Prepare(SetTestDirection(startDirection), nullptr, nullptr, true);
  t.SetDefultSpeed();
  t.NormalJump();
  t.ResetColliders();
  Run(
      "Wall simulation time : ",
      [&] { return simulatedTime > kMinJumpTime && t.GetPlayerState() == PlayerState::OnGround; },
      [&] {
        // A wall jump: back the way it came.
        if (!t.PlayerOnWall()) return;
        t.ChanceDirection();
        t.NormalJump();
      });
}

void PhysicsSimulation::SnapGround() {
  if (!Ready()) return;
  const Vector3 p = testPlayer->GroundPosition();
  // A zero vector is taken as no ground found and leaves the racer where it is.
  if (p != Vector3::Zero()) testPlayer->SetPlayerPosition(p);
}

// The path and the double-jump flag are cleared even without a test racer.
void PhysicsSimulation::ResetPlayer() {
  currentPath.clear();
  doubleJumpEnable = false;
  if (!testPlayer) return;
  testPlayer->SetPlayerPosition(savedPosition);
  testPlayer->SetPlayerState(savedState);
}

// --- Off level objects ---

std::vector<Vector3> PhysicsSimulation::TrampolineSimulation(Vector3 start,
                                                             Trampoline& trampoline) {
  if (!Ready()) return {};
  AutoSimulationOff off;
  CollisionCheck& t = *testPlayer;
  // Start is the point on the surface, so the racer is raised by half its height: a start at
  // height 2 with a half height of 0.9 places it at 2.9.
  const Vector3 place = start + Vector3::Up() * t.GetHalfPlayerHeight();
  const PlayerState state = PlayerState::OnAir;
  Prepare(SetTestDirection(trampoline.GetMoveDirection()), &place, &state, false);
  t.SetDefultSpeed();
  if (trampoline.disabledXVelocity) {
    t.DisableMoveForce();
    t.ResetVelocity();
  }
  t.ResetColliders();
  t.TrampolineJump(trampoline.GetJumpDirection());
  // Only the ground ends this flight; touching a wall does not.
  Run("Trampoline Simulation Time : ", [&] { return t.GetPlayerState() == PlayerState::OnGround; });
  return currentPath;
}

std::vector<Vector3> PhysicsSimulation::SliderSimulation(Vector3 start, SlidePlatform& slide) {
  if (!Ready()) return {};
  AutoSimulationOff off;
  CollisionCheck& t = *testPlayer;
  const Vector3 place = start + Vector3::Up() * t.GetHalfPlayerHeight();
  const PlayerState state = PlayerState::OnGround;
  Prepare(SetTestDirection(slide.GetExitDirection()), &place, &state, false);
  t.SetDefultSpeed();
  t.UpdateSpeedMultiplier(slide.GetSlidePower(start));
  t.ResetColliders();
  Run("Slider Simulation Time : ", [&] {
    // The racer starts on the ground, so ground contact alone cannot mean the end. The slide's
    // speed factor must also be back at 1 and CheckMoveSpeed must agree, unless a wall stops the
    // racer first.
    return (t.GetPlayerState() == PlayerState::OnGround && t.PlayerSpeedMultiplier() == 1 &&
            t.CheckMoveSpeed()) ||
           t.PlayerOnWall();
  });
  return currentPath;
}

std::vector<Vector3> PhysicsSimulation::SwingSimulation(Vector3 start, Swing& swing) {
  if (!Ready()) return {};
  AutoSimulationOff off;
  CollisionCheck& t = *testPlayer;
  const PlayerState state = PlayerState::OnAir;
  // Start is used as given, with no half height added as for the trampoline and the slide.
  Prepare(SetTestDirection(swing.GetExitDirection()), &start, &state, false);
  t.ResetVelocity();
  t.ResetColliders();
  // As a rider letting go of the bar: free flight under the swing's exit gravity.
  t.DisableMoveForce(swing.GetExitGravity());
  t.SwingJump(swing.GetExitForce());
  Run("Swing Simulation Time : ",
      [&] { return t.GetPlayerState() == PlayerState::OnGround || t.PlayerOnWall(); });
  return currentPath;
}

std::vector<Vector3> PhysicsSimulation::RopeSimulation(Vector3 start, Rope& rope) {
  if (!Ready()) return {};
  AutoSimulationOff off;
  CollisionCheck& t = *testPlayer;
  const PlayerState state = PlayerState::OnAir;
  // The facing comes from the exit force, so a force straight up faces the racer right.
  Prepare(SetTestDirection(rope.GetExitForce()), &start, &state, false);
  if (rope.disabledXVelocity) t.DisableMoveForce();
  t.ResetColliders();
  t.AddForce(rope.GetExitForce(), engine::ForceMode::Impulse);
  Run("Rope Simulation Time : ",
      [&] { return t.GetPlayerState() == PlayerState::OnGround || t.PlayerOnWall(); });
  return currentPath;
}

std::vector<Vector3> PhysicsSimulation::PoleSimulation(Vector3 start, PolePlatform& pole) {
  if (!Ready()) return {};
  AutoSimulationOff off;
  CollisionCheck& t = *testPlayer;
  const PlayerState state = PlayerState::OnAir;
  // Runs the same course as the rope, with the pole's own exit force and velocity switch.
  Prepare(SetTestDirection(pole.GetExitForce()), &start, &state, false);
  if (pole.disabledXVelocity) t.DisableMoveForce();
  t.ResetColliders();
  t.AddForce(pole.GetExitForce(), engine::ForceMode::Impulse);
  Run("Pole Simulation Time : ",
      [&] { return t.GetPlayerState() == PlayerState::OnGround || t.PlayerOnWall(); });
  return currentPath;
}

// --- Path helpers ---

Vector3 PhysicsSimulation::GetPathPointAtRange(float range) const {
  Vector3 p;
  // Zero stands for failure here, so a path point at the origin looks the same to the caller.
  // DoubleJump calls PointAtRange directly and can tell them apart.
  return PointAtRange(currentPath, range, p) ? p : Vector3::Zero();
}

bool PhysicsSimulation::TrimPathAtPoint(Vector3 p) {
  float best = -1;
  int taken = -1;
  for (size_t i = 0; i + 1 < currentPath.size(); ++i) {
    const Vector3 along = (currentPath[i + 1] - currentPath[i]).Normalized();
    // The dot product is 1 when p lies on the segment ahead of which its end still is. On (0,0),
    // (1,0), (2,1) with p at (1.5,0.5), the first segment gives about -0.71 and the second 1, so
    // the second is taken.
    const float dot = Vector3::Dot(along, (currentPath[i + 1] - p).Normalized());
    // The strict comparison keeps the first of equal segments, which matters on a straight path
    // where later segments score 1 as well.
    if (dot > best) {
      best = dot;
      taken = static_cast<int>(i);
    }
  }
  if (taken < 0) {
    engine::Log::Warning(kDoubleJumpFailed);
    return false;
  }
  // Keeps the points up to the start of the taken segment. The point p is not added here; Run
  // records it as the first position of the continued flight.
  currentPath.resize(static_cast<size_t>(taken) + 1);
  return true;
}
