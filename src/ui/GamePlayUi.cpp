#include "ui/GamePlayUi.h"

#include "engine/core/Format.h"
#include "game/GameManager.h"
#include "game/RecordKeeper.h"
#include "race/FirebaseController.h"
#include "ui/InterfaceTexts.h"

namespace GameUI {
namespace {

void SetActive(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

void SetText(engine::Text* text, std::string value) {
  if (text) text->SetText(std::move(value));
}

// A bonus level with at most this many laps shows no lap counter; below the banner's limit it
// pops no banner.
constexpr int kBonusLapsWithoutCounter = 1;
constexpr int kBonusLapsForBanner = 2;

}  // namespace

std::string ColoredName(const std::string& name, engine::Color color) {
  return "<color=#" + engine::ColorToHex(color) + ">" + name + "</color>";
}

void GamePlayUi::Show(bool show) {
  UiPanelBase::Show(show);
  const GameManager* director = GameManager::Instance.Get();
  const bool bonus = director && director->IsInBonusMode();
  const bool record = director && director->IsInRecordMode();

  const bool fixedLap = director && director->GetCurrentGameMode() == GameMode::fixedLap;
  SetActive(lapGo, fixedLap || FirebaseController::ShowLapOnBR);
  if (bonus && FirebaseController::LapCountOnBonus <= kBonusLapsWithoutCounter)
    SetActive(lapGo, false);
  if (director) SetLapCount(0, director->lapCount);

  SetActive(eliminateGo, false);

  SetText(goldText, engine::ToText(director ? director->GoldCount() : 0));
  SetActive(goldPanel, FirebaseController::InGameGold || bonus);

  SetActive(timePanel, record);
  if (record) SetText(timeText, engine::FormatNumber(0.0f, kTimeFormat));
  AttachRaceTimer(record);
}

void GamePlayUi::SetLapCount(int completedLaps, int totalLaps) {
  const int shown = completedLaps + 1;
  if (shown > totalLaps) return;  // the race is over
  SetText(lapText, engine::ToText(shown) + "/" + engine::ToText(totalLaps));
  if (shown != totalLaps) return;
  SetText(lapText, GetText("finalLap"));
  const GameManager* director = GameManager::Instance.Get();
  const bool bonus = director && director->IsInBonusMode();
  if (bonus && FirebaseController::LapCountOnBonus < kBonusLapsForBanner) return;
  if (finalLapTextAnim) finalLapTextAnim->StartAnimation();
}

void GamePlayUi::SetEliminateInfo(int, const std::string& playerName, engine::Color playerColor) {
  SetActive(eliminateGo, true);
  SetText(eliminateText,
          ReplaceStars(GetText("eliminateText"), ColoredName(playerName, playerColor)));
}

void GamePlayUi::OnGoldCountChanged(int goldCount) {
  SetText(goldText, engine::ToText(goldCount));
}

void GamePlayUi::OnRaceTimerTick(float elapsedSeconds) {
  SetText(timeText, engine::FormatNumber(elapsedSeconds, kTimeFormat));
}

// Every switch in record mode asks to attach: the handler goes on once, and off entirely.
void GamePlayUi::AttachRaceTimer(bool attach) {
  engine::Event<float>& tick = RecordKeeper::Instance().onTimerTick;
  tick.Remove(this, &GamePlayUi::OnRaceTimerTick);
  if (attach) tick.Add(this, &GamePlayUi::OnRaceTimerTick);
}

void GamePlayUi::OnEnable() {
  GameManager::GoldCountChanged.Add(this, &GamePlayUi::OnGoldCountChanged);
}

void GamePlayUi::OnDisable() {
  GameManager::GoldCountChanged.Remove(this, &GamePlayUi::OnGoldCountChanged);
}

void GamePlayUi::OnDestroy() {
  AttachRaceTimer(false);
}

}  // namespace GameUI
