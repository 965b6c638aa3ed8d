// Path queries run every frame for every racer: they must not touch the heap.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"

namespace {
bool g_counting = false;
long g_allocations = 0;
std::vector<int>* volatile g_sink = nullptr;
}  // namespace

// Counts heap allocations of this test program while g_counting is set. (The compiler cannot
// see that the matching deletes below free what this new took from malloc.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (g_counting) ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
// The library's temporary buffers use the nothrow forms: they must take the same heap.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (g_counting) ++g_allocations;
  return std::malloc(n ? n : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace engine {
namespace {

class CountAllocations {
 public:
  CountAllocations() {
    g_allocations = 0;
    g_counting = true;
  }
  ~CountAllocations() { g_counting = false; }
  long Count() const { return g_allocations; }
};

TEST(NavAllocationTest, QueriesAndRequestsAllocateNothing) {
  Scene scene;
  auto* surface = scene.CreateGameObject("level")->AddComponent<NavMeshSurface>();
  surface->frame = NavFrame::XY();
  surface->geometry.AddRectXY({0, 0}, {40, 10}, 1.0f);
  for (int i = 0; i < 4; ++i)
    surface->geometry.AddBox(Vector3{8.0f + 8.0f * i, i % 2 ? 7.0f : 3.0f, 1}, Vector3{1, 6, 6});
  ASSERT_EQ(surface->Build(), NavBuildStatus::Ok);
  auto* agent = scene.CreateGameObject("agent")->AddComponent<NavMeshAgent>();
  scene.Step();
  const Vector3 finish{38, 5, 1};
  // Once first, so one-time growth of the request queue is out of the way.
  ASSERT_TRUE(agent->Warp({2, 5, 1}));
  ASSERT_TRUE(agent->SetDestination(finish));
  scene.Step(2);
  ASSERT_TRUE(agent->HasPath());

  Vector3 corners[NavPath::kMaxCorners];
  NavPath path;
  float total = 0;
  {
    CountAllocations count;
    for (int i = 0; i < 10; ++i) {
      const Vector3 from{2.0f + i, 5, 1};
      total += surface->Mesh().FindPath(from, finish, corners).length;
      NavLocation a, b;
      surface->Mesh().SamplePosition(from, {}, a);
      surface->Mesh().SamplePosition(finish, {}, b);
      total += surface->Mesh().FindPathBetween(a, b, path).length;
      agent->Warp(from);
      agent->SetDestination(finish);
      agent->CalculatePath(finish, path);
      total += path.Length();
    }
    EXPECT_EQ(count.Count(), 0);
  }
  {
    CountAllocations count;  // the counter itself works
    g_sink = new std::vector<int>(4);
    delete g_sink;
    EXPECT_GE(count.Count(), 2);
  }
  EXPECT_GT(total, 0.0f);
}

}  // namespace
}  // namespace engine
