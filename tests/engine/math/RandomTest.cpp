/*
 * Pins down the random source from four sides: exact sequences for given seeds, the limits of each
 * range, scripted draws and the shared global source. Most tests compare a source with a second
 * one given the same seed, so an extra or missing draw shows up as a mismatch. Scripted values are
 * used up first, and the generator resumes where it had stopped.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/math/Random.h"

namespace engine {
namespace {

TEST(RandomSequence, SameSeedSameSequenceEverywhere) {
  // Worked out independently from the documented xorshift128 and seeding: replays and saved
  // seeds depend on these never changing.
  RandomSource r(1);
  const float expected[] = {0.99968469f, 0.77426276f, 0.68098386f, 0.46045619f};
  for (float e : expected) EXPECT_FLOAT_EQ(r.Value(), e);
  RandomSource ints(12345);
  const int expectedInts[] = {1, 8, 1, 3, 1, 3, 3, 6};
  for (int e : expectedInts) EXPECT_EQ(ints.Range(0, 10), e);

  RandomSource a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const float va = a.Value();
    EXPECT_EQ(va, b.Value());
    differs |= va != c.Value();
  }
  EXPECT_TRUE(differs);
  a.Seed(42);
  RandomSource fresh(42);
  EXPECT_EQ(a.Value(), fresh.Value());
  // Saving after one draw shows that the state holds the position in the sequence, not just the
  // seed.
  const RandomSource::State saved = a.GetState();
  const float next = a.Value();
  a.SetState(saved);
  EXPECT_EQ(a.Value(), next);
}

TEST(RandomRanges, IntMaxIsExclusive) {
  RandomSource r(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = r.Range(-1, 3);
    ASSERT_GE(v, -1);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  // All four values must turn up, so a range that never reached -1 or 2 would fail here.
  EXPECT_EQ(seen, (std::set<int>{-1, 0, 1, 2}));
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  for (int i = 0; i < 100; ++i) {
    // The span is 4294967295, so computing max - min in int would overflow.
    const int v = r.Range(INT_MIN, INT_MAX);  // span wider than int
    ASSERT_LT(v, INT_MAX);
  }
}

TEST(RandomRanges, FloatsStayInsideBothEnds) {
  RandomSource r(9);
  double sum = 0;
  constexpr int kDraws = 10000;
  for (int i = 0; i < kDraws; ++i) {
    const float v = r.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
    const float f = r.Range(2.0f, -3.0f);  // either order
    ASSERT_GE(f, -3.0f);
    ASSERT_LE(f, 2.0f);
  }
  // The mean of 10000 even draws strays by about 0.003, so 0.02 leaves ample room, and the fixed
  // seed makes the result repeatable.
  EXPECT_NEAR(sum / kDraws, 0.5, 0.02);
  for (int i = 0; i < 100; ++i) {
    const Vector2 c = r.InsideUnitCircle();
    ASSERT_LE(c.SqrMagnitude(), 1.0f + 1e-5f);
    ASSERT_NEAR(r.OnUnitSphere().Magnitude(), 1.0f, 1e-5f);
    ASSERT_LE(r.InsideUnitSphere().Magnitude(), 1.0f + 1e-5f);
  }
}

TEST(RandomScript, QueuedValuesDriveTheNextDraws) {
  RandomSource r(3);
  RandomSource reference(3);
  // The first three values feed the float ranges, the next four the int ranges, and 0.25 is left
  // for Value().
  r.Script({1.0f, 0.0f, 0.5f, 0.0f, 0.5f, 0.999f, 1.0f, 0.25f});
  EXPECT_TRUE(r.Scripted());
  EXPECT_EQ(r.Range(0.1f, 0.3f), 0.3f);  // max inclusive, exactly
  EXPECT_EQ(r.Range(0.1f, 0.3f), 0.1f);
  EXPECT_EQ(r.Range(2.0f, 4.0f), 3.0f);
  EXPECT_EQ(r.Range(0, 10), 0);
  EXPECT_EQ(r.Range(0, 10), 5);
  EXPECT_EQ(r.Range(0, 10), 9);
  EXPECT_EQ(r.Range(0, 10), 9);  // 1.0 stays below the exclusive max
  EXPECT_EQ(r.Range(4, 4), 4);   // empty range takes no draw
  EXPECT_EQ(r.Value(), 0.25f);
  EXPECT_FALSE(r.Scripted());
  // The generator did not move while scripted.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(r.Value(), reference.Value());

  r.Script({0.5f, 0.5f});
  r.Script({0.75f});  // replaces
  EXPECT_EQ(r.Value(), 0.75f);
  EXPECT_FALSE(r.Scripted());
  r.Script({0.5f});
  r.ClearScript();
  EXPECT_FALSE(r.Scripted());
}

TEST(RandomGlobal, SharedSourceCanBeSeededAndScripted) {
  Random::InitState(99);
  RandomSource reference(99);
  EXPECT_EQ(Random::Value(), reference.Value());
  EXPECT_EQ(Random::Range(0, 100), reference.Range(0, 100));
  EXPECT_EQ(Random::Range(-1.0f, 1.0f), reference.Range(-1.0f, 1.0f));
  Random::Script({0.5f});
  EXPECT_TRUE(Random::Source().Scripted());
  EXPECT_EQ(Random::Range(0, 4), 2);
  // The scripted 0.5 went to the range above, so the shared generator is still level with the
  // reference.
  EXPECT_EQ(Random::Value(), reference.Value());
  EXPECT_EQ(&Random::Source(), &Random::Source());
}

}  // namespace
}  // namespace engine
