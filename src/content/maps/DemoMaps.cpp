#include "content/maps/DemoMaps.h"

#include "content/maps/DeviceLook.h"
#include "content/maps/LevelLook.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/spline/Spline.h"
#include "game/Coin.h"
#include "game/Level.h"
#include "game/NavMeshManager.h"
#include "race/AirBootsPlatform.h"
#include "race/BreakForce.h"
#include "race/CollisionManager.h"
#include "race/DirectionCheck.h"
#include "race/FlipPlatform.h"
#include "race/ForceArea.h"
#include "race/LadderExit.h"
#include "race/LadderPlatform.h"
#include "race/LevelFinish.h"
#include "race/PolePlatform.h"
#include "race/Ramp.h"
#include "race/Rope.h"
#include "race/RopeExit.h"
#include "race/RopeSpawn.h"
#include "race/SceneEffects.h"
#include "race/SlidePlatform.h"
#include "race/SpeedArea.h"
#include "race/Swing.h"
#include "race/SwingRotate.h"
#include "race/Teleport.h"
#include "race/Trampoline.h"
#include "race/TriggerInfo.h"
#include "race/Zipline.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector3;

// The numbers below are measured against the racer template of the race scene: a 2-unit capsule
// of radius 0.5 running at 8 units/s, jumping at 14 units/s under a gravity of 40 (apex 2.45
// units after 0.35 s, 5.6 units of ground covered).
constexpr float kDepth = 6;           // z extent of every solid and volume
constexpr float kFloorThickness = 4;  // floors are solid this far down
constexpr float kStandHeight = 1;     // capsule centre above a floor
constexpr float kZoneHeight = 2.5f;   // hint zones catch runners standing on their floor
constexpr float kVolumeHeight = 3;    // level-object volumes catch runners on their floor
constexpr float kCoinHeight = 1;      // coins sit at the runner's centre
constexpr float kCoinSpacing = 2;     // units between coins
constexpr float kBonusCoinSpacing = 1.5f;
constexpr float kNavMargin = 4;  // the surface reaches this far beyond the course
// The surface is one flat rectangle with nothing carved out of it, so paths over it are straight
// and a coarse voxel grid finds the same ones as a fine grid, in a small part of the memory.
constexpr float kNavCellSize = 0.5f;

// A hurdle: a block whose face a jump clears when it starts 1.1 to 4.5 units before it.
constexpr float kHurdleHeight = 1.5f;
constexpr float kHurdleZoneFar = 4.0f;  // zone begins this far before the face
// The zone reaches the face: a runner that lands in it late still clears the block, as a jump
// right at the face rises past its top.
// The low hurdle behind a delayed zone: a jump clears it from 0.7 to 4.9 units; a delay of up
// to 0.4 s covers 3.2 of them.
constexpr float kLowHurdleHeight = 1.0f;
constexpr float kDelayedZoneFar = 4.8f;

constexpr float kSpeedBoost = 1.25f;  // speed area, undone by its partner at the stretch's end
constexpr float kFlipFactor = 1.3f;
constexpr float kSlidePower = 1.4f;
constexpr float kRampDegrees = 12;
constexpr float kTrampolinePower = 18;  // 18 units/s up: apex 4 units
const Vector3 kTrampolineDirection{0.25f, 1, 0};
constexpr float kHillHeight = 3;
constexpr float kForceSpeed = 1.4f;  // boosted jumps carry 10 units instead of 5.6
constexpr float kForceJump = 1.3f;
constexpr float kPitDepth = 1.5f;
constexpr float kPitWidth = 7;    // a boosted jump clears it, a plain one lands in it
constexpr float kBrakePower = 6;  // units/s taken from a runner touching the brake area
constexpr float kMudBrakePower = 4;
constexpr float kLadderRise = 4;  // units the ladder climbs over its 12-unit run
constexpr float kLadderRun = 12;
constexpr float kLadderStartHeight = 2.9f;  // the line's height over the floor at its start

// Pits under the swing and the zipline: deep enough that nobody climbs out; a teleport at the
// bottom takes whoever falls in back to the run-up.
constexpr float kDevicePitDepth = kFloorThickness;  // the floors' faces are its walls
// The swing: a 3-unit pendulum swinging 40 degrees either way. Its lowest bar is 5.6 over the
// floor, so a jump from the edge (capsule top at most 4.45 up) reaches its tall trigger while the
// bar is within about 30 degrees of the bottom. The release zone lies above that reach.
constexpr float kSwingPivotHeight = 8.6f;
constexpr float kSwingArm = 3;
constexpr float kSwingExtreme = 40;
constexpr float kSwingSpeed = 70;  // degrees a second at a curve value of 1
const Vector3 kSwingBarSize{2.6f, 3.6f, kDepth};
constexpr float kSwingPivotAhead = 1.5f;  // pivot beyond the edge
constexpr float kSwingReachTop = 4.45f;   // highest capsule top of a runner jumping off the floor
constexpr float kSwingPitWidth = 7;
constexpr float kSwingLanding = 16;
const Vector3 kSwingExitForce{8, 9, 0};  // from about 3.5 over the floor: lands 9 units on
constexpr float kSwingExitGravity = 20;
// The pole: dropped from a platform a trampoline throws runners onto, as on the hill.
constexpr float kPolePlatformHeight = 3;
constexpr float kPoleHeight = 7;
constexpr float kPoleDownGravity = 30;
const Vector3 kPoleExitForce{4, 12, 0};
// The zipline: a trampoline throws runners up under a cable sloping down over a pit.
constexpr float kZiplineStartHeight = 8;
constexpr float kZiplineFinishHeight = 4.5f;
constexpr float kZiplinePitWidth = 16;
constexpr float kZiplineMultiplier = 1.2f;
// The rope: seven parts 1 apart hang from 9 over the floor beyond a pit's edge, the lowest
// within reach of a jump from the edge. Heavy parts, so an arrival's push (500 N for a step)
// swings them by a unit a second.
constexpr float kRopeAhead = 3;  // beyond the edge
constexpr float kRopeTop = 10;   // "rope_platform" over the floor; the top part hangs 1 below it
constexpr float kRopeHalfLength = 3;
constexpr float kRopePartScale = 0.5f;
constexpr float kRopePartMass = 10;
constexpr float kRopeDrag = 2;
constexpr float kRopePitWidth = 6;
constexpr float kRopeLanding = 16;
const Vector3 kRopeExitForce{7, 9, 0};
// Air boots over a pad in the floor: a lift above the pull of 35 takes runners up to the hover
// height, 3.2 over the floor; the exit vector throws them onto a platform 4 high.
constexpr float kBootsLift = 40;
constexpr float kBootsLiftGrowth = 10;
constexpr float kBootsMaxLift = 50;
constexpr float kBootsZoneHeight = 2;
const Vector3 kBootsExit{7, 16, 0};
constexpr float kBootsTopHeight = 4;
// A root-motion stretch: the move (5 units/s) carries the model over a pit; the start volume is
// shorter than 0.3 s of it, so the watch does not find the model still inside.
constexpr float kMotionStartWidth = 0.5f;
constexpr float kMotionRun = 6;            // from the start volume to the end volume
constexpr float kFinishBandMargin = 0.5f;  // the drawn finish line reaches past its volume

