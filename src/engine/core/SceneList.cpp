/*
 * Keeps scenes as pairs of name and build function and has at most one built at a time. A load
 * asked for by index is only noted in pending_; Step carries it out after the scene's own frame,
 * so the scene is not destroyed under the component that asked. The free functions find the list
 * through g_list, which each new list takes over and hands back when destroyed.
 */
#include "engine/core/SceneList.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
SceneList* g_list = nullptr;
}

SceneList::SceneList() : previous_(g_list) {
  g_list = this;
}

SceneList::~SceneList() {
  // The scene is torn down while Current() can still return this list.
  active_.reset();
  if (g_list == this) g_list = previous_;
}

SceneList* SceneList::Current() {
  return g_list;
}

int SceneList::Add(std::string name, Build build) {
  entries_.push_back({std::move(name), std::move(build)});
  return Count() - 1;
}

bool SceneList::Open(int index) {
  if (index < 0 || index >= Count()) return false;
  // Cleared before the build, so a load requested by the build function stays pending.
  pending_ = -1;
  // The old scene goes first: its teardown resets the statics the new one sets up.
  active_.reset();
  active_ = std::make_unique<Scene>(entries_[index].name);
  activeIndex_ = index;
  ++loads_;
  entries_[index].build(*active_);
  return true;
}

bool SceneList::RequestLoad(int index) {
  if (index < 0 || index >= Count()) return false;
  pending_ = index;
  return true;
}

void SceneList::Step() {
  if (!active_) return;
  active_->Step();
  if (pending_ >= 0) Open(pending_);
}

void SceneList::Step(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

bool LoadScene(int index) {
  SceneList* list = SceneList::Current();
  if (!list) {
    Log::Warning("scene " + ToText(index) + " cannot be loaded: the app runs no scene list");
    return false;
  }
  if (!list->RequestLoad(index)) {
    Log::Warning("scene " + ToText(index) + " is not in the scene list (" + ToText(list->Count()) +
                 " scenes)");
    return false;
  }
  return true;
}

int ActiveSceneIndex() {
  const SceneList* list = SceneList::Current();
  return list ? list->ActiveIndex() : -1;
}

}  // namespace engine
