// The devices of the demo maps as a player sees them: on the race scene's render frame, every
// device has a drawn shape where runners meet it, in its kind's colour, and the moving ones carry
// their shape with them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "content/interface/PlayerColor.h"
#include "content/maps/DemoMaps.h"
#include "content/maps/DeviceLook.h"
#include "content/maps/LevelLook.h"
#include "content/runs/TunablesGuard.h"
#include "content/scene/RaceLook.h"
#include "content/scene/RaceScene.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderFrame.h"
#include "game/Level.h"
#include "race/AirBootsPlatform.h"
#include "race/BreakForce.h"
#include "race/FlipPlatform.h"
#include "race/ForceArea.h"
#include "race/LadderPlatform.h"
#include "race/LevelFinish.h"
#include "race/PolePlatform.h"
#include "race/Ramp.h"
#include "race/Rope.h"
#include "race/RopeSpawn.h"
#include "race/SlidePlatform.h"
#include "race/SpeedArea.h"
#include "race/Swing.h"
#include "race/SwingRotate.h"
#include "race/Trampoline.h"
#include "race/Zipline.h"
#include "ui/ThemeManager.h"

namespace {

using content::DeviceKind;
using engine::GameObject;
using engine::Vector3;

// A race scene on one demo map, stepped until its level stands and its rope hangs.
class DrawnRace {
 public:
  explicit DrawnRace(int mapId) : scene_("race") {
    engine::Log::SetEchoToStderr(false);
    engine::Prefs::UseMemoryOnly();
    engine::Random::InitState(20241231);
    FirebaseController::MapIDList = std::to_string(mapId);
    FirebaseController::RandomMap = false;
    content::UseRaceFrames(scene_);
    content::RaceSceneSettings settings;
    settings.racerCount = 2;
    race_ = content::BuildRaceScene(scene_, settings);
    race_.rules->racerCountOverride = 2;
    EXPECT_TRUE(content::StepThroughLoading(scene_));
    race_.director->StartSearching();
    EXPECT_TRUE(
        scene_.StepUntil([&] { return race_.director->currentLevel.Get() != nullptr; }, 2000));
    scene_.Step(2);
  }
  ~DrawnRace() { engine::Log::SetEchoToStderr(true); }

  engine::Scene& Scene() { return scene_; }
  GameObject& Level() { return race_.director->currentLevel->GetGameObject(); }
  engine::RenderFrame Frame() const {
    return engine::BuildRenderFrame(scene_, *scene_.FindObjectOfType<engine::Camera>(),
                                    content::RaceLook(race_));
  }