// A device drawn over its own box, in its kind's look.
GameObject* DrawnDevice(engine::Scene& s, DeviceKind kind, GameObject* go) {
  BuildDeviceLook(s, kind, go->GetTransform(), BoxSpan(*go));
  return go;
}

class MapBuilder {
 public:
  bool bakeNav = true;  // else the navigation surface is left unbaked
  MapBuilder(engine::Scene& scene, const std::string& name) : s_(scene) {
    root_ = s_.CreateGameObject(name);
    at_ = &root_->GetTransform();
    level_ = root_->AddComponent<Level>();
    level_->startDirection = {1, 0, 0};
    level_->normalGoldPath = s_.CreateGameObject("normalGold", at_);
    level_->bonusGoldPath = s_.CreateGameObject("bonusGold", at_);
    level_->props = s_.CreateGameObject("props", at_);
    zones_ = s_.CreateGameObject("aiZones", at_);
  }

  GameObject* Finish() {
    // The finish line teleports every runner back to the start for the next lap.
    Floor(3);
    GameObject* line = Volume("finishLine", x_, x_ + 0.5f, y_ - kPitDepth - 1, y_ + 8);
    auto* finish = line->AddComponent<LevelFinish>();
    finish->isTeleportFinish = true;
    finish->teleportPosition = &level_->startPosition->GetTransform();
    finish->teleportDirection = {1, 0, 0};
    finish->finishDirection = {1, 0, 0};
    // Drawn on the floor it is crossed over, not down the volume that catches fallers too, and
    // wider than the volume so that it reads as a line from the side.
    BuildDeviceLook(s_, DeviceKind::finishLine, line->GetTransform(),
                    {{x_ - kFinishBandMargin, y_, 0}, {x_ + 0.5f + kFinishBandMargin, y_, 0}});
    auto* finishPoint = s_.CreateGameObject("finishPoint", at_);
    finishPoint->GetTransform().SetPosition({x_, y_ + kStandHeight, NavMeshManager::kSurfaceDepth});
    level_->finishPosition = &finishPoint->GetTransform();
    Floor(5);
    Solid("endWall", x_, x_ + 1, y_, y_ + 10);
    Bonus();

    // The ranking measures paths on one surface spanning the whole course side-on.
    auto* surface = root_->AddComponent<engine::NavMeshSurface>();
    surface->frame = engine::NavFrame::XY();
    surface->settings.cellSize = kNavCellSize;
    surface->geometry.AddRectXY({minX_ - kNavMargin, minY_ - kNavMargin},
                                {x_ + kNavMargin, maxY_ + kNavMargin},
                                NavMeshManager::kSurfaceDepth);
    if (bakeNav) surface->Build();
    level_->navMesh = root_->AddComponent<NavMeshManager>();
    level_->navMesh->agent =
        s_.CreateGameObject("agent", at_)->AddComponent<engine::NavMeshAgent>();

    auto* bonus = s_.CreateGameObject("bonusPath", &level_->bonusGoldPath->GetTransform());
    bonus->AddComponent<engine::Spline>(bonusPoints_);
    auto* path = bonus->AddComponent<CoinPath>();
    path->coinDisance = kBonusCoinSpacing;
    path->coinType = CoinType::type2;
    return root_;
  }

  // --- Sections; each starts and ends on a floor at the cursor ---

  void Start() {
    minX_ = x_ - 5;
    Solid("backWall", x_ - 5, x_ - 4, y_, y_ + 10);
    Solid("startFloor", x_ - 5, x_, y_ - kFloorThickness, y_);
    level_->startPosition = s_.CreateGameObject("start", at_);
    level_->startPosition->GetTransform().SetPosition({x_ + 2, y_ + kStandHeight, 0});
    auto* decor = s_.CreateGameObject("flag", &level_->props->GetTransform());
    decor->GetTransform().SetPosition({x_ + 1, y_ + 3, 2});
    LivelyProps();
    Floor(6);
  }

