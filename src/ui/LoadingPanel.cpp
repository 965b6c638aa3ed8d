#include "ui/LoadingPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/GameManager.h"
#include "ui/InterfaceTexts.h"

namespace GameUI {
namespace {

engine::Tween FadeOut(engine::Graphic& graphic, float duration) {
  engine::Handle<engine::Graphic> g(&graphic);
  return engine::Tween::FadeAlpha([g] { return g ? g->color : engine::Color::Clear(); },
                                  [g](engine::Color c) {
                                    if (g) g->color = c;
                                  },
                                  0.0f, duration)
      .SetLink(&graphic.GetGameObject());
}

}  // namespace

void LoadingPanel::Start() {
  StartRoutine(LoadingRoutine());
}

engine::Routine LoadingPanel::LoadingRoutine() {
  const std::string label = GetText("loading");
  for (int dots = 1; dots <= kDots; ++dots) {
    if (loadingText) loadingText->SetText(label + std::string(dots, '.'));
    co_await engine::wait::Seconds(kDotTime);
  }
  isFinished = true;
  if (GameManager* director = GameManager::Instance.Get()) director->LoadingFinished();

  if (bgColor) FadeOut(*bgColor, kFadeTime);
  if (!loadingText) {
    DestroyPanel();
    co_return;
  }
  engine::Handle<LoadingPanel> self(this);
  FadeOut(*loadingText, kFadeTime).OnComplete([self] {
    if (self) self->DestroyPanel();
  });
}

void LoadingPanel::DestroyPanel() {
  engine::Destroy(&GetGameObject());
}

}  // namespace GameUI
