// Steps a race scene whose loading has finished until its loading panel, which takes taps while
// it fades, has removed itself. The handle reads empty once it has.
#pragma once

#include "content/interface/Interface.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace interface_test {

inline engine::Handle<engine::GameObject> StepUntilLoadingPanelGone(engine::Scene& scene,
                                                                    const content::Interface& ui,
                                                                    int maxFrames) {
  const engine::Handle<engine::GameObject> panel(&ui.loading->GetGameObject());
  for (int i = 0; i < maxFrames && panel && panel->ActiveInHierarchy(); ++i) scene.Step();
  return panel;
}

}  // namespace interface_test