  // Scenery behind the course (past the solids' depth) with effects of their own. No colliders:
  // they never touch a runner.
  void LivelyProps() {
    engine::Transform* props = &level_->props->GetTransform();
    const float z = kDepth;
    auto prop = [&](const std::string& name, Vector3 at, Vector3 size, engine::Color color) {
      GameObject* go = s_.CreateGameObject(name, props);
      go->GetTransform().SetPosition(at);
      Look(go, size, engine::MakeMaterial(name, color));
      return go;
    };
    GameObject* windmill =
        prop("windmill", {x_ - 3, y_ + 6, z}, {0.6f, 8, 0.6f}, {0.8f, 0.7f, 0.5f});
    GameObject* sails =
        prop("windmillSails", {x_ - 3, y_ + 9, z - 0.5f}, {6, 0.8f, 0.2f}, {0.9f, 0.9f, 0.85f});
    sails->GetTransform().SetParent(&windmill->GetTransform(), true);
    sails->AddComponent<ItemRotation>()->direction = {0, 0, 1.5f};

    GameObject* waterfall = s_.CreateGameObject("waterfall", props);
    waterfall->GetTransform().SetPosition({x_ + 4, y_ + 4, z + 1});
    // The scroll works on the renderer, which sits on the look.
    auto* scroll =
        Look(waterfall, {2, 8, 0.2f}, engine::MakeMaterial("waterfall", {0.4f, 0.6f, 0.9f}))
            ->AddComponent<ScrollTexture>();
    scroll->scrollSpeed = 0.4f;
    scroll->scrollHorizontally = false;

    GameObject* dust = s_.CreateGameObject("dustBurst", props);
    dust->GetTransform().SetPosition({x_ + 2, y_ + 0.5f, z - 1});
    auto* particles = dust->AddComponent<engine::ParticleSystem>();
    particles->main.loop = false;
    particles->main.duration = 0.5f;
    particles->main.startLifetime = 1.2f;
    particles->emission.rateOverTime = 0;
    particles->emission.bursts = {{0, 12}};
    dust->AddComponent<AutoDestroyParticleSystem>();

    static const engine::AnimatorControllerRef statuePose = [] {
      auto c = std::make_shared<engine::AnimatorController>("Statue");
      c->BaseLayer().AddState("Loop", 2.0f, true);
      return c;
    }();
    GameObject* statue = prop("statue", {x_ - 1, y_ + 1.5f, z}, {1, 3, 1}, {0.6f, 0.6f, 0.6f});
    statue->AddComponent<engine::Animator>(statuePose);
    statue->AddComponent<AnimTest>()->testTime = 0.25f;
  }

  void Run(float length) {
    Coins({{x_ + 1, y_ + kCoinHeight, 0}, {x_ + length - 1, y_ + kCoinHeight, 0}});
    Floor(length);
  }

  // A speed area at its start and one at its end that takes the boost back.
  void SpeedStretch() {
    const float x = x_;
    Device(DeviceKind::speedArea, Volume("speedArea", x + 1, x + 2, y_, y_ + kVolumeHeight))
        ->AddComponent<SpeedArea>()
        ->speedMultiplier = kSpeedBoost;
    Device(DeviceKind::speedArea, Volume("speedAreaEnd", x + 15, x + 16, y_, y_ + kVolumeHeight))
        ->AddComponent<SpeedArea>()
        ->speedMultiplier = 1 / kSpeedBoost;
    Coins({{x + 3, y_ + kCoinHeight, 0}, {x + 14, y_ + kCoinHeight, 0}});
    Floor(18);
  }

  enum class ZoneKind { Plain, Delayed, MinDelayed };

  // A block to jump onto and drop off again, with its hint zone.
  void Hurdle(ZoneKind kind, float topLength = 6) {
    const float x = x_;
    const float face = x + 9;
    const bool low = kind == ZoneKind::Delayed;
    const float height = low ? kLowHurdleHeight : kHurdleHeight;
    const float far = low ? kDelayedZoneFar : kHurdleZoneFar;
    TurnForward(x + 0.5f);
    TriggerInfo* zone = Zone("hurdleZone", face - far, face);
    zone->isDelayedJump = kind == ZoneKind::Delayed;
    zone->isMinDelayed = kind == ZoneKind::MinDelayed;
    Floor(9);
    Solid("hurdle", face, face + topLength, y_ - kFloorThickness, y_ + height);
    Coins({{face + 1, y_ + height + kCoinHeight, 0}, {face + topLength - 1, y_ + height + 1, 0}});
    x_ = face + topLength;
    Floor(7);
  }

  // Weaker runners jump here on the first lap, into a brake area overhead.
  void Trap() {
    const float x = x_;
    Zone("trapZone", x + 4, x + 5)->isTrap = true;
    Brake(DeviceKind::brake, "trapBrake", x + 5.5f, x + 9.5f, y_ + 2.6f, y_ + 6, kBrakePower);
    Floor(14);
  }

  // A jump nobody needs, over an arc of coins; stronger runners skip it more often.
  void OptionalHop() {
    const float x = x_;
    Zone("hopZone", x + 3, x + 4)->isOptional = true;
    Coins({{x + 4.5f, y_ + 1.5f, 0}, {x + 6.5f, y_ + 3.2f, 0}, {x + 8.5f, y_ + 1.5f, 0}});
    Floor(12);
  }

  // The better way jumps over a patch of mud that slows whoever runs through it.
  void BestWay() {
    const float x = x_;
    Zone("bestWayZone", x + 3.5f, x + 4.5f)->isBestWay = true;
    Brake(DeviceKind::mud, "mud", x + 5.5f, x + 7.5f, y_, y_ + 0.6f, kMudBrakePower);
    Floor(14);
  }

  void FlipRun() {
    const float x = x_;
    Floor(4);
    GameObject* flip =
        Device(DeviceKind::flipPlatform,
               Box("flipPlatform", x + 4, x + 12, y_ - kFloorThickness, y_, kGroundLayer, false));
    flip->AddComponent<FlipPlatform>()->speedMultiplier = kFlipFactor;
    x_ = x + 12;
    Floor(4);
  }

