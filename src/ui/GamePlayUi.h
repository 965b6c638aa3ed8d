// The in-race display: the lap counter with the final-lap banner, the elimination line of
// battle-royale races, the gold and, in a world-record run, the running race time.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "ui/FinalLapTextAnim.h"
#include "ui/UiPanelBase.h"

namespace GameUI {

class GamePlayUi : public UiPanelBase {
  ENGINE_COMPONENT(GamePlayUi)
 public:
  static constexpr const char* kTimeFormat = "00.00";

  engine::GameObject* lapGo = nullptr;
  engine::Text* lapText = nullptr;
  engine::GameObject* eliminateGo = nullptr;
  engine::Text* eliminateText = nullptr;
  engine::GameObject* goldPanel = nullptr;
  engine::Text* goldText = nullptr;
  engine::GameObject* timePanel = nullptr;  // world-record runs
  engine::Text* timeText = nullptr;
  FinalLapTextAnim* finalLapTextAnim = nullptr;

  // Refreshes every block the same way whether shown or hidden.
  void Show(bool show) override;
  // Shows lap completed + 1 of total; the last lap reads "finalLap" and pops the banner.
  void SetLapCount(int completedLaps, int totalLaps);
  // Names the runner in last place, in its colour.
  void SetEliminateInfo(int playerId, const std::string& playerName, engine::Color playerColor);

  void OnGoldCountChanged(int goldCount);
  void OnRaceTimerTick(float elapsedSeconds);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void AttachRaceTimer(bool attach);
};

// "<color=#RRGGBB>name</color>": the name in the colour, alpha ignored.
std::string ColoredName(const std::string& name, engine::Color color);

}  // namespace GameUI
