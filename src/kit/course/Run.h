// Kit scenarios run headless, as the `kit` command runs them: one course area, a character set up
// by the scenario, scripted input, and a report of every change of the watched fields, every
// cross-fade and every log line, then whether the scenario's expectation was met.
//
// A scenario is a row of KitScenarios(); kit parts add theirs through one Add...KitScenarios
// function each (see KitScenarios.cpp).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/math/Vector.h"
#include "kit/course/Course.h"

namespace content {

inline constexpr float kKitStepTime = 0.02f;  // s per physics step of a kit run
// s per frame at one step a frame; a frame lasts as long as its steps.
inline constexpr float kKitFrameTime = kKitStepTime;

// What a scenario's set-up and check see: the scene, the area built in it and the character.
class KitRunContext {
 public:
  KitRunContext(engine::Scene& scene, const KitArea& area, engine::Vector3 origin)
      : scene_(scene), area_(area), origin_(origin) {}

  engine::Scene& Scene() const { return scene_; }
  const KitArea& Area() const { return area_; }
  engine::Vector3 Origin() const { return origin_; }
  // World position and yaw of a spawn of the area (the first for an empty name; the origin when
  // the area has no such spawn).
  engine::Vector3 SpawnPosition(std::string_view spawn = {}) const;
  float SpawnYaw(std::string_view spawn = {}) const;

  // The object whose position the report ends with; set by the scenario's set-up.
  engine::GameObject* player = nullptr;

  // A value read after every frame and printed when its text changes; label "Component.field".
  void Watch(std::string label, std::function<std::string()> read);
  void WatchBool(std::string label, std::function<bool()> read);
  // Printed with the given decimals, so that drift below them is no change.
  void WatchFloat(std::string label, std::function<float()> read, int decimals = 2);

  struct Watched {
    std::string label;
    std::function<std::string()> read;
    std::string last;
  };
  std::vector<Watched>& Watches() { return watches_; }

 private:
  engine::Scene& scene_;
  const KitArea& area_;
  engine::Vector3 origin_;
  std::vector<Watched> watches_;
};

struct KitScenario {
  std::string name;
  std::string description;
  std::string area;                           // a KitAreas() name
  std::string input;                          // the default input script (ParseKitInput)
  float seconds = 3;                          // default length of the run
  std::string expectation;                    // what met() checks, in words
  std::function<void(KitRunContext&)> setup;  // places the character, adds watches
  std::function<bool(KitRunContext&)> met;    // at the end of the run
};

// Every scenario, in listing order.
const std::vector<KitScenario>& KitScenarios();
const KitScenario* FindKitScenario(std::string_view name);
// The basic scenarios: "capsule-drop".
void AddBasicKitScenarios(std::vector<KitScenario>& scenarios);
// The wall climber's: "wall-climb", "wall-climb-corner", "wall-climb-walk-off".
void AddWallClimbKitScenarios(std::vector<KitScenario>& scenarios);
// The movement scenarios: "walk", "jumps", "crouch", "slope", "platform", "attacks".
void AddMovementKitScenarios(std::vector<KitScenario>& scenarios);
// The traversal scenarios: "wall-jump", "swim", "ladder", "ladder-walk-off".
void AddTraversalKitScenarios(std::vector<KitScenario>& scenarios);
// The ledge climber's: "ledge-grab", "ledge-shimmy", "ledge-moving", "ledge-let-go".
void AddLedgeKitScenarios(std::vector<KitScenario>& scenarios);
// The camera rig's, hearts', items' and enemies' (KitExtrasScenarios.cpp).
void AddExtrasKitScenarios(std::vector<KitScenario>& scenarios);
// Walking off L3's edge: "ledge-walk-off", "ledge-jump-off".
void AddLedgeWalkOffKitScenarios(std::vector<KitScenario>& scenarios);
// The switching debug rays on show: "ledge-switch-rays".
void AddLedgeRaysKitScenarios(std::vector<KitScenario>& scenarios);
// Switching between L5's two ledges: "ledge-switch".
void AddLedgeSwitchKitScenarios(std::vector<KitScenario>& scenarios);

// --- Input scripts: "T:Name=V,T:Name,T:Name+,T:Name-" ---
// T in seconds from the start. Name=V holds axis Name at V (smoothed and raw); Name alone presses
// a button or key for one frame; Name+ holds it, Name- lets it go. Buttons are names of the input
// table ("Jump"), keys KeyCode names ("LeftControl", "Joystick1Button8").
enum class KitInputKind { Axis, Press, Hold, Release };
struct KitInputEvent {
  float time = 0;
  std::string name;
  KitInputKind kind = KitInputKind::Press;
  float value = 0;  // Axis only
};
// False with a message naming the bad entry; an empty text is an empty script.
bool ParseKitInput(std::string_view text, std::vector<KitInputEvent>& out, std::string& error);
// The events as frames of frameTime: an event at T acts in frame round(T / frameTime).
engine::InputScript MakeKitInputScript(const std::vector<KitInputEvent>& events,
                                       float frameTime = kKitFrameTime);

// --- Running ---
// The longest run and the latest input time, a simulated day: frame counts stay in range.
inline constexpr float kMaxKitSeconds = 86400;

struct KitRunOptions {
  std::optional<std::string> input{};  // replaces the scenario's script
  std::optional<float> seconds{};      // replaces the scenario's length
  int stepsPerFrame = 1;               // 0.02 s physics steps in each frame: 1 or 2
  bool verbose = false;                // also the character's position after every frame
};

struct KitRunResult {
  bool ran = false;  // false: bad input script or area (error says which)
  std::string error;
  bool met = false;
  float seconds = 0;  // simulated
  engine::Vector3 position;
};

using KitRunLog = std::function<void(const std::string& line)>;
// Runs the scenario in a scene of its own and reports line by line.
KitRunResult RunKitScenario(const KitScenario& scenario, const KitRunOptions& options,
                            const KitRunLog& log);

}  // namespace content
