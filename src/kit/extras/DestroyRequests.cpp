#include "kit/extras/DestroyRequests.h"

#include <cstdint>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace kit {

namespace {
// Instance ids are never reused, so a marked id never names a later object.
std::unordered_set<int64_t>& Marked() {
  static std::unordered_set<int64_t> ids;
  return ids;
}
}  // namespace

void RequestDestroy(engine::GameObject& go) {
  Marked().insert(go.InstanceId());
  go.GetScene().Destroy(&go);
}

bool DestroyRequested(const engine::GameObject& go) {
  return go.IsDestroyed() || Marked().count(go.InstanceId()) != 0;
}

}  // namespace kit
