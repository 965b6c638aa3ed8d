// The app's scenes by build index, each built in code, and loading one by index while a scene
// runs. Index 0 is the game scene. A load asked for during a frame happens once that frame is
// over: the running scene is torn down (which resets every static) and the target is built
// afresh, so a component may ask to load the very scene it lives in.
//
//   engine::SceneList scenes;
//   scenes.Add("game", [&](engine::Scene& s) { race = content::BuildRaceScene(s); });
//   scenes.Open(0);
//   while (running) scenes.Step();   // engine::LoadScene(0) from a component rebuilds scene 0
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class SceneList {
 public:
  // Fills a fresh scene (objects, frame settings); the scene loads on its first step.
  using Build = std::function<void(Scene&)>;

  SceneList();
  ~SceneList();
  SceneList(const SceneList&) = delete;
  SceneList& operator=(const SceneList&) = delete;

  // The list the app runs, while one exists; the most recent one when several do.
  static SceneList* Current();

  // Adds a scene to the end; returns its build index.
  int Add(std::string name, Build build);
  int Count() const { return static_cast<int>(entries_.size()); }
  const std::string& Name(int index) const { return entries_.at(index).name; }

  // Tears the active scene down and builds scene `index` now. False, nothing changed, for an
  // index not in the list. Not for use inside a frame: components use LoadScene.
  bool Open(int index);
  Scene* Active() const { return active_.get(); }
  int ActiveIndex() const { return activeIndex_; }  // -1 before the first Open
  // Scenes built so far, the first Open included.
  int LoadCount() const { return loads_; }

  // Asks for scene `index` to be built once the current frame is over; a later request in the
  // same frame replaces an earlier one. False for an index not in the list.
  bool RequestLoad(int index);
  bool LoadPending() const { return pending_ >= 0; }

  // One frame of the active scene (none: nothing), then the load asked for during it.
  void Step();
  void Step(int frames);

 private:
  struct Entry {
    std::string name;
    Build build;
  };
  std::vector<Entry> entries_;
  std::unique_ptr<Scene> active_;
  int activeIndex_ = -1;
  int pending_ = -1;
  int loads_ = 0;
  SceneList* previous_ = nullptr;
};

// Loads scene `index` of the running list at the end of this frame. False, with a warning,
// when no list runs or the index is not in it.
bool LoadScene(int index);
// Build index of the active scene of the running list; -1 without one.
int ActiveSceneIndex();

}  // namespace engine
