// The swing, the pole, the zipline, the rope, the air boots and the root-motion move on the demo
// maps: built so that nobody is stranded, and
// ridden in whole seeded races by every runner that completes a lap.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "content/maps/DemoMaps.h"
#include "content/scene/RaceScene.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/GameManager.h"
#include "race/AirBootsControl.h"
#include "race/AirBootsPlatform.h"
#include "race/CollisionManager.h"
#include "race/FirebaseController.h"
#include "race/PolePlatform.h"
#include "race/RootMotionManager.h"
#include "race/Rope.h"
#include "race/RopeExit.h"
#include "race/RopeSpawn.h"
#include "race/Swing.h"
#include "race/SwingRotate.h"
#include "race/Teleport.h"
#include "race/TriggerInfo.h"
#include "race/Zipline.h"

namespace {

using engine::Vector3;

// Checks the devices of each demo map first by measuring and then by racing. The first test
// instantiates a map and compares the positions of devices, hint zones, exits and pits, so that a
// runner who misses a device is sent back to try again. The second runs a seeded race of six per
// map, samples each racer's state after every frame and asks that whoever finished a lap had used
// all six devices by then. It picks the map through static configuration, which it saves at the
// start and puts back at the end.
template <class T>
std::vector<T*> All(engine::GameObject& root) {
  // The true takes in inactive objects, so a device that starts switched off is found as well.
  return root.GetComponentsInChildren<T>(true);
}

// A teleport volume below `y` between x0 and x1 that sends runners back before x0.
bool PitLeadsBack(engine::GameObject& root, float x0, float x1, float y) {
  // Both ends of the range are exclusive, and a teleport without a target does not count. The
  // target has to lie before x0, on the near side of the device: one further on would let a fallen
  // runner skip it.
  for (const Teleport* t : All<Teleport>(root)) {
    const Vector3 p = t->GetTransform().Position();
    if (p.x > x0 && p.x < x1 && p.y < y && t->teleportPosition &&
        t->teleportPosition->GetTransform().Position().x < x0)
      return true;
  }
  return false;
}

TEST(DemoMapDevices, EveryMapHasASwingAPoleAndAZiplineThatStrandNobody) {
  // Collected over all maps: each map needs some pole, but the fire and dance kinds may be on
  // different maps.
  bool fire = false, dance = false;
  for (const content::DemoMapInfo& map : content::DemoMaps()) {
    SCOPED_TRACE(map.name);
    engine::Scene scene;
    engine::GameObject* root = scene.Instantiate(*content::BuildDemoMap(map.id));
    // Runs one frame so the instantiated components are set up before they are measured.
    scene.Step();

    const auto bars = All<Swing>(*root);
    ASSERT_EQ(bars.size(), 1u);
    ASSERT_NE(bars[0]->swingRotate, nullptr);
    EXPECT_TRUE(bars[0]->GetComponent<engine::Collider>()->IsTrigger());
    EXPECT_GT(bars[0]->exitDirection.x, 0);
    bool jumpZone = false, releaseZone = false;
    const float barX = bars[0]->swingRotate->GetTransform().Position().x;
    for (const TriggerInfo* z : All<TriggerInfo>(*root)) {
      const float zx = z->GetTransform().Position().x;
      // A zone within 5 units of the bar along x is taken to belong to the swing; the other
      // devices have zones of their own.
      if (std::abs(zx - barX) > 5) continue;
      // The jump zone must come before the bar, while the release zone is recognised by its flag
      // alone.
      jumpZone |= !z->isSwing && zx < barX;
      releaseZone |= z->isSwing;
    }
    EXPECT_TRUE(jumpZone);
    EXPECT_TRUE(releaseZone);
    EXPECT_TRUE(PitLeadsBack(*root, barX - 3, barX + 8, 0)) << "the swing's pit";

    const auto poles = All<PolePlatform>(*root);
    ASSERT_GE(poles.size(), 1u);
    for (PolePlatform* pole : poles) {
      fire |= pole->poleType == PoleType::Fire;
      dance |= pole->poleType == PoleType::Dance;
      // Stands on ground: the floor lies right below its foot.
      const Vector3 p = pole->GetTransform().Position();
      // Position is taken as the collider's centre, so half its height below is the foot.
      const float foot = p.y - pole->Coll()->Size().y * 0.5f;
      // The ray starts 0.1 above the foot and is 0.2 long, so the floor may lie up to 0.1 above or
      // below the foot. The mask limits it to the ground layer.
      EXPECT_TRUE(engine::Physics::Raycast({p.x, foot + 0.1f, 0}, Vector3::Down(), 0.2f,
                                           engine::LayerMask::Of(content::kGroundLayer)));
    }

    const auto ziplines = All<Zipline>(*root);
    ASSERT_EQ(ziplines.size(), 1u);
    const Vector3 s = ziplines[0]->GetStartPosition();
    const Vector3 f = ziplines[0]->GetFinishPosition();
    EXPECT_GT(f.x, s.x);
    EXPECT_LT(f.y, s.y);  // slopes down
    // The pit has to lie under the line, between its two ends, and lead back before the start.
    EXPECT_TRUE(PitLeadsBack(*root, s.x, f.x, 0)) << "the zipline's pit";

    // The rope: a chain with a top exit (a rope without one is climbed for ever), a hint zone at
    // the edge and a delayed one at mid-rope, over a pit that leads back.
    const auto ropes = All<RopeSpawn>(*root);
    ASSERT_EQ(ropes.size(), 1u);
    RopeSpawn* rope = ropes[0];
    ASSERT_GE(rope->ropeParts.size(), 3u);
    const Vector3 top = rope->GetStartPosition();
    // Parts are ordered from the top down, so the last one is the free end.
    const Vector3 bottom = rope->ropeParts.back()->GetTransform().Position();
    EXPECT_EQ(top.z, 0);
    for (const engine::Rigidbody* part : rope->ropeParts) EXPECT_GE(part->Drag(), 0);
    bool topExit = false;
    for (const RopeExit* e : All<RopeExit>(*root)) {
      const Vector3 p = e->GetTransform().Position();
      // The exit may be up to 1.5 above the top of the rope or 2.5 below it: with the top at 10,
      // anything between 7.5 and 11.5 passes.
      topExit |= std::abs(p.x - top.x) < 2 && p.y < top.y + 1.5f && p.y > top.y - 2.5f;
    }
    EXPECT_TRUE(topExit);
    bool edgeZone = false, leapZone = false;
    for (const TriggerInfo* z : All<TriggerInfo>(*root)) {
      const Vector3 p = z->GetTransform().Position();
      if (std::abs(p.x - top.x) > 5) continue;
      // The edge zone is for a runner still on the ground: more than 2 units before the rope and
      // lower than its end. The delayed zone lies between the two ends, where a climber passes.
      edgeZone |= !z->isDelayedJump && p.x < top.x - 2 && p.y < bottom.y;
      leapZone |= z->isDelayedJump && p.y > bottom.y && p.y < top.y;
    }
    EXPECT_TRUE(edgeZone);
    EXPECT_TRUE(leapZone);
    EXPECT_TRUE(PitLeadsBack(*root, top.x - 4, top.x + 4, 0)) << "the rope's pit";

    // Air boots lifting above the pull, with a hint zone in the hover band.
    const auto boots = All<AirBootsPlatform>(*root);
    ASSERT_EQ(boots.size(), 1u);
    // With a force no greater than the downward one the boots would never lift the runner.
    EXPECT_GT(boots[0]->airForce, AirBootsControl::kDownForce);
    EXPECT_GT(boots[0]->exitDirection.y, 0);
    // Top face of the platform, from its centre and half its scaled height, plus the hover
    // distance.
    const float hover = boots[0]->GetTransform().Position().y +
                        boots[0]->GetTransform().LocalScale().y * 0.5f +
                        AirBootsControl::kHoverAbove;
    bool hoverZone = false;
    for (const TriggerInfo* z : All<TriggerInfo>(*root)) {
      const auto* box = z->GetComponent<engine::BoxCollider>();
      const Vector3 p = z->GetTransform().Position();
      // The zone has to overlap the band from the hover height to 1 above it. With a hover height
      // of 6, a box 2 high centred at 7.5 spans 6.5 to 8.5 and counts; centred at 8.5 it starts at
      // 7.5 and does not.
      hoverZone |= std::abs(p.x - boots[0]->GetTransform().Position().x) < 1 &&
                   p.y - box->Size().y * 0.5f <= hover + 1 && p.y + box->Size().y * 0.5f > hover;
    }
    EXPECT_TRUE(hoverZone);

    // One root-motion stretch: a start and an end volume.
    int volumes = 0;
    for (const engine::Collider* col : All<engine::Collider>(*root))
      volumes += col->CompareTag(CollisionManager::kRootMotionTag) ? 1 : 0;
    EXPECT_EQ(volumes, 2);
  }
  EXPECT_TRUE(fire);
  EXPECT_TRUE(dance);
}

// What one runner did in a race.
struct Ride {
  // Each flag stays set once the racer has been seen in that state.
  bool swing = false, pole = false, zipline = false;
  bool rope = false, boots = false, motion = false;
  PlayerState state = PlayerState::OnGround;
  float since = 0;          // game time the current state began
  float longestDevice = 0;  // s, the longest stay in one device state
  bool lapDone = false;     // completed lap 1
  // Frozen when lap 1 ends, because the flags above go on changing: a device first used on lap 2
  // must not count for lap 1.
  bool rodeAllByLap1 = false;
};

TEST(DemoMapDevices, EveryRunnerThatCompletesALapRodeEveryDeviceAndNoneIsHeldLong) {
  engine::LogCapture log;
  engine::Log::SetEchoToStderr(false);
  const std::string mapIds = FirebaseController::MapIDList.Value();
  const bool random = FirebaseController::RandomMap;
  for (const content::DemoMapInfo& map : content::DemoMaps()) {
    SCOPED_TRACE(map.name);
    engine::Prefs::UseMemoryOnly();
    // Seeded again for each map, so a race does not depend on how many random numbers the maps
    // before it drew.
    engine::Random::InitState(20240717);
    engine::Input::ResetAll();
    // A list of one id with the random choice off leaves the director just this map.
    FirebaseController::MapIDList = std::to_string(map.id);
    FirebaseController::RandomMap = false;
    // Declared outside the block that owns the scene, so the results outlive the racers. After
    // that block the keys are dangling pointers and must not be dereferenced.
    std::map<Controller*, Ride> rides;
    {
      engine::Scene scene("race");
      content::UseRaceFrames(scene);
      content::RaceSceneSettings settings;
      settings.racerCount = 6;
      content::RaceScene race = content::BuildRaceScene(scene, settings);
      race.rules->racerCountOverride = 6;
      ASSERT_TRUE(content::StepThroughLoading(scene));
      // Without this flag the race could count as over before it began, while no racer is alive
      // yet.
      bool started = false;
      GameManager::GameStartedEvent.Add([&](Level*) { started = true; });
      Controller::LapFinishedEvent.Add([&](Controller* c) {
        Ride& r = rides[c];
        // Later laps are ignored, so the snapshot below is taken once per racer.
        if (r.lapDone) return;
        r.lapDone = true;
        r.rodeAllByLap1 = r.swing && r.pole && r.zipline && r.rope && r.boots && r.motion;
      });
      race.director->StartSearching();
      // A runner in a root-motion move is not racing for the while.
      const auto moving = [](const Controller* c) {
        for (const RootMotionManager* m :
             c->GetGameObject().GetComponentsInChildren<RootMotionManager>())
          if (m->MoveRunning()) return true;
        return false;
      };
      const auto over = [&] {
        // Over means started, with no racer alive or in the middle of a root-motion move; such a
        // racer is coming back and keeps the race open.
        return started &&
               std::none_of(race.racers.begin(), race.racers.end(),
                            [&](const Controller* c) { return c->IsPlayerAlive() || moving(c); });
      };
      // The limit is 600 s of game time turned into frames, so a race that never ends fails at the
      // check below instead of hanging.
      for (int frame = 0; frame < 600 / content::kFrameTime && !over(); ++frame) {
        scene.Step();
        const float now = engine::Time::Now();
        for (Controller* c : race.racers) {
          Ride& r = rides[c];
          const PlayerState s = c->GetState();
          r.swing |= s == PlayerState::OnSwing;
          r.pole |= s == PlayerState::OnPole;
          r.zipline |= s == PlayerState::OnZipline;
          r.rope |= s == PlayerState::OnRope;
          r.boots |= s == PlayerState::OnAirBoots;
          r.motion |= moving(c);
          // The clock restarts before the stay is measured. A racer who reaches the rope at 12 s
          // after running since 8 s is booked 0 s in that frame, not 4.
          if (s != r.state) {
            r.state = s;
            r.since = now;
          }
          // Keeps the longest single stay, not the sum: changing straight from one device to
          // another starts again from zero.
          if (IsDeviceState(s)) r.longestDevice = std::max(r.longestDevice, now - r.since);
        }
      }
      ASSERT_TRUE(over()) << "the race did not end";
    }
    int lapped = 0;
    for (const auto& [racer, r] : rides) {
      // Racers who dropped out before finishing a lap are not judged here; the count after the
      // loop limits how many there may be.
      if (!r.lapDone) continue;
      ++lapped;
      // On failure the six flags print as digits in the order of the fields: 110111 means the
      // zipline was missed.
      EXPECT_TRUE(r.rodeAllByLap1)
          << r.swing << r.pole << r.zipline << r.rope << r.boots << r.motion;
      EXPECT_LE(r.longestDevice, 10.0f);
    }
    EXPECT_GE(lapped, 5);  // all but one at least
  }
  FirebaseController::MapIDList = mapIds;
  FirebaseController::RandomMap = random;
  engine::Log::SetEchoToStderr(true);
}

}  // namespace
