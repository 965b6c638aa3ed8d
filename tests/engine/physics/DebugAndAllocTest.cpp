// The debug line sink, and casts that must not allocate.
#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "PhysicsTestUtil.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

// The physics library allocates through its own hook; count those too.
void* CountingAlloc(size_t n) {
  if (g_counting) ++g_allocations;
  return std::malloc(n);
}
const bool g_hooked = [] {
  btAlignedAllocSetCustom(&CountingAlloc, &std::free);
  return true;
}();
}  // namespace

// The address sanitizer brings its own allocation functions; there only the physics library's
// allocations are counted.
#ifndef __SANITIZE_ADDRESS__
void* operator new(std::size_t n) {
  if (g_counting) ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Out of line, so the compiler does not pair the frees with the news above and warn.
[[gnu::noinline]] void ReleaseBlock(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p) noexcept {
  ReleaseBlock(p);
}
void operator delete(void* p, std::size_t) noexcept {
  ReleaseBlock(p);
}
#endif

namespace engine::test {
namespace {

using DebugAndAllocTest = PhysicsTest;

TEST_F(DebugAndAllocTest, LinesLiveForTheirDuration) {
  scene.Step();
  DebugDraw::Line({0, 0, 0}, {1, 0, 0}, Color::Red());
  DebugDraw::Ray({0, 0, 0}, {0, 2, 0}, Color::Green(), 0.1f, false);
  ASSERT_EQ(DebugDraw::Count(), 2);
  EXPECT_EQ(DebugDraw::Lines()[1].end.y, 2);
  EXPECT_TRUE(DebugDraw::Lines()[1].isRay);
  EXPECT_FALSE(DebugDraw::Lines()[1].depthTest);
  scene.Step();  // the one-frame line is gone, the timed one stays for 0.1 s
  ASSERT_EQ(DebugDraw::Count(), 1);
  EXPECT_EQ(DebugDraw::Lines()[0].color, Color::Green());
  scene.Step(10);
  EXPECT_EQ(DebugDraw::Count(), 0);
}

TEST_F(DebugAndAllocTest, CastsDoNotAllocate) {
  Floor();
  for (int i = 0; i < 20; ++i) Box("Box" + std::to_string(i), {i * 2.0f, 1, 5});
  GameObject* body = Object("Body", {0, 3, 0});
  Box("Part", {0, 3, 0}, Vector3::One(), &body->GetTransform());
  body->AddComponent<Rigidbody>()->SetIsKinematic(true);
  auto* mesh = Object("Mesh", {0, 0, -10})->AddComponent<MeshCollider>();
  mesh->SetMesh({{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}}, {0, 1, 2});
  RaycastHit hit;
  std::vector<RaycastHit> hits;
  auto casts = [&] {
    int n = 0;
    for (int i = 0; i < 20; ++i) {
      n += Physics::Raycast({i * 2.0f, 1, 0}, {0, 0, 1}, hit);
      n += Physics::Linecast({i * 2.0f, 5, 5}, {i * 2.0f, -1, 5}, hit);
      n += Physics::Raycast({0, 10, 0}, {0, -1, 0});
      n += Physics::SphereCast({i * 2.0f, 1, 0}, 0.3f, {0, 0, 1}, hit);
      n += Physics::BoxCast({i * 2.0f, 1, 0}, {0.2f, 0, 0.2f}, {0, 0, 1}, hit);
      n += Physics::CapsuleCast({i * 2.0f, 1, 0}, {i * 2.0f, 2, 0}, 0.2f, {0, 0, 1}, hit);
      n += Physics::RaycastAll({i * 2.0f, 5, 5}, {0, -1, 0}, hits);
    }
    return n;
  };
  const int warm = casts();  // first casts may size the reused buffers
  g_allocations = 0;
  g_counting = true;
  const int n = casts();
  g_counting = false;
  EXPECT_EQ(n, warm);
  EXPECT_GT(n, 100);
  EXPECT_TRUE(g_hooked);
  EXPECT_EQ(g_allocations.load(), 0);
}

}  // namespace
}  // namespace engine::test