 private:
  content::TunablesGuard tunables_;
  engine::Scene scene_;
  content::RaceScene race_;
};

// Whether the item's box (the unit cube under its world matrix) holds the world point.
bool Holds(const engine::RenderItem& item, Vector3 p) {
  const Vector3 local = item.world.Inverse().MultiplyPoint(p);
  constexpr float kSlack = 0.5f + 1e-3f;
  return std::abs(local.x) <= kSlack && std::abs(local.y) <= kSlack && std::abs(local.z) <= kSlack;
}

struct Box {
  Vector3 lo, hi;
};
Box WorldBox(const GameObject& go) {
  const content::DeviceSpan s = content::BoxSpan(go);
  return {s.from, s.to};
}

// Where a runner meets a device: a point on the ground under it for the pads...
std::vector<Vector3> OnTheGround(const GameObject& go) {
  const Box b = WorldBox(go);
  std::vector<Vector3> out;
  for (float x : {b.lo.x + 0.05f, (b.lo.x + b.hi.x) * 0.5f, b.hi.x - 0.05f}) {
    engine::RaycastHit hit;
    if (engine::Physics::Raycast({x, b.hi.y + 0.5f, 0}, {0, -1, 0}, hit, 50,
                                 1u << content::kGroundLayer))
      out.push_back(hit.point);
  }
  return out;
}
// ... the whole box of a block drawn as it stands ...
std::vector<Vector3> Corners(const GameObject& go) {
  const Box b = WorldBox(go);
  constexpr float kIn = 0.05f;
  return {{b.lo.x + kIn, b.lo.y + kIn, 0}, {b.hi.x - kIn, b.hi.y - kIn, 0}};
}
// ... the middle of the others.
std::vector<Vector3> Middle(const GameObject& go) {
  const Box b = WorldBox(go);
  return {(b.lo + b.hi) * 0.5f};
}

struct Site {
  std::string what;
  DeviceKind kind;
  std::vector<Vector3> points;  // the drawn shape holds every one
};

std::vector<Site> Sites(GameObject& level) {
  std::vector<Site> out;
  const auto add = [&](const engine::Component& c, DeviceKind kind, std::vector<Vector3> points) {
    out.push_back({c.GetGameObject().Name(), kind, std::move(points)});
  };
  for (const Swing* s : level.GetComponentsInChildren<Swing>()) {
    // The bar a runner grabs, across its arm, and the arm up to the pivot.
    const engine::Transform& bar = s->GetTransform();
    add(*s, DeviceKind::swingBar,
        {bar.Position() - bar.Right() * 0.5f, bar.Position() + bar.Right() * 0.5f});
    add(*s, DeviceKind::swingBar, {bar.Position(), s->swingRotate->GetTransform().Position()});
  }
  for (const Rope* r : level.GetComponentsInChildren<Rope>())
    if (r->GetComponent<engine::Rigidbody>())
      add(*r, DeviceKind::ropePart, Middle(r->GetGameObject()));
  for (const Trampoline* t : level.GetComponentsInChildren<Trampoline>())
    add(*t, DeviceKind::trampoline, OnTheGround(t->GetGameObject()));
  for (const PolePlatform* p : level.GetComponentsInChildren<PolePlatform>()) {
    const Box b = WorldBox(p->GetGameObject());
    const float x = (b.lo.x + b.hi.x) * 0.5f;
    add(*p, DeviceKind::pole, {{x, b.lo.y + 0.2f, 0}, {x, b.hi.y - 0.2f, 0}});
  }
  for (const Zipline* z : level.GetComponentsInChildren<Zipline>())
    add(*z, DeviceKind::zipline, {z->GetStartPosition(), z->GetFinishPosition()});
  for (const LadderPlatform* l : level.GetComponentsInChildren<LadderPlatform>())
    add(*l, DeviceKind::ladder,
        {l->startPosition->GetTransform().Position(),
         l->finishPosition->GetTransform().Position()});
  for (const AirBootsPlatform* a : level.GetComponentsInChildren<AirBootsPlatform>())
    add(*a, DeviceKind::airBoots, OnTheGround(a->GetGameObject()));
  for (const ForceArea* f : level.GetComponentsInChildren<ForceArea>())
    add(*f, DeviceKind::forceArea, OnTheGround(f->GetGameObject()));
  for (const SpeedArea* s : level.GetComponentsInChildren<SpeedArea>())
    add(*s, DeviceKind::speedArea, OnTheGround(s->GetGameObject()));
  for (const BreakForce* b : level.GetComponentsInChildren<BreakForce>()) {
    // Mud lies on the floor; the trap's brake hangs over it.
    if (b->GetGameObject().Name() == "mud")
      add(*b, DeviceKind::mud, OnTheGround(b->GetGameObject()));
    else
      add(*b, DeviceKind::brake, Corners(b->GetGameObject()));
  }
  for (const SlidePlatform* s : level.GetComponentsInChildren<SlidePlatform>()) {
    std::vector<Vector3> points = Middle(s->GetGameObject());
    // The ends of the top face a runner slides down.
    for (const GameObject* end : {s->distanceStartTransform, s->distanceFinishTransform})
      points.push_back(end->GetTransform().Position());
    add(*s, DeviceKind::slide, points);
  }
  for (const Ramp* r : level.GetComponentsInChildren<Ramp>())
    add(*r, DeviceKind::ramp, Middle(r->GetGameObject()));
  for (const FlipPlatform* f : level.GetComponentsInChildren<FlipPlatform>())
    add(*f, DeviceKind::flipPlatform, Corners(f->GetGameObject()));
  for (const LevelFinish* f : level.GetComponentsInChildren<LevelFinish>())
    add(*f, DeviceKind::finishLine, OnTheGround(f->GetGameObject()));
  return out;
}

const engine::RenderItem* DrawnAt(const engine::RenderFrame& frame, const Site& site) {
  const engine::Color want = content::StyleOf(site.kind).color;
  for (const engine::RenderItem& item : frame.items) {
    if (item.wireframe || !(item.color == want)) continue;
    bool all = !site.points.empty();
    for (const Vector3& p : site.points) all = all && Holds(item, p);
    if (all) return &item;
  }
  return nullptr;
}

TEST(DeviceLook, EveryDeviceOfEveryMapIsDrawnWhereRunnersMeetItInItsKindsColour) {
  for (const content::DemoMapInfo& map : content::DemoMaps()) {
    SCOPED_TRACE(map.name);
    DrawnRace race(map.id);
    const engine::RenderFrame frame = race.Frame();
    std::set<DeviceKind> kinds;
    for (const Site& site : Sites(race.Level())) {
      const engine::RenderItem* item = DrawnAt(frame, site);
      EXPECT_NE(item, nullptr) << site.what << " (" << content::StyleOf(site.kind).name << ") at "
                               << site.points.front().x << ", " << site.points.front().y;
      if (!item) continue;
      kinds.insert(site.kind);
      // Render-only: a look that took part in the race could change it.
      EXPECT_TRUE(item->object->GetComponents<engine::Collider>().empty()) << site.what;
      EXPECT_TRUE(item->object->GetComponents<engine::Behaviour>().empty()) << site.what;
    }
    EXPECT_EQ(kinds.size(), static_cast<size_t>(content::kDeviceKindCount));
  }
}

// Told apart at a glance: no two kinds alike, and none like the course in any theme or the
// player's runner.
TEST(DeviceLook, KindsHaveColoursOfTheirOwn) {
  const auto distance = [](engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  };
  constexpr float kApart = 0.3f;
  // The course: the grounds and sides every theme paints, and the solids drawn without a look.
  engine::Scene scene;
  const GameUI::ThemeManager* themes = content::BuildThemeManager(scene);
  std::vector<engine::Color> course = {engine::kColliderPalette.box};
  for (const auto& theme : themes->newThemes) {
    course.push_back(theme.groundColor);
    course.push_back(theme.sideLineColor);
  }
  const auto& styles = content::DeviceLookStyles();
  for (size_t i = 0; i < styles.size(); ++i) {
    EXPECT_EQ(static_cast<size_t>(styles[i].kind), i) << styles[i].name;
    EXPECT_GT(distance(styles[i].color, content::kPlayerColor), kApart) << styles[i].name;
    for (const engine::Color& c : course)
      EXPECT_GT(distance(styles[i].color, c), kApart) << styles[i].name;
    for (size_t j = i + 1; j < styles.size(); ++j)
      EXPECT_GT(distance(styles[i].color, styles[j].color), kApart)
          << styles[i].name << " and " << styles[j].name;
  }
}

// The swing's bar and a rope part move in the race; their shapes go with them, turned as they are.
TEST(DeviceLook, TheSwingBarAndRopePartsCarryTheirShapesAsTheyMove) {
  DrawnRace race(1);
  GameObject& level = race.Level();
  const auto swings = level.GetComponentsInChildren<Swing>();
  const auto ropes = level.GetComponentsInChildren<RopeSpawn>();
  ASSERT_EQ(swings.size(), 1u);
  ASSERT_EQ(ropes.size(), 1u);
  ASSERT_FALSE(ropes[0]->ropeParts.empty());
  struct Mover {
    DeviceKind kind;
    const engine::Transform* body;
  };
  const std::vector<Mover> movers = {
      {DeviceKind::swingBar, &swings[0]->GetTransform()},
      {DeviceKind::ropePart, &ropes[0]->ropeParts.back()->GetTransform()},
  };
  const auto drawn = [&](const engine::RenderFrame& f,
                         const Mover& m) -> const engine::RenderItem* {
    for (const engine::RenderItem& item : f.items)
      if (item.object->GetTransform().Parent() == m.body &&
          item.color == content::StyleOf(m.kind).color && Holds(item, m.body->Position()))
        return &item;
    return nullptr;
  };
  const auto upOf = [](const engine::RenderItem& item) {
    return item.world.MultiplyVector({0, 1, 0}).Normalized();
  };
  std::vector<Vector3> before, upBefore;
  std::vector<float> turnBefore;  // the shape's turn against the body's
  const engine::RenderFrame first = race.Frame();
  for (const Mover& m : movers) {
    const engine::RenderItem* item = drawn(first, m);
    ASSERT_NE(item, nullptr) << content::StyleOf(m.kind).name;
    before.push_back(m.body->Position());
    upBefore.push_back(upOf(*item));
    turnBefore.push_back(Vector3::Dot(upOf(*item), m.body->Up()));
  }
  // Heavy parts hardly sway of themselves: a push such as a runner's arrival swings them.
  ropes[0]->ropeParts.back()->AddForce({40, 0, 0}, engine::ForceMode::Impulse);
  race.Scene().Step(50);
  const engine::RenderFrame later = race.Frame();
  for (size_t i = 0; i < movers.size(); ++i) {
    const Mover& m = movers[i];
    SCOPED_TRACE(content::StyleOf(m.kind).name);
    EXPECT_GT((m.body->Position() - before[i]).Magnitude(), 0.05f) << "it did not move";
    const engine::RenderItem* item = drawn(later, m);
    ASSERT_NE(item, nullptr);
    const Vector3 up = upOf(*item);
    EXPECT_NEAR(Vector3::Dot(up, m.body->Up()), turnBefore[i], 1e-4f);
    EXPECT_LT(Vector3::Dot(up, upBefore[i]), 1.0f - 1e-6f) << "it did not turn";
  }
}

}  // namespace
