/*
 * Fills the screen after a race and offers the choices that fit the season result. UpdateFinishUi
 * writes the leaderboard and the record line, hides last race's choices and hands over to the
 * coroutine handler, which leads to OnFillAnimFinished and from there to ShowFinishChoices. A
 * button press only reports a FinishAction to the game manager, which acts on it. The leaderboard
 * fillers size the rows first, because the number of active rows decides which places can be
 * written.
 */
#include "ui/FinishUi.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/AdsController.h"
#include "game/AnalyticsManager.h"
#include "game/GameManager.h"
#include "game/RecordKeeper.h"
#include "game/SeasonProgress.h"
#include "race/BasicCoroutineHandler.h"
#include "race/Controller.h"
#include "race/FirebaseController.h"
#include "ui/MultiLanguageControl.h"
#include "ui/ProgressBarScript.h"

namespace GameUI {
namespace {

void SetActive(engine::Button* button, bool active) {
  if (button) button->GetGameObject().SetActive(active);
}

// Inserted text is not scanned again, so with may itself contain what. "a*b" with "12" for '*'
// gives "a12b".
std::string Replace(std::string text, char what, const std::string& with) {
  std::string out;
  for (char c : text) {
    if (c == what)
      out += with;
    else
      out += c;
  }
  return out;
}

const WorldRecordData& WorldRecords() {
  // Static, so that the reference returned when there is no director or table stays valid after
  // the call.
  static const WorldRecordData none;
  const GameManager* director = GameManager::Instance.Get();
  return director && director->worldRecord ? *director->worldRecord : none;
}

}  // namespace

// --- LeaderboardItem ---

void LeaderboardItem::Awake() {
  background = GetComponent<engine::Image>();
}

void LeaderboardItem::SetItem(int place, const std::string& name, bool isPlayer) {
  if (rankText) rankText->SetText(engine::Format("{0}.", place));
  if (playerNameText) playerNameText->SetText(name);
  // First place shows the crown instead of its number. Both are set on each call, so a row that
  // once held the winner gets its number back when it is refilled.
  if (crownImage) crownImage->GetGameObject().SetActive(place == 1);
  if (rankText) rankText->GetGameObject().SetActive(place != 1);
  if (background) background->color = isPlayer ? firstPlayerBgColor : defaultBgColor;
  if (playerNameText) playerNameText->color = isPlayer ? firstPlayerNameColor : defaultNameColor;
}

// --- LeaderboardPanel ---

void LeaderboardPanel::ResizeRows() {
  const GameManager* director = GameManager::Instance.Get();
  const int n = director ? director->GetActivePlayerCount() : 0;
  float height = kBoardExtraHeight;
  // The board grows by the top padding, a gap between each two rows and the used rows' own
  // heights. Five rows of 60 with a spacing of 4 and a padding of 10 add 10 + 16 + 300 = 326 to
  // the extra height.
  if (leaderBoardLayout)
    height += static_cast<float>(leaderBoardLayout->padding.top) +
              leaderBoardLayout->spacing * static_cast<float>(n - 1);
  for (size_t i = 0; i < leaderBoardItems.size(); ++i) {
    LeaderboardItem* row = leaderBoardItems[i];
    if (!row) continue;
    const bool used = static_cast<int>(i) < n;
    row->GetGameObject().SetActive(used);
    if (used) height += engine::EnsureRectTransform(row->GetGameObject()).SizeDelta().y;
  }
  if (leaderBoard) leaderBoard->SetSizeDelta({leaderBoard->SizeDelta().x, height});
}

// Rows are counted as active in the hierarchy, so under an inactive parent the count is 0 and
// SetRow drops every row. The board must be visible before it is filled.
int LeaderboardPanel::GetActiveRowCount() const {
  int count = 0;
  for (const LeaderboardItem* row : leaderBoardItems)
    if (row && row->GetGameObject().ActiveInHierarchy()) ++count;
  return count;
}

// Rows outside the active range are dropped silently. The fillers rely on this when more racers
// have finished than there are rows: FillFromLastPlace then asks for negative rows.
void LeaderboardPanel::SetRow(int row, int place, const std::string& name, bool isPlayer) {
  if (row < 0 || row >= GetActiveRowCount() || row >= static_cast<int>(leaderBoardItems.size()))
    return;
  if (LeaderboardItem* item = leaderBoardItems[row]) item->SetItem(place, name, isPlayer);
}

// For modes where the first to finish takes the last place. With 5 rows and 2 finished,
// finished[0] goes to row 4 as place 5 and finished[1] to row 3 as place 4.
void LeaderboardPanel::FillFromLastPlace() {
  ResizeRows();
  const GameManager* director = GameManager::Instance.Get();
  if (!director) return;
  const std::vector<Controller*>& finished = director->GetFinishedPlayers();
  const int a = GetActiveRowCount();
  const int count = static_cast<int>(finished.size());
  if (count > kWarnFinishedCount)
    engine::Log::Warning("finished count more than 5! : " + engine::ToText(a - 1));
  for (int k = 0; k < count; ++k) {
    const Controller* racer = finished[k];
    if (!racer) continue;
    SetRow(a - 1 - k, a - k, racer->GetPlayerName(), !racer->isAIPlayer);
  }
  // The top places are still open; in the same example rows 0 to 2 show "?" as places 1 to 3.
  for (int i = 0; i < a - count; ++i) SetRow(i, i + 1, "?", false);
}

// Here the order of finishing is the order of places. With 2 of 5 finished, rows 0 and 1 get names
// and rows 2 to 4 show "?" as places 3 to 5.
void LeaderboardPanel::FillFromFirstPlace() {
  ResizeRows();
  const GameManager* director = GameManager::Instance.Get();
  if (!director) return;
  const std::vector<Controller*>& finished = director->GetFinishedPlayers();
  const int count = static_cast<int>(finished.size());
  for (int i = 0; i < count; ++i) {
    const Controller* racer = finished[i];
    if (!racer) continue;
    SetRow(i, i + 1, racer->GetPlayerName(), !racer->isAIPlayer);
  }
  for (int i = count; i < GetActiveRowCount(); ++i) SetRow(i, i + 1, "?", false);
}

// --- FinishUi ---

void FinishUi::Bind(engine::Button* button, int action) {
  // Listeners add up, so binding a button again without RemoveAllListeners would send two actions
  // for one tap. The listener keeps only the action and finds the director at the time of the tap.
  if (!button) return;
  button->onClick.AddListener([action] {
    if (GameManager* director = GameManager::Instance.Get())
      director->SetUserActionOnFinish(static_cast<FinishAction>(action));
  });
}

void FinishUi::Start() {
  Bind(returnToMainMenuButton, static_cast<int>(FinishAction::Exit));
  Bind(tryAgainWithoutVideoButton, static_cast<int>(FinishAction::TryAgain));
  // Both try-again buttons report the same action, so the action alone does not tell which one was
  // pressed.
  Bind(tryAgainVideoButton, static_cast<int>(FinishAction::TryAgain));
  Bind(seasonCompletedButton, static_cast<int>(FinishAction::CompleteSeason));
  Bind(nextMatchButton, static_cast<int>(FinishAction::NextLevel));
}

void FinishUi::FillRecordLine(int mapIndex) {
  const float best = RecordKeeper::Instance().GetRecords().GetBestTime(mapIndex);
  const WorldRecordData& table = WorldRecords();
  if (worldRecordSec)
    worldRecordSec->SetText(engine::FormatNumber(table.GetWorldRecord(mapIndex), "###.##"));
  const float score = table.GetRecordGapScore(mapIndex, best);
  // A best time of 0 or less counts as no record yet. The world record above is already written by
  // then and stays visible.
  if (best <= 0) {
    if (personalRecordSec) personalRecordSec->SetText("-");
    if (percentageText) percentageText->SetText("-");
    return;
  }
  const std::string bestText = engine::FormatNumber(best, "00.00");
  if (personalRecordSec) personalRecordSec->SetText(bestText);
  const MultiLanguageControl* language = MultiLanguageControl::Instance.Get();
  const bool english = !language || language->CurrentLanguage() == Language::EN;
  std::string sentence;
  // The two sentences use the score differently: for 12.5 the English one shows 100 - 12.5 = 87.5,
  // while the translation gets 12.5 in place of '*' and the best time in place of '#'. A missing
  // language control counts as English.
  if (english) {
    sentence = "Your Score is Better Than " + engine::FormatNumber(100.0f - score, "##.##") +
               "% of Racers";
  } else {
    sentence = Replace(MultiLanguageControl::GetText("percentSentence"), '*',
                       engine::FormatNumber(score, "##.##"));
    sentence = Replace(std::move(sentence), '#', bestText);
  }
  if (percentageText) percentageText->SetText(sentence);
}

void FinishUi::UpdateFinishUi(GameMode mode, int) {
  if (mode == GameMode::fixedLap)
    leaderBoardPanel.FillFromFirstPlace();
  else
    leaderBoardPanel.FillFromLastPlace();

  if (FirebaseController::ShowRecordOnFinishUi.Value()) {
    const GameManager* director = GameManager::Instance.Get();
    FillRecordLine(director ? director->currentMapIndex : 0);
  } else if (recordPanel) {
    recordPanel->SetActive(false);
  }

  // ShowFinishChoices only switches choices on, so last race's buttons have to be hidden here.
  SetActive(tryAgainWithoutVideoButton, false);
  SetActive(tryAgainVideoButton, false);
  SetActive(seasonCompletedButton, false);
  SetActive(nextMatchButton, false);
  if (triangle) triangle->GetGameObject().SetActive(false);
  // Until the new choices come, a tap on return only leaves: the last race's binding (complete
  // the season, say) must not run twice.
  if (returnToMainMenuButton) {
    returnToMainMenuButton->onClick.RemoveAllListeners();
    Bind(returnToMainMenuButton, static_cast<int>(FinishAction::Exit));
  }

  waitingForFillAnim_ = true;
  // Both callbacks go through a handle because the panel can be destroyed during the wait.
  engine::Handle<FinishUi> self(this);
  BasicCoroutineHandler* waits = BasicCoroutineHandler::Instance.Get();
  if (!waits) {
    // With no handler to wait on, the choices are offered straight away instead of not at all.
    OnFillAnimFinished();
    return;
  }
  waits->WaitUntil(
      [self] {
        const FinishUi* panel = self.Get();
        return panel && panel->progressBarScript && panel->progressBarScript->FillAnimRunning();
      },
      [self] {
        if (FinishUi* panel = self.Get()) panel->OnFillAnimFinished();
      });
}

void FinishUi::OnFillAnimFinished() {
  waitingForFillAnim_ = false;
  const SeasonProgress& progress = SeasonProgress::GetInstance();
  // False only for a failed level at stage 1 or later, with the rewarded retry switched on and no
  // video ready. ShowFinishChoices would then show a video button with nothing to play, so the
  // player is left with the return button, still bound to Exit.
  const bool offered = progress.result != SeasonResult::Failed ||
                       AdsController::isRewardedVideoReady() || progress.GetCurrentStage() < 1 ||
                       !FirebaseController::SeasonRewardedStatus.Value();
  if (offered) ShowFinishChoices();
}

void FinishUi::ShowFinishChoices() {
  if (triangle) triangle->GetGameObject().SetActive(true);
  if (returnToMainMenuButton) {
    // UpdateFinishUi has already bound Exit, so the old listener is removed to keep one tap to one
    // action.
    returnToMainMenuButton->onClick.RemoveAllListeners();
    Bind(returnToMainMenuButton, static_cast<int>(FinishAction::Exit));
  }
  const SeasonProgress& progress = SeasonProgress::GetInstance();
  switch (progress.result) {
    case SeasonResult::SeasonCompleted:
      SetActive(seasonCompletedButton, true);
      if (returnToMainMenuButton) {
        // Once the season is complete, leaving must complete it too, so return sends
        // CompleteSeason in place of Exit.
        returnToMainMenuButton->onClick.RemoveAllListeners();
        Bind(returnToMainMenuButton, static_cast<int>(FinishAction::CompleteSeason));
      }
      break;
    case SeasonResult::LevelCompleted:
      SetActive(nextMatchButton, true);
      break;
    case SeasonResult::Failed:
      // The retry is free at stage 0, or at any stage while the rewarded retry is switched off.
      // Otherwise it costs a video, and only that button is reported to analytics as shown.
      if (progress.GetCurrentStage() == 0 || !FirebaseController::SeasonRewardedStatus.Value()) {
        SetActive(tryAgainWithoutVideoButton, true);
      } else {
        SetActive(tryAgainVideoButton, true);
        if (AnalyticsManager* analytics = AnalyticsManager::instance.Get())
          analytics->RewardedButtonShown();
      }
      break;
  }
  if (triangle && progressBarScript) {
    engine::Vector3 at = triangle->GetTransform().Position();
    // Only x follows the bar; the triangle keeps its own height and depth.
    at.x = progressBarScript->GetCurrentBarPosition().x;
    triangle->GetTransform().SetPosition(at);
  }
}

}  // namespace GameUI
