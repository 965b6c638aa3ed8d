#include "game/ZarvSceneGec.h"

#include "engine/core/SceneList.h"
#include "engine/input/Input.h"

void ZarvSceneGec::Start() {
  // A scene run on its own, outside the app's list, has nothing to hand over to.
  if (!loadOnStart || !engine::SceneList::Current()) return;
  if (engine::ActiveSceneIndex() != kTargetScene) engine::LoadScene(kTargetScene);
}

void ZarvSceneGec::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::L)) engine::LoadScene(kTargetScene);
}