  // A trampoline throws runners onto a hill; a slide takes them down the far side.
  void Hill() {
    const float x = x_;
    TurnForward(x + 0.5f);
    Floor(10);
    GameObject* pad =
        Device(DeviceKind::trampoline, Volume("trampoline", x + 6, x + 7, y_, y_ + 1));
    auto* trampoline = pad->AddComponent<Trampoline>();
    trampoline->jumpPower = static_cast<int>(kTrampolinePower);
    trampoline->jumpDirection = kTrampolineDirection;
    const float top = y_ + kHillHeight;
    Solid("hill", x + 10, x + 18, y_ - kFloorThickness, top);
    Coins({{x + 11, top + kCoinHeight, 0}, {x + 17, top + kCoinHeight, 0}});
    // The slide's top face runs from the hill's edge down to the floor.
    const Vector3 high{x + 18, top, 0};
    const Vector3 low{x + 30, y_, 0};
    GameObject* slide = Slab("slide", high, low, 0.4f, DeviceKind::slide);
    auto* platform = slide->AddComponent<SlidePlatform>();
    platform->exitDirection = {1, 0, 0};
    platform->slideSpeedPower = kSlidePower;
    // The measured stretch is the slide's top face; the jump-path tool starts its slide on it.
    platform->distanceStartTransform = s_.CreateGameObject("slideStart", at_);
    platform->distanceStartTransform->GetTransform().SetPosition(high);
    platform->distanceFinishTransform = s_.CreateGameObject("slideFinish", at_);
    platform->distanceFinishTransform->GetTransform().SetPosition(low);
    Solid("slideFloor", x + 18, x + 34, y_ - kFloorThickness, y_);
    x_ = x + 34;
    TurnForward(x_ - 2);
    maxY_ = std::max(maxY_, top + 2);
  }

  // A ramp up onto a block, then down again.
  void RampUp() {
    const float x = x_;
    Floor(4);
    const float run = 10;
    const float rise = run * std::tan(kRampDegrees * 3.14159265f / 180);
    // Starts a unit early and below the floor so the runner meets the slope, not an edge.
    const Vector3 low{x + 3, y_ - rise / run, 0};
    const Vector3 high{x + 4 + run, y_ + rise, 0};
    Slab("ramp", low, high, 1.0f, DeviceKind::ramp)->AddComponent<Ramp>();
    Solid("rampTop", x + 4 + run, x + 20, y_ - kFloorThickness, y_ + rise);
    x_ = x + 20;
    Floor(8);
    TurnForward(x_ - 4);
  }

  // A ladder climbs to a platform whose far end teleports runners back down.
  void LadderUp() {
    const float x = x_;
    TurnForward(x + 0.5f);
    const Vector3 start{x + 4, y_ + kLadderStartHeight, 0};
    const Vector3 finish{x + 4 + kLadderRun, y_ + kLadderStartHeight + kLadderRise, 0};
    GameObject* grab = Volume("ladder", x + 3.5f, x + 6, y_, y_ + 2.2f);
    auto* ladder = grab->AddComponent<LadderPlatform>();
    ladder->startPosition = s_.CreateGameObject("ladderStart", at_);
    ladder->startPosition->GetTransform().SetPosition(start);
    ladder->finishPosition = s_.CreateGameObject("ladderFinish", at_);
    ladder->finishPosition->GetTransform().SetPosition(finish);
    ladder->ladderMultiplier = 1;
    BuildDeviceLook(s_, DeviceKind::ladder, grab->GetTransform(), {start, finish});
    Volume("ladderExit", finish.x + 0.4f, finish.x + 2, y_ + 5.3f, y_ + 8)
        ->AddComponent<LadderExit>();
    const float top = y_ + 4.6f;
    const float blockStart = finish.x + 0.6f;
    Solid("ladderTop", blockStart, x + 30, y_ - kFloorThickness, top);
    // A runner that missed the ladder is taken up rather than left at the wall.
    Teleporter("ladderMissed", blockStart - 1, blockStart, y_, y_ + 2,
               {blockStart + 2, top + 1, 0});
    TurnForwardAt(x + 19, top);
    Coins({{x + 20, top + kCoinHeight, 0}, {x + 26, top + kCoinHeight, 0}});
    Teleporter("dropDown", x + 28, x + 29, top, top + kVolumeHeight,
               {x + 38, y_ + kStandHeight, 0});
    Floor(36);
    maxY_ = std::max(maxY_, finish.y + 2);
  }

