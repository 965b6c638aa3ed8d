// Coins: laying along spline paths, pooling across races, pick-up credit and effects, the spin,
// the paths that cannot be laid, and the level's direction arrows.
#include <cmath>
#include <set>

#include "CoinTestScene.h"
#include "engine/render/Renderer.h"
#include "game/DirectionArrow.h"
#include "game/RaceInterfaceHooks.h"

namespace {

using engine::Vector3;

// Follows coins through their cycle: CreateLevelCoins() lays them along the active paths,
// PoolCoin() credits one and moves it from activeCoins to coinPool, and the next
// CreateLevelCoins() draws on that pool. Each test adds its paths and effects and steps the scene
// before laying. Coins sit at every multiple of the spacing below the path's length, so 10 units
// at spacing 2 give x = 0, 2, 4, 6 and 8, with none at the end point.
TEST_F(CoinScene, TenUnitsAtSpacingTwoGetFiveCoinsEachCollectedOnce) {
  AddEffects(1);
  AddPath({{0, 1, 0}, {10, 1, 0}}, 2);
  scene.Step();
  const int gold = Gold();
  coins->CreateLevelCoins();
  ASSERT_EQ(coins->activeCoins.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    const Vector3 p = coins->activeCoins[i]->GetTransform().Position();
    EXPECT_NEAR(p.x, 2.0f * i, 1e-3f);
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
    EXPECT_TRUE(coins->activeCoins[i]->GetGameObject().ActiveInHierarchy());
  }

  int raised = 0;
  GameManager::GoldCountChanged.Add([&](int) { ++raised; });
  // A copy is needed because PoolCoin() takes the coin out of activeCoins, which would upset a
  // loop over that list.
  const std::vector<Coin*> laid = coins->activeCoins;
  for (Coin* coin : laid) {
    coin->PoolCoin();
    coin->PoolCoin();  // a second touch in the same step credits nothing
  }
  // The saved gold and the director's own count must move together, with one event per credited
  // coin, not per touch.
  EXPECT_EQ(Gold(), gold + 5);
  EXPECT_EQ(director->GoldCount(), gold + 5);
  EXPECT_EQ(raised, 5);
  EXPECT_EQ(coins->collectedCoinCountInOneLevel, 5);
  EXPECT_TRUE(coins->activeCoins.empty());
  EXPECT_EQ(coins->coinPool.size(), 5u);
  for (Coin* coin : laid) EXPECT_FALSE(coin->GetGameObject().ActiveSelf());
  // Only one effect exists, yet the index reaches 5: it counts pick-ups and is wrapped to the list
  // only when an effect is chosen.
  EXPECT_EQ(coins->particleIndex, 5);

  // The next countdown starts the race's counter again.
  coins->CreateLevelCoins();
  EXPECT_EQ(coins->collectedCoinCountInOneLevel, 0);
}

TEST_F(CoinScene, ASecondRaceTakesItsCoinsFromThePoolAndBuildsOnlyWhatIsMissing) {
  CoinPath* first = AddPath({{0, 0, 0}, {10, 0, 0}}, 2);  // 5 coins of type1
  scene.Step();
  coins->CreateLevelCoins();
  const std::set<Coin*> firstRace(coins->activeCoins.begin(), coins->activeCoins.end());
  EXPECT_EQ(built[CoinType::type1], 5);

  // The next level: 3 of type1 and 2 of type2.
  first->GetGameObject().SetActive(false);
  AddPath({{0, 5, 0}, {6, 5, 0}}, 2.5f);
  AddPath({{0, 9, 0}, {4, 9, 0}}, 3, CoinType::type2);
  // Nobody collected the first race's coins, so this call must itself return them to the pool
  // before laying. Length 6 at spacing 2.5 needs three type1 coins (0, 2.5, 5), taken from the
  // five pooled. Length 4 at spacing 3 needs two type2 coins (0, 3), which must be built, because
  // a spare of another type does not serve.
  coins->CreateLevelCoins();
  EXPECT_EQ(built[CoinType::type1], 5);
  EXPECT_EQ(built[CoinType::type2], 2);
  ASSERT_EQ(coins->activeCoins.size(), 5u);
  int reused = 0;
  for (Coin* coin : coins->activeCoins) {
    if (firstRace.count(coin)) ++reused;
    EXPECT_TRUE(coin->GetGameObject().ActiveSelf());
  }
  EXPECT_EQ(reused, 3);
  EXPECT_EQ(coins->coinPool.size(), 2u);  // two type1 coins wait for a later race
  for (Coin* coin : coins->coinPool) EXPECT_FALSE(coin->GetGameObject().ActiveSelf());
}

TEST_F(CoinScene, PickUpEffectsAreUsedInTurnAtTheCoin) {
  AddEffects(3);
  AddPath({{0, 0, 0}, {8, 0, 0}}, 2);  // 4 coins
  scene.Step();
  coins->CreateLevelCoins();
  const std::vector<Coin*> laid = coins->activeCoins;
  // Three effects serve four coins, so the fourth pick-up wraps round to effect 0.
  const std::vector<int> expected = {0, 1, 2, 0};
  for (size_t i = 0; i < laid.size(); ++i) {
    laid[i]->PoolCoin();
    engine::ParticleSystem* fx = effects[expected[i]];
    EXPECT_EQ(coins->lastParticle, fx) << "coin " << i;
    EXPECT_TRUE(fx->GetGameObject().ActiveSelf());
    EXPECT_TRUE(fx->IsPlaying());
    EXPECT_NEAR(fx->GetTransform().Position().x, laid[i]->goldTransform->Position().x, 1e-5f);
  }
}

// Length 2 at spacing 2 lays a single coin at the start. A missing effect costs only the visual:
// the gold and the race counter still go up, and lastParticle stays null.
TEST_F(CoinScene, WithoutPickUpEffectsACoinStillCountsAndTheGapIsLogged) {
  AddPath({{0, 0, 0}, {2, 0, 0}}, 2);
  scene.Step();
  const int gold = Gold();
  coins->CreateLevelCoins();
  ASSERT_EQ(coins->activeCoins.size(), 1u);
  coins->activeCoins[0]->PoolCoin();
  EXPECT_EQ(Gold(), gold + 1);
  EXPECT_EQ(coins->collectedCoinCountInOneLevel, 1);
  EXPECT_EQ(coins->lastParticle, nullptr);
  EXPECT_TRUE(log.ContainsSubstring("no pick-up effects"));
}

// With a spacing of 0 or less, steps along the path would never reach its end. A single point and
// two equal points both count as no length. type3 fails because the fixture registers templates
// for type1 and type2 only.
TEST_F(CoinScene, PathsThatCannotBeLaidAreLoggedAndSkipped) {
  struct Case {
    const char* name;
    std::vector<Vector3> points;
    float spacing;
    CoinType type;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"zero spacing", {{0, 0, 0}, {10, 0, 0}}, 0, CoinType::type1, "has spacing 0"},
      {"negative spacing", {{0, 0, 0}, {10, 0, 0}}, -2, CoinType::type1, "has spacing -2"},
      {"no length", {{3, 0, 0}, {3, 0, 0}}, 2, CoinType::type1, "has no length"},
      {"single point", {{3, 0, 0}}, 2, CoinType::type1, "has no length"},
      {"no template",
       {{0, 0, 0}, {10, 0, 0}},
       2,
       CoinType::type3,
       "no coin template of type type3"},
  };
  scene.Step();
  for (const Case& c : cases) {
    log.Clear();
    CoinPath* path = AddPath(c.points, c.spacing, c.type);
    coins->CreateLevelCoins();
    EXPECT_TRUE(coins->activeCoins.empty()) << c.name;
    EXPECT_TRUE(log.ContainsSubstring(c.logged)) << c.name;
    // The bad path has to be gone before the next case, or it would be visited and logged again
    // there.
    engine::Destroy(&path->GetGameObject());
    scene.Step();
  }
  // A path object without a spline.
  log.Clear();
  {
    engine::Scene::BuildScope build(scene);
    scene.CreateGameObject("bare")->AddComponent<CoinPath>();
  }
  AddPath({{0, 0, 0}, {4, 0, 0}}, 2);  // a good path beside it is still laid
  coins->CreateLevelCoins();
  EXPECT_TRUE(log.ContainsSubstring("coin path 'bare' has no spline"));
  // Both coins come from the good path, at 0 and 2, so a path without a spline does not end the
  // laying early.
  EXPECT_EQ(coins->activeCoins.size(), 2u);
}

