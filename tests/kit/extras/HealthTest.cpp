// Hearts and damage: the heart pictures, fall damage, the damage gates and the respawn.
#include <vector>

#include "ExtrasFixture.h"

using namespace engine;

namespace kit_test {
namespace {

// The fixture for tests that need a player already standing with full hearts. With the default
// three hearts that is 120 units: 40 a heart, ten a quarter, which the expected values below are
// built on.
class HealthTest : public ExtrasTest {
 protected:
  // The frames let Health start, so the heart objects exist and the player is grounded when this
  // returns. The feet position also becomes the point the player respawns at.
  Health* Stand(Vector3 feet = {0, 0, 0}) {
    Floor();
    Health* h = PlayerWithHealth(feet);
    Frames(5);
    return h;
  }
};

// HeartPicture gives the picture index for one heart from the total health. With 70 units and five
// pictures, heart 0 holds 40 and shows 4, heart 1 holds the other 30 and shows 3, heart 2 shows 0.
// A started quarter rounds up, so 41 gives heart 1 picture 1. With 50 pictures the index follows
// the units: 20 units show picture 20.
TEST(HeartPictureTest, Table) {
  struct Case {
    const char* name;
    int health, pictures;
    std::vector<int> expected;  // per heart
  };
  const Case cases[] = {
      {"70 of three hearts: full, three quarters, empty", 70, 5, {4, 3, 0}},
      {"one unit shows a sliver", 41, 5, {4, 1, 0}},
      {"negative: every heart empty", -20, 5, {0, 0, 0}},
      {"full", 120, 5, {4, 4, 4}},
      {"more pictures than units a heart", 20, 50, {20, 0, 0}},
      {"no pictures at all", 70, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool part = false;
    std::vector<int> got;
    for (int i = 0; i < 3; ++i) got.push_back(Health::HeartPicture(c.health, i, c.pictures, part));
    EXPECT_EQ(got, c.expected);
  }
}

TEST_F(HealthTest, HeartsShowUnderTheCanvasAndFollowTheHealth) {
  Health* h = Stand();
  ASSERT_TRUE(h->heartsHolder);
  EXPECT_EQ(h->heartsHolder->Name(), "PlayerHealth");
  EXPECT_EQ(h->heartsHolder->GetTransform().Parent(), &canvas->GetTransform());
  EXPECT_EQ(h->heartsHolder->Layer(), kUILayer);
  ASSERT_EQ(h->heartImages.size(), 3u);
  EXPECT_EQ(h->heartImages[2]->Name(), "Heart3");
  EXPECT_EQ(h->currentHealth, 120);
  // The argument counts quarters of ten units, so -5 takes 50 from 120.
  h->modifyHealth(-5);  // 70 left
  auto picture = [&](int i) { return h->heartImages[i]->GetComponent<Image>()->sprite->name; };
  EXPECT_EQ(picture(0), "heart4");
  EXPECT_EQ(picture(1), "heart3");
  EXPECT_EQ(picture(2), "heart0");
  // A second heart row keeps its step: heart 9 of 8 per row starts row 2.
  h->health.numberOfHearts = 9;
  Frames(2);
  ASSERT_EQ(h->heartImages.size(), 9u);
  EXPECT_EQ(h->currentHealth, 360);  // adding hearts refills
  auto* rect = h->heartImages[8]->GetComponent<RectTransform>();
  EXPECT_EQ(rect->AnchoredPosition(), Vector2(0, -73));
}

TEST_F(HealthTest, NoHeartsHoldsThePlayerAtTheRespawnPoint) {
  Floor();
  Health* h = PlayerWithHealth({0, 0, 0});
  // Set before the first frame, so the component starts with no hearts at all.
  h->health.numberOfHearts = 0;
  Frames(2);
  EXPECT_EQ(h->currentHealth, 0);
  EXPECT_TRUE(h->heartImages.empty());
  player->GetTransform().SetPosition({3, 0, 3});
  Frames(1);
  EXPECT_EQ(Position(), Vector3(0, 0, 0));
}

// Calls CheckFallDamage by hand with lastHeight set, so no frame's own movement alters the drop.
// The airborne call takes in the drop and the grounded call deals the damage: a drop of 0.6 costs
// three quarters, 120 to 90.
TEST_F(HealthTest, FallDamageTable) {
  struct Case {
    float drop;
    int quarters;
  };
  const Case cases[] = {{0.35f, 0}, {0.5f, 2}, {0.6f, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drop);
    RebuildWithCanvas();
    Health* h = Stand();
    // One step in the air with the drop, then one on the ground.
    player->GetTransform().SetPosition({0, 2, 0});
    h->lastHeight = 2 + c.drop;
    h->CheckFallDamage();
    EXPECT_FALSE(h->wasGrounded);
    player->GetTransform().SetPosition({0, 0, 0});
    // Equal to the landed height, so the landing step adds no drop of its own.
    h->lastHeight = 0;
    h->CheckFallDamage();
    EXPECT_TRUE(h->wasGrounded);
    EXPECT_EQ(h->currentHealth, 120 - 10 * c.quarters);
  }
}

TEST_F(HealthTest, EnemyRequestWaitsForTheGateAndNoEnemyLeavesTheGatesWorking) {
  Health* h = Stand();
  h->ApplyDamage();  // 100 left, gate closed
  ASSERT_FALSE(h->canDamage);
  h->enemyAttackPower = 2;
  h->applyDamage = true;
  int frames = 0;
  while (h->currentHealth == 100 && frames < 200) {
    // Read before the frame, because the hit itself may close the gate again.
    const bool openBefore = h->canDamage;
    Frames(1);
    ++frames;
    if (h->currentHealth != 100) {
      EXPECT_TRUE(openBefore);
    }
  }
  EXPECT_EQ(h->currentHealth, 80);
  // The request has to outlast the hurt time, about 50 frames, rather than be dropped at the
  // closed gate.
  EXPECT_GT(frames, 45);
  EXPECT_FALSE(h->enemyInReach);
}

TEST_F(HealthTest, ContinuousHurtItemHurtsOneHurtTimeApart) {
  Health* h = Stand();
  Trigger("Hurt", {0, 1, 0}, {2, 2, 2});
  std::vector<int> hits;
  int last = h->currentHealth;
  for (int f = 0; f < 130; ++f) {
    Frames(1);
    if (h->currentHealth != last) hits.push_back(f);
    last = h->currentHealth;
  }
  ASSERT_GE(hits.size(), 2u);
  // hits records frames, not blows, so two blows of 20 within one frame would break this equation.
  EXPECT_EQ(h->currentHealth, 120 - 20 * static_cast<int>(hits.size()));
  EXPECT_NEAR(hits[1] - hits[0], 50, 2);
}

TEST_F(HealthTest, HealthItemHealsOnceInAFrameOfTwoSteps) {
  scene->Settings().physicsStepsPerFrame = 2;
  Health* h = Stand();
  // Leaves 80 units for the two items to restore between them.
  h->modifyHealth(-8);  // 40 left
  Trigger("Heart", {0, 1, 0});
  Trigger("Heart", {0, 1.2f, 0});  // a second one counts on its own
  Frames(2);
  EXPECT_EQ(h->currentHealth, 120);
  EXPECT_TRUE(scene->FindGameObjectsWithTag("Heart").empty());
}

TEST_F(HealthTest, AtZeroBackToTheRespawnPointAndFullAbout13StepsLater) {
  Health* h = Stand();
  // Away from the respawn point, so that the return shows in the position.
  player->GetTransform().SetPosition({4, 0, 2});
  Frames(2);
  h->modifyHealth(-12);
  ASSERT_EQ(h->currentHealth, 0);
  Frames(1);
  EXPECT_NEAR(Position().x, 0, 1e-4f);
  EXPECT_NEAR(Position().z, 0, 1e-4f);
  // Starts at 1 for the frame already run above, in which the player went back while the refill
  // was still to come.
  int steps = 1;
  while (h->currentHealth < 120 && steps < 50) {
    Frames(1);
    ++steps;
  }
  EXPECT_EQ(h->currentHealth, 120);
  EXPECT_NEAR(steps, 13, 1);
}

TEST_F(HealthTest, DebugButtons) {
  Health* h = Stand();
  h->health.debugHealth = true;
  Frames(1);
  std::vector<std::string> labels;
  for (const GuiItem& item : Gui::Items())
    if (item.kind == GuiItem::Kind::Button) labels.push_back(item.text);
  EXPECT_EQ(labels, (std::vector<std::string>{"Regain Health", "Take Damage", "Add Heart",
                                              "Remove Heart"}));
  EXPECT_EQ(Gui::Items()[0].rect.width, 100);
  Gui::SimulateClick("Take Damage");
  Frames(1);
  EXPECT_EQ(h->currentHealth, 110);
  Gui::SimulateClick("Remove Heart");
  Frames(2);
  EXPECT_EQ(h->heartCount, 2);
  // Two hearts hold 80 at most, so the 110 left by the earlier click cannot stay.
  EXPECT_EQ(h->currentHealth, 80);
}

}  // namespace
}  // namespace kit_test