  // A swing over a pit: runners jump to its bar at the edge, spin round it and leap off towards a
  // wide landing as it swings forward.
  void SwingPit(bool startsOnTouch) {
    const float x = x_;
    TurnForward(x + 0.5f);
    Floor(9);
    const float edge = x_;
    Zone("swingJumpZone", edge - 1.5f, edge - 0.5f);
    GameObject* pivotObject = s_.CreateGameObject("swing", at_);
    const Vector3 pivotAt{edge + kSwingPivotAhead, y_ + kSwingPivotHeight, 0};
    pivotObject->GetTransform().SetPosition(pivotAt);
    auto* pivot = pivotObject->AddComponent<SwingRotate>();
    pivot->startEular = {0, 0, kSwingExtreme};
    pivot->finishEular = {0, 0, -kSwingExtreme};
    pivot->speed = kSwingSpeed;
    // Slower near the extremes, as a pendulum.
    pivot->speedCurve.AddKey(-1, 0.6f);
    pivot->speedCurve.AddKey(0, 1.2f);
    pivot->speedCurve.AddKey(1, 0.6f);
    pivot->startDirection = 1;
    pivot->jumpRange = 0.5f;
    pivot->SetEnabled(!startsOnTouch);
    GameObject* barObject = s_.CreateGameObject("swingBar", &pivotObject->GetTransform());
    barObject->SetLayer(kDeviceLayer);
    barObject->GetTransform().SetLocalPosition({0, -kSwingArm, 0});
    auto* box = barObject->AddComponent<engine::BoxCollider>();
    box->SetSize(kSwingBarSize);
    box->SetIsTrigger(true);
    auto* bar = barObject->AddComponent<Swing>();
    bar->exitDirection = {1, 0, 0};
    bar->exitForce = kSwingExitForce;
    bar->exitGravity = kSwingExitGravity;
    // On the bar, so that the look swings with it.
    BuildDeviceLook(s_, DeviceKind::swingBar, barObject->GetTransform(),
                    {barObject->GetTransform().Position(), pivotAt});
    // Round the back of the arc, where a rider's spin ends: the release side of a bar left
    // towards +x. Nobody jumping off the floor reaches it.
    TriggerInfo* release = Zone("swingReleaseZone", pivotAt.x - 2.6f, pivotAt.x - 0.8f,
                                y_ + kSwingReachTop + 0.2f, y_ + kSwingReachTop + 3.5f);
    release->isSwing = true;

    const float landing = edge + kSwingPitWidth;
    Pit("swingPit", edge, landing, {x + 2, y_ + kStandHeight, 0});
    x_ = landing;
    TurnForward(x_ + 0.5f);
    Coins({{x_ + 4, y_ + kCoinHeight, 0}, {x_ + kSwingLanding - 2, y_ + kCoinHeight, 0}});
    Floor(kSwingLanding);
    maxY_ = std::max(maxY_, pivotAt.y + 1);
  }

  // A trampoline throws runners onto a platform; they drop off its far edge onto a pole and slide
  // down it to the floor.
  void PoleDrop(PoleType type) {
    const float x = x_;
    TurnForward(x + 0.5f);
    Floor(10);
    GameObject* pad =
        Device(DeviceKind::trampoline, Volume("poleTrampoline", x + 6, x + 7, y_, y_ + 1));
    auto* trampoline = pad->AddComponent<Trampoline>();
    trampoline->jumpPower = static_cast<int>(kTrampolinePower);
    trampoline->jumpDirection = kTrampolineDirection;
    const float top = y_ + kPolePlatformHeight;
    Solid("polePlatform", x + 10, x + 18, y_ - kFloorThickness, top);
    // A runner the trampoline did not lift is taken up rather than left at the wall.
    Teleporter("poleMissed", x + 9, x + 10, y_, y_ + 2, {x + 12, top + kStandHeight, 0});
    Coins({{x + 11, top + kCoinHeight, 0}, {x + 17, top + kCoinHeight, 0}});
    // Beyond the edge, so a runner reaches it with no ground below; it stands on the floor.
    GameObject* poleObject =
        Device(DeviceKind::pole, Volume("pole", x + 18.6f, x + 19.4f, y_, y_ + kPoleHeight));
    auto* pole = poleObject->AddComponent<PolePlatform>();
    pole->poleType = type;
    pole->downGravity = kPoleDownGravity;
    pole->exitForce = kPoleExitForce;
    pole->exitDirection = {1, 0, 0};
    x_ = x + 18;
    Floor(12);
    maxY_ = std::max(maxY_, y_ + kPoleHeight + 1);
  }

  // A trampoline throws runners up under a zipline that carries them down over a pit.
  void ZiplinePit() {
    const float x = x_;
    TurnForward(x + 0.5f);
    Floor(8);
    GameObject* pad =
        Device(DeviceKind::trampoline, Volume("ziplineTrampoline", x + 5, x + 6, y_, y_ + 1));
    auto* trampoline = pad->AddComponent<Trampoline>();
    trampoline->jumpPower = static_cast<int>(kTrampolinePower);
    trampoline->jumpDirection = kTrampolineDirection;
    const float pitEnd = x_ + kZiplinePitWidth;
    const Vector3 start{x + 7, y_ + kZiplineStartHeight, 0};
    const Vector3 finish{pitEnd + 2, y_ + kZiplineFinishHeight, 0};
    // Below the first stretch of the cable, where the throw lifts runners.
    GameObject* grab = Volume("zipline", x + 7, x + 14, y_ + 2.5f, y_ + 6.5f);
    auto* zipline = grab->AddComponent<Zipline>();
    zipline->startPosition = s_.CreateGameObject("ziplineStart", at_);
    zipline->startPosition->GetTransform().SetPosition(start);
    zipline->finishPosition = s_.CreateGameObject("ziplineFinish", at_);
    zipline->finishPosition->GetTransform().SetPosition(finish);
    zipline->speedMultiplier = kZiplineMultiplier;
    BuildDeviceLook(s_, DeviceKind::zipline, grab->GetTransform(), {start, finish});
    Pit("ziplinePit", x_, pitEnd, {x + 2, y_ + kStandHeight, 0});
    x_ = pitEnd;
    TurnForward(x_ + 2.5f);
    Coins({{x_ + 4, y_ + kCoinHeight, 0}, {x_ + 10, y_ + kCoinHeight, 0}});
    Floor(12);
    maxY_ = std::max(maxY_, start.y + 1);
  }

