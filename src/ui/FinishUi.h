// The finish panel after a normal race: the race's leaderboard, the season progress bar, the
// player's record line for the map and, once the bar has filled, the choices of what comes next.
// The leaderboard is refreshed by the race director while racers keep finishing.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "race/GameMode.h"
#include "ui/UiPanelBase.h"

namespace GameUI {

class ProgressBarScript;

// One row of the leaderboard.
class LeaderboardItem : public engine::Behaviour {
  ENGINE_COMPONENT(LeaderboardItem)
 public:
  engine::Text* rankText = nullptr;
  engine::Text* playerNameText = nullptr;
  engine::Image* crownImage = nullptr;  // place 1, instead of the number
  engine::Color firstPlayerBgColor, defaultBgColor;
  engine::Color firstPlayerNameColor, defaultNameColor;
  engine::Image* background = nullptr;  // the row's own image, taken at creation

  void Awake() override;
  // "{0}." place, the name, the crown for place 1, the player's colours when isPlayer.
  void SetItem(int place, const std::string& name, bool isPlayer);
};

class LeaderboardPanel {
 public:
  // Writes past this many finished racers are told in the log (more rows are fine).
  static constexpr int kWarnFinishedCount = 5;
  // Part of the board's height beside the rows and gaps.
  static constexpr float kBoardExtraHeight = 45;

  engine::RectTransform* leaderBoard = nullptr;
  engine::VerticalLayoutGroup* leaderBoardLayout = nullptr;
  std::vector<LeaderboardItem*> leaderBoardItems;  // top row first

  // Bottom-up from the finished list (battleRoyale): the first out takes the last place.
  void FillFromLastPlace();
  // Top-down from the finished list (fixedLap).
  void FillFromFirstPlace();
  // Rows for the race's racers shown, the others hidden; the board's height follows.
  void ResizeRows();
  int GetActiveRowCount() const;

 private:
  // A row outside the rows in use is not written.
  void SetRow(int row, int place, const std::string& name, bool isPlayer);
};

class FinishUi : public UiPanelBase {
  ENGINE_COMPONENT(FinishUi)
 public:
  ProgressBarScript* progressBarScript = nullptr;
  LeaderboardPanel leaderBoardPanel;
  engine::Button* returnToMainMenuButton = nullptr;
  engine::Button* tryAgainWithoutVideoButton = nullptr;
  engine::Button* tryAgainVideoButton = nullptr;
  engine::Button* seasonCompletedButton = nullptr;
  engine::Button* nextMatchButton = nullptr;
  engine::RectTransform* triangle = nullptr;  // marks where the bar ends
  engine::GameObject* recordPanel = nullptr;
  engine::Text* percentageText = nullptr;
  engine::Text* worldRecordSec = nullptr;
  engine::Text* personalRecordSec = nullptr;

  void Start() override;

  // Fills the panel for the race just over (place is the player's, unused here).
  void UpdateFinishUi(GameMode mode, int place);
  void OnFillAnimFinished();
  void ShowFinishChoices();
  // From UpdateFinishUi until its wait for the season bar is over and the choices (if any) are
  // offered.
  bool WaitingForFillAnim() const { return waitingForFillAnim_; }
  // The record line of the map: world record, best time and the sentence on the score.
  void FillRecordLine(int mapIndex);

 private:
  static void Bind(engine::Button* button, int action);

  bool waitingForFillAnim_ = false;
};

}  // namespace GameUI
