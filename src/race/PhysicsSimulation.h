// The level designers' jump-path tool: drives a test racer through the real racer physics,
// stepping the physics world by hand (automatic stepping off), and records where it goes at
// every step, from a trampoline, slide, swing, rope or pole, or from where it stands. Design
// time only: nothing in a race calls it or reads the paths.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "race/PlayerState.h"
#include "race/SimulationDirection.h"

class CollisionCheck;
class PolePlatform;
class Rope;
class SlidePlatform;
class Swing;
class Trampoline;

class PhysicsSimulation : public engine::Behaviour {
  ENGINE_COMPONENT(PhysicsSimulation)
 public:
  // A simulation that has not landed by then never will (a bottomless pit): 24 s at 0.02 s.
  static constexpr int kMaxSteps = 1200;
  // Jumps land no earlier than this, so the take-off step on the ground does not count (s).
  static constexpr float kMinJumpTime = 0.1f;

  // --- Settings ---
  CollisionCheck* testPlayer = nullptr;
  SimulationDirection startDirection = SimulationDirection::right;
  bool updatePlayerPosition = false;
  float doubleJumpRange = 0.5f;  // share of the last jump path's length

  // --- State ---
  bool doubleJumpEnable = false;
  engine::Vector3 savedPosition;
  PlayerState savedState = PlayerState::OnGround;
  std::vector<engine::Vector3> currentPath;
  // Of the last simulation: simulated seconds, and whether its stop rule held before the cap.
  float simulatedTime = 0;
  bool landed = false;
  // Every simulation's outcome, in order, for whoever reads them back (the design tools); it
  // grows until cleared.
  struct Outcome {
    float time = 0;
    bool landed = false;
    bool onWall = false;  // the stop rule held with the racer on a wall, not on the ground
  };
  std::vector<Outcome> outcomes;

  // The tool of the current scene, searched for on first use and kept.
  static PhysicsSimulation* Instance();

  // --- Simulations from where the test racer stands; the path stays in currentPath ---
  void JumpSimulation();
  // Continues the last jump's path from doubleJumpRange along it; with no such point it warns
  // "Double Jump Failed" and leaves the path empty.
  void DoubleJump();
  void JumpAndClimbSimulation();
  void ClimbWall();
  void SnapGround();
  void ResetPlayer();

  // --- Simulations off a level object, each returning a copy of the path ---
  std::vector<engine::Vector3> TrampolineSimulation(engine::Vector3 start, Trampoline& trampoline);
  std::vector<engine::Vector3> SliderSimulation(engine::Vector3 start, SlidePlatform& slide);
  std::vector<engine::Vector3> SwingSimulation(engine::Vector3 start, Swing& swing);
  std::vector<engine::Vector3> RopeSimulation(engine::Vector3 start, Rope& rope);
  std::vector<engine::Vector3> PoleSimulation(engine::Vector3 start, PolePlatform& pole);

  // --- Path helpers on currentPath ---
  // The point at `range` of the path's length from its start; (0, 0, 0) on a path of under two
  // points or past its end.
  engine::Vector3 GetPathPointAtRange(float range) const;
  // Cuts the path at the start of the segment that holds p; warns "Double Jump Failed" and
  // leaves the path alone when no segment does. True when it cut.
  bool TrimPathAtPoint(engine::Vector3 p);

  static engine::Vector3 SetTestDirection(engine::Vector3 v);
  static engine::Vector3 SetTestDirection(SimulationDirection d);

 private:
  // The common start: remember where the racer stood, turn, place and set its state, empty the
  // path, still the racer.
  void Prepare(engine::Vector3 direction, const engine::Vector3* place, const PlayerState* state,
               bool saveState);
  // The step loop up to kMaxSteps, then the log line; `afterStep` runs after each step that did
  // not stop.
  void Run(std::string_view label, const std::function<bool()>& stops,
           const std::function<void()>& afterStep = {});
  bool Ready() const;
};