  // A force pad boosts the jump over a pit; who falls in jumps out at its far wall.
  void ForceGap() {
    const float x = x_;
    TurnForward(x + 0.5f);
    Floor(6);
    GameObject* pad = Solid("forcePad", x + 6, x + 10, y_ - kFloorThickness, y_);
    GameObject* volume =
        Device(DeviceKind::forceArea, Volume("forceArea", x + 6, x + 10, y_, y_ + kVolumeHeight));
    for (ForceArea* area : {pad->AddComponent<ForceArea>(), volume->AddComponent<ForceArea>()}) {
      area->speedMultiplier = kForceSpeed;
      area->jumpMultiplier = kForceJump;
    }
    Zone("gapZone", x + 8.3f, x + 9.3f);
    const float pit = y_ - kPitDepth;
    Solid("pit", x + 10, x + 10 + kPitWidth, pit - kFloorThickness, pit);
    TurnForwardAt(x + 10.2f, pit, 1.7f);
    Zone("pitZone", x + 10 + kPitWidth - kHurdleZoneFar, x + 10 + kPitWidth, pit, pit + 1.3f);
    x_ = x + 10 + kPitWidth;
    Floor(6);
    minY_ = std::min(minY_, pit);
  }

  // A rope over a pit: runners jump to it from the edge, climb it and leap off mid-rope, or are
  // thrown off by the exit near its top.
  void RopePit() {
    const float x = x_;
    TurnForward(x + 0.5f);
    Floor(9);
    const float edge = x_;
    Zone("ropeJumpZone", edge - 1.5f, edge - 0.5f);
    const float ropeX = edge + kRopeAhead;
    GameObject* root = s_.CreateGameObject("rope", at_);
    root->GetTransform().SetPosition({ropeX, y_, 0});
    GameObject* platform = s_.CreateGameObject(RopeSpawn::kPlatformName, &root->GetTransform());
    platform->SetLayer(kDeviceLayer);
    platform->GetTransform().SetLocalPosition({0, kRopeTop, 0});
    auto* box = platform->AddComponent<engine::BoxCollider>();
    box->SetSize({0.6f, 1, 1});
    box->SetIsTrigger(true);
    auto* rope = platform->AddComponent<Rope>();
    rope->exitForce = kRopeExitForce;
    rope->exitDirection = {1, 0, 0};
    rope->ropeMultiplier = 1;
    GameObject* end = s_.CreateGameObject("ropeEnd", &root->GetTransform());
    end->GetTransform().SetLocalPosition({0, kRopeTop - 1 - 2 * kRopeHalfLength, 0});
    auto* spawn = root->AddComponent<RopeSpawn>();
    spawn->ropeFinishPosition = &end->GetTransform();
    spawn->ropePartTemplate = RopePartTemplate();
    // Mid-rope, where climbers time their leap; the exit throws off whoever climbs on.
    Zone("ropeLeapZone", ropeX - 2, ropeX + 2, y_ + 5.5f, y_ + 7)->isDelayedJump = true;
    Volume("ropeExit", ropeX - 2, ropeX + 2, y_ + 8.5f, y_ + 10)->AddComponent<RopeExit>();
    const float landing = edge + kRopePitWidth;
    Pit("ropePit", edge, landing, {x + 2, y_ + kStandHeight, 0});
    x_ = landing;
    TurnForward(x_ + 0.5f);
    Coins({{x_ + 4, y_ + kCoinHeight, 0}, {x_ + kRopeLanding - 2, y_ + kCoinHeight, 0}});
    Floor(kRopeLanding);
    maxY_ = std::max(maxY_, y_ + kRopeTop + 1);
  }

  // Air boots on a pad lift runners to a hover; they leap from it onto a higher platform.
  void AirBoots() {
    const float x = x_;
    TurnForward(x + 0.5f);
    Floor(6);
    Solid("bootsPad", x + 6, x + 10, y_ - kFloorThickness, y_);
    GameObject* zoneObject = s_.CreateGameObject("airBoots", at_);
    zoneObject->SetLayer(kDeviceLayer);
    zoneObject->GetTransform().SetPosition({x + 8, y_ + kBootsZoneHeight * 0.5f, 0});
    // The hover height follows the zone's scale: its top + 1.2.
    zoneObject->GetTransform().SetLocalScale({4, kBootsZoneHeight, kDepth});
    auto* box = zoneObject->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    Device(DeviceKind::airBoots, zoneObject);
    auto* boots = zoneObject->AddComponent<AirBootsPlatform>();
    boots->airForce = kBootsLift;
    boots->forceAcceleration = kBootsLiftGrowth;
    boots->maxAirForce = kBootsMaxLift;
    boots->exitDirection = kBootsExit;
    const float hover = y_ + kBootsZoneHeight + 1.2f;
    // Entered as a runner's capsule top passes 1 over the hover height: at the hover height.
    Zone("bootsLeapZone", x + 6, x + 10, hover + 1, hover + 2.5f);
    const float top = y_ + kBootsTopHeight;
    const float face = x + 12;
    Solid("bootsTop", face, x + 24, y_ - kFloorThickness, top);
    // A runner that fell short is taken up rather than left at the wall.
    Teleporter("bootsMissed", face - 1, face, y_, y_ + 2, {face + 2, top + kStandHeight, 0});
    Coins({{face + 2, top + kCoinHeight, 0}, {x + 22, top + kCoinHeight, 0}});
    x_ = x + 24;
    Floor(10);
    maxY_ = std::max(maxY_, hover + 6);
  }

  // A root-motion move carries runners over a pit: the body waits at the start volume while the
  // model crosses, then catches up where it lands, at the end volume.
  void MotionStretch() {
    const float x = x_;
    TurnForward(x + 0.5f);
    Floor(6);
    const float start = x_;
    Volume("motionStart", start, start + kMotionStartWidth, y_, y_ + kVolumeHeight)
        ->SetTag(CollisionManager::kRootMotionTag);
    const float endAt = start + kMotionStartWidth + kMotionRun;
    Floor(1.5f);
    Pit("motionPit", x_, endAt - 1.5f, {x + 2, y_ + kStandHeight, 0});
    x_ = endAt - 1.5f;
    Volume("motionEnd", endAt, endAt + 0.5f, y_, y_ + kVolumeHeight)
        ->SetTag(CollisionManager::kRootMotionTag);
    Floor(10);
  }