// The path's own object stays switched on and only its parent is off, so the check has to look at
// the whole hierarchy. Laying the hidden path as well would give 7 coins instead of 2.
TEST_F(CoinScene, OnlyPathsOnActiveObjectsAreLaid) {
  engine::GameObject* hidden = scene.CreateGameObject("bonusGoldPath");
  AddPath({{0, 0, 0}, {10, 0, 0}}, 2, CoinType::type1, &hidden->GetTransform());
  hidden->SetActive(false);
  AddPath({{0, 3, 0}, {4, 3, 0}}, 2);
  scene.Step();
  coins->CreateLevelCoins();
  EXPECT_EQ(coins->activeCoins.size(), 2u);
}

TEST_F(CoinScene, AllCoinsSpinTogetherAboutTheirUprightAxis) {
  AddPath({{0, 0, 0}, {6, 0, 0}}, 2);
  scene.Step();
  coins->CreateLevelCoins();
  // Read after the first step, which may already have turned the coins, so that only the 25 frames
  // below are measured.
  const float before = coins->spinAngle;
  scene.Step(25);
  // The spin speed is in degrees per second and follows the scene's frame time.
  const float expected = before + 25 * scene.Settings().frameTime * CoinManager::kSpinSpeed;
  EXPECT_NEAR(coins->spinAngle, expected, 1e-3f);
  for (Coin* coin : coins->activeCoins) {
    // Turning forward (0, 0, 1) by an angle about the y axis gives (sin, 0, cos). A y part other
    // than 0 would mean that the coin tilts. Every coin is held to the one shared angle.
    const Vector3 forward = coin->goldTransform->LocalRotation() * Vector3::Forward();
    const float rad = expected * 3.14159265f / 180.0f;
    EXPECT_NEAR(forward.x, std::sin(rad), 1e-4f);
    EXPECT_NEAR(forward.z, std::cos(rad), 1e-4f);
    EXPECT_NEAR(forward.y, 0, 1e-5f);
  }
}

