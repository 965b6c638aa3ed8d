// Attacks: ground combos and their time limit, one mid-air attack per stay in the air, crouch
// attacks, and the crouch key freezing the attack timers.
#include <vector>

#include "KitSceneFixture.h"

using namespace engine;

namespace kit_test {
namespace {

// "Fire1" is also bound to the left Control key, which crouches; press it by its mouse button.
constexpr KeyCode kAttackKey = KeyCode::Mouse0;

// A frame is 0.02 s, so presses 15 frames apart are 0.3 s apart. The count of "Attack" cross-fades
// shows whether a press started an attack, which currentAttackNumber can't when it stays at 1.
class AttackTest : public KitSceneTest {
 protected:
  void Stand() {
    Floor();
    Player({0, 0.1f, 0}, 0, true);
    Frames(20);
    ASSERT_TRUE(player->grounded.currentlyGrounded);
  }
  // Dereferences the component, so it needs a player built with the animated flag, as Stand()
  // does.
  Animator& Anim() { return *player->GetComponent<Animator>(); }
  void Attack() { TapKey(kAttackKey); }
};

TEST_F(AttackTest, GroundComboTable) {
  struct Case {
    const char* name;
    std::vector<int> gaps;  // frames between presses
    std::vector<int> numbers;
    int played;  // "Attack" cross-fades
  };
  // In the last row the second press, 0.1 s after the first, plays nothing and leaves the number
  // at 1. The third comes 0.4 s after the first, still inside 0.5 s, and gets 2.
  const Case cases[] = {
      {"a combo of three, then a new one", {15, 15, 15}, {1, 2, 3, 1}, 4},
      {"more than 0.5 s apart restarts", {30, 30}, {1, 1, 1}, 3},
      {"a press inside the 0.2 s wait is lost", {5, 15}, {1, 1, 2}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rebuild();
    Stand();
    std::vector<int> numbers;
    Attack();
    numbers.push_back(player->currentAttackNumber);
    for (int gap : c.gaps) {
      // Attack() steps one frame itself, so gap - 1 frames here put the presses exactly gap frames
      // apart.
      Frames(gap - 1);
      Attack();
      numbers.push_back(player->currentAttackNumber);
    }
    EXPECT_EQ(numbers, c.numbers);
    EXPECT_EQ(Anim().CountCalls("CrossFade", "Attack"), c.played);
    Frames(1);
    EXPECT_FLOAT_EQ(Anim().GetFloat("attackNumber"),
                    static_cast<float>(player->currentAttackNumber));
  }
}

TEST_F(AttackTest, OneMidAirAttackPerStayInTheAir) {
  Stand();
  Tap("Jump");
  Frames(3);
  Attack();
  EXPECT_EQ(player->attackState, 1);
  EXPECT_EQ(player->currentAttackNumber, 1);
  Frames(15);
  Attack();
  EXPECT_EQ(player->currentAttackNumber, 1);
  EXPECT_EQ(Anim().CountCalls("CrossFade", "Attack"), 1);
  // A held take-off can be grounded and still in its jump, so both conditions are needed.
  ASSERT_TRUE(FramesUntil([&] { return player->grounded.currentlyGrounded && !player->inJump; }));
  Frames(15);
  Attack();
  EXPECT_EQ(player->attackState, 0);
  EXPECT_EQ(player->currentAttackNumber, 1);  // a fresh ground combo
  EXPECT_EQ(Anim().CountCalls("CrossFade", "Attack"), 2);
}

TEST_F(AttackTest, ACrouchAttackNeedsHalfASecondSinceTheLastAttack) {
  Stand();
  Attack();
  TapKey(KeyCode::LeftControl);
  ASSERT_TRUE(player->crouching);
  Frames(3);
  Attack();  // 0.1 s after the ground attack
  Frames(2);
  EXPECT_EQ(player->currentAttackNumber, 1);
  Frames(25);
  // 33 frames (0.66 s) after the first attack. The number goes on to 2, where a ground attack this
  // late would restart at 1.
  Attack();
  Frames(1);
  EXPECT_EQ(player->attackState, 2);
  EXPECT_EQ(player->currentAttackNumber, 2);
  EXPECT_EQ(Anim().CountCalls("CrossFade", "Attack"), 2);
  const AnimatorCall* state = Anim().LastCall("SetFloat", "attackState");
  ASSERT_NE(state, nullptr);
  EXPECT_FLOAT_EQ(state->value, 2);
}

TEST_F(AttackTest, HoldingTheCrouchKeyFreezesTheAttackTimers) {
  Stand();
  Attack();
  Frames(3);
  const float timer = player->attackTimer;
  Input::SimulateKeyDown(KeyCode::LeftControl);
  Frames(20);
  // A running timer would have gained 0.4 s in these 20 frames.
  EXPECT_EQ(player->attackTimer, timer);
  Input::SimulateKeyUp(KeyCode::LeftControl);
  Frames(1);
  EXPECT_GT(player->attackTimer, timer);
}

TEST_F(AttackTest, AnEmptyGroundListMakesEveryComboEmpty) {
  Stand();
  player->attacking.ground.numberAndStrengthOfAttacks.clear();
  // Read in the air, so the empty ground list must bring the total to 0 there too.
  Tap("Jump");
  Frames(3);
  EXPECT_EQ(player->totalAttackNumber, 0);
}

TEST_F(AttackTest, WaitingForTheAnimationWithoutAnAnimatorCountsAsFinished) {
  Floor();
  Player({0, 0.1f, 0});
  player->attacking.ground.waitingBeforeAttackingAgain.waitForAnimationToFinish = true;
  Frames(20);
  // With no Animator to wait for, two presses 15 frames apart must still advance the combo.
  Attack();
  Frames(14);
  Attack();
  EXPECT_EQ(player->currentAttackNumber, 2);
}

}  // namespace
}  // namespace kit_test