 private:
  // Builds a floor of `length` from the cursor and moves it on; the bonus coins follow floors.
  void Floor(float length) {
    Solid("floor", x_, x_ + length, y_ - kFloorThickness, y_);
    bonusPoints_.push_back({x_ + 0.5f, y_ + kCoinHeight, 0});
    x_ += length;
    maxY_ = std::max(maxY_, y_ + 4);
  }
  void Bonus() { bonusPoints_.push_back({x_ - 2, y_ + kCoinHeight, 0}); }
  // A deep pit from x0 to x1 below the floor, whose bottom teleports runners to `back`.
  void Pit(const std::string& name, float x0, float x1, Vector3 back) {
    const float bottom = y_ - kDevicePitDepth;
    Solid(name, x0, x1, bottom - kFloorThickness, bottom);
    Teleporter(name + "Return", x0, x1, bottom, bottom + 1.5f, back);
    minY_ = std::min(minY_, bottom);
  }

  GameObject* Box(const std::string& name, float x0, float x1, float y0, float y1, int layer,
                  bool trigger) {
    GameObject* go = s_.CreateGameObject(name, at_);
    go->SetLayer(layer);
    go->GetTransform().SetPosition({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, 0});
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize({x1 - x0, y1 - y0, kDepth});
    box->SetIsTrigger(trigger);
    return go;
  }
  GameObject* Solid(const std::string& name, float x0, float x1, float y0, float y1) {
    GameObject* go = Box(name, x0, x1, y0, y1, kGroundLayer, false);
    const bool wall = name.ends_with("Wall");
    Look(go, {x1 - x0, y1 - y0, kDepth}, wall ? LevelSideMaterial() : LevelGroundMaterial());
    return go;
  }
  // The drawn box, on a child so that its scale stays off the collider.
  GameObject* Look(GameObject* go, Vector3 size, engine::MaterialPtr material) {
    GameObject* look = s_.CreateGameObject("look", &go->GetTransform());
    look->GetTransform().SetLocalScale(size);
    look->AddComponent<engine::MeshFilter>(engine::PrimitiveMesh(engine::PrimitiveType::Cube));
    look->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    return look;
  }
  GameObject* Volume(const std::string& name, float x0, float x1, float y0, float y1) {
    return Box(name, x0, x1, y0, y1, kDeviceLayer, true);
  }
  GameObject* Device(DeviceKind kind, GameObject* go) { return DrawnDevice(s_, kind, go); }
  // The standard rope part with its look, which moves with the part.
  static engine::PrefabRef RopePartTemplate() {
    const engine::PrefabRef body =
        MakeRopePartTemplate(kDeviceLayer, kRopeDrag, kRopePartScale, kRopePartMass);
    return engine::MakePrefab("ropePart", [body](engine::Scene& s) {
      return DrawnDevice(s, DeviceKind::ropePart, s.Instantiate(*body));
    });
  }
  // A solid tilted box whose top face runs from a to b, drawn in its kind's look.
  GameObject* Slab(const std::string& name, Vector3 a, Vector3 b, float thickness,
                   DeviceKind kind) {
    const Vector3 along = b - a;
    const float length = along.Magnitude();
    const float degrees = std::atan2(along.y, along.x) * 180 / 3.14159265f;
    const Vector3 up{-along.y / length, along.x / length, 0};
    GameObject* go = s_.CreateGameObject(name, at_);
    go->SetLayer(kGroundLayer);
    go->GetTransform().SetPosition((a + b) * 0.5f - up * (thickness * 0.5f));
    go->GetTransform().SetRotation(engine::Quaternion::Euler(0, 0, degrees));
    go->AddComponent<engine::BoxCollider>()->SetSize({length, thickness, kDepth});
    const Vector3 below = up * (thickness * 0.5f);
    BuildDeviceLook(s_, kind, go->GetTransform(), {a - below, b - below, thickness});
    return go;
  }
  TriggerInfo* Zone(const std::string& name, float x0, float x1) {
    return Zone(name, x0, x1, y_, y_ + kZoneHeight);
  }
  TriggerInfo* Zone(const std::string& name, float x0, float x1, float y0, float y1) {
    GameObject* go = Box(name, x0, x1, y0, y1, TriggerInfo::kLayer, true);
    go->GetTransform().SetParent(&zones_->GetTransform());
    return go->AddComponent<TriggerInfo>();
  }
  // Turns a runner that came back the wrong way towards the finish again.
  void TurnForward(float x) { TurnForwardAt(x, y_); }
  void TurnForwardAt(float x, float floor, float height = kVolumeHeight) {
    Volume("forward", x, x + 1, floor, floor + height)->AddComponent<DirectionCheck>();
  }
  void Brake(DeviceKind kind, const std::string& name, float x0, float x1, float y0, float y1,
             float power) {
    auto* brake = Device(kind, Volume(name, x0, x1, y0, y1))->AddComponent<BreakForce>();
    brake->breakDirection = {-1, 0, 0};
    brake->breakPower = power;
  }
  void Teleporter(const std::string& name, float x0, float x1, float y0, float y1, Vector3 to) {
    auto* teleport = Volume(name, x0, x1, y0, y1)->AddComponent<Teleport>();
    teleport->teleportPosition = s_.CreateGameObject(name + "Target", at_);
    teleport->teleportPosition->GetTransform().SetPosition(to);
    teleport->exitDirection = {1, 0, 0};
  }
  void Coins(std::vector<Vector3> points) {
    auto* go = s_.CreateGameObject("coins", &level_->normalGoldPath->GetTransform());
    go->AddComponent<engine::Spline>(std::move(points));
    go->AddComponent<CoinPath>()->coinDisance = kCoinSpacing;
  }