// Sprites are looked up first by the drawn colour, then by direction: cc0 takes index 0 and cc90
// index 2 of the blue set. A single draw serves all arrows, so both must come from sets[1].
TEST_F(CoinScene, ArrowsWearTheDrawnColourAtTheIndexOfTheirDirection) {
  std::vector<std::vector<engine::SpritePtr>> sets(3);
  const char* colours[] = {"green", "blue", "red"};
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < DirectionArrowManager::kDirectionCount; ++i)
      sets[c].push_back(engine::MakeSprite(std::string(colours[c]) + std::to_string(i)));
  RaceInterfaceHooks::current->arrowSprites = [&](int colour) { return sets.at(colour); };
  engine::Random::Script({0.5f});  // the middle third: blue

  DirectionArrow* right = nullptr;
  DirectionArrow* up = nullptr;
  {
    engine::Scene::BuildScope build(scene);
    // The manager runs first, before the arrows' own start.
    auto* manager = scene.CreateGameObject("arrows")->AddComponent<DirectionArrowManager>();
    for (ArrowDirection d : {ArrowDirection::cc0, ArrowDirection::cc90}) {
      auto* go = scene.CreateGameObject("arrow");
      // The arrow finds this renderer on its own object; the test never assigns spriteRenderer
      // itself.
      go->AddComponent<engine::SpriteRenderer>();
      auto* arrow = go->AddComponent<DirectionArrow>();
      arrow->direction = d;
      manager->arrows.push_back(arrow);
      (d == ArrowDirection::cc0 ? right : up) = arrow;
    }
  }
  scene.Step();
  EXPECT_EQ(up->spriteRenderer->sprite, sets[1][2]);
  EXPECT_EQ(right->spriteRenderer->sprite, sets[1][0]);
}

}  // namespace