  engine::Scene& s_;
  GameObject* root_ = nullptr;
  engine::Transform* at_ = nullptr;
  Level* level_ = nullptr;
  GameObject* zones_ = nullptr;
  float x_ = 0;  // the cursor: where the next section starts ...
  float y_ = 0;  // ... and the height of its floor
  float minX_ = 0, minY_ = 0, maxY_ = 0;
  std::vector<Vector3> bonusPoints_;
};

struct MapPlan {
  DemoMapInfo info;
  std::vector<std::function<void(MapBuilder&)>> sections;
};

const std::vector<MapPlan>& Plans() {
  using Z = MapBuilder::ZoneKind;
  static const std::vector<MapPlan> plans = {
      {{1, "Meadow"},
       {[](MapBuilder& b) { b.SpeedStretch(); }, [](MapBuilder& b) { b.Hurdle(Z::Plain); },
        [](MapBuilder& b) { b.FlipRun(); }, [](MapBuilder& b) { b.SwingPit(false); },
        [](MapBuilder& b) { b.Hill(); }, [](MapBuilder& b) { b.RopePit(); },
        [](MapBuilder& b) { b.Trap(); }, [](MapBuilder& b) { b.RampUp(); },
        [](MapBuilder& b) { b.AirBoots(); }, [](MapBuilder& b) { b.LadderUp(); },
        [](MapBuilder& b) { b.PoleDrop(PoleType::Fire); }, [](MapBuilder& b) { b.BestWay(); },
        [](MapBuilder& b) { b.MotionStretch(); }, [](MapBuilder& b) { b.ZiplinePit(); },
        [](MapBuilder& b) { b.ForceGap(); }}},
      {{2, "Canyon"},
       {[](MapBuilder& b) { b.Hurdle(Z::Delayed); }, [](MapBuilder& b) { b.LadderUp(); },
        [](MapBuilder& b) { b.OptionalHop(); }, [](MapBuilder& b) { b.SwingPit(true); },
        [](MapBuilder& b) { b.ForceGap(); }, [](MapBuilder& b) { b.SpeedStretch(); },
        [](MapBuilder& b) { b.RopePit(); }, [](MapBuilder& b) { b.Hill(); },
        [](MapBuilder& b) { b.MotionStretch(); },
        [](MapBuilder& b) { b.PoleDrop(PoleType::Dance); }, [](MapBuilder& b) { b.BestWay(); },
        [](MapBuilder& b) { b.FlipRun(); }, [](MapBuilder& b) { b.AirBoots(); },
        [](MapBuilder& b) { b.ZiplinePit(); }, [](MapBuilder& b) { b.RampUp(); },
        [](MapBuilder& b) { b.Trap(); }}},
      {{3, "Summit"},
       {[](MapBuilder& b) { b.SpeedStretch(); }, [](MapBuilder& b) { b.Hurdle(Z::MinDelayed); },
        [](MapBuilder& b) { b.Hill(); }, [](MapBuilder& b) { b.ZiplinePit(); },
        [](MapBuilder& b) { b.OptionalHop(); }, [](MapBuilder& b) { b.RopePit(); },
        [](MapBuilder& b) { b.ForceGap(); }, [](MapBuilder& b) { b.LadderUp(); },
        [](MapBuilder& b) { b.Trap(); }, [](MapBuilder& b) { b.AirBoots(); },
        [](MapBuilder& b) { b.SwingPit(false); }, [](MapBuilder& b) { b.Hurdle(Z::Delayed); },
        [](MapBuilder& b) { b.FlipRun(); }, [](MapBuilder& b) { b.MotionStretch(); },
        [](MapBuilder& b) { b.PoleDrop(PoleType::Fire); }, [](MapBuilder& b) { b.BestWay(); },
        [](MapBuilder& b) { b.RampUp(); }, [](MapBuilder& b) { b.Hill(); },
        [](MapBuilder& b) { b.Hurdle(Z::Plain); }}},
  };
  return plans;
}

const MapPlan* FindPlan(int mapId) {
  for (const MapPlan& plan : Plans())
    if (plan.info.id == mapId) return &plan;
  return nullptr;
}

}  // namespace

const std::vector<DemoMapInfo>& DemoMaps() {
  static const std::vector<DemoMapInfo> maps = [] {
    std::vector<DemoMapInfo> out;
    for (const MapPlan& plan : Plans()) out.push_back(plan.info);
    return out;
  }();
  return maps;
}

engine::PrefabRef BuildDemoMap(int mapId, NavBake nav) {
  const MapPlan* plan = FindPlan(mapId);
  if (!plan) {
    engine::Log::Error("no demo map " + std::to_string(mapId));
    return nullptr;
  }
  return engine::MakePrefab(plan->info.name, [plan, nav](engine::Scene& scene) {
    MapBuilder b(scene, plan->info.name);
    b.bakeNav = nav == NavBake::bake;
    b.Start();
    for (const auto& section : plan->sections) section(b);
    return b.Finish();
  });
}

std::vector<engine::PrefabRef> BuildDemoMaps() {
  std::vector<engine::PrefabRef> out;
  for (const DemoMapInfo& map : DemoMaps()) out.push_back(BuildDemoMap(map.id));
  return out;
}

int LargestDemoMap() {
  size_t best = 0;
  int id = 1;
  for (const MapPlan& plan : Plans()) {
    if (plan.sections.size() > best) {
      best = plan.sections.size();
      id = plan.info.id;
    }
  }
  return id;
}

}  // namespace content
