/*
 * Runs the opponent search as a timed show: the bar grows while bot names fill the slots, then a
 * callback hands control back. Awake records the bar's full width, Start prepares the tips, and
 * Show picks title and tip for the game mode. StartForSearching activates and arranges the slots,
 * names the first one and starts the FillSearchSlots routine, which finds the rest. The routine
 * shares the bar width, the list of used names and the stored callback with these methods.
 */
#include "ui/SearchUi.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "race/BasicCoroutineHandler.h"
#include "ui/BotNames.h"
#include "ui/InterfaceTexts.h"

namespace GameUI {
namespace {

// The number of laps the classic tip names.
constexpr const char* kClassicLaps = "3";

}  // namespace

SearchUi::SearchUi() : botNames(kBotNames.begin(), kBotNames.end()) {}

void SearchUi::Awake() {
  // Measure first, then collapse: in the other order the full width would be recorded as 0 and the
  // bar could never grow.
  fullBarWidth = BarWidth();
  SetBarWidth(0);
}

void SearchUi::Start() {
  // The tips are looked up once here, whereas Show looks up the title each time. Until this has
  // run the lists are empty and Show leaves the tip text alone.
  lastManTips = {GetText("lastManTip1"), GetText("genericTip1"), GetText("genericTip2")};
  classicTips = {ReplaceStars(GetText("classicModeTip1"), kClassicLaps), GetText("genericTip1"),
                 GetText("genericTip2")};
  SetBarWidth(0);
}

void SearchUi::SetBarWidth(float width) {
  if (!loadingBar) return;
  engine::RectTransform& rect = loadingBar->GetRectTransform();
  rect.SetSizeDelta({width, rect.SizeDelta().y});
}

float SearchUi::BarWidth() const {
  return loadingBar ? loadingBar->GetRectTransform().GetRect().width : 0.0f;
}

void SearchUi::Show(bool show) {
  UiPanelBase::Show(show);
  if (!show) return;
  const GameManager* director = GameManager::Instance.Get();
  // Without a game manager the panel presents itself as battle royale.
  const bool battle = !director || director->GetCurrentGameMode() == GameMode::battleRoyale;
  const std::string title = GetText(battle ? "lastManStanding" : "classicMode");
  const std::vector<std::string>& tips = battle ? lastManTips : classicTips;
  if (titleText) titleText->SetText(title);
  if (titleTextUnderlay) titleTextUnderlay->SetText(title);
  if (titleImage) titleImage->sprite = battle ? battleRoyaleTitle : classicModeTitle;
  if (tipText && !tips.empty())
    tipText->SetText(tips[engine::Random::Range(0, static_cast<int>(tips.size()))]);
  // Picture and text are both filled in above; the language decides which of them is visible, so
  // the picture and the text pair never show together.
  const bool english = IsEnglish();
  if (titleImage) titleImage->GetGameObject().SetActive(english);
  if (titleText) titleText->GetGameObject().SetActive(!english);
  if (titleTextUnderlay) titleTextUnderlay->GetGameObject().SetActive(!english);
}

void SearchUi::StartForSearching(std::function<void()> callback) {
  const GameManager* director = GameManager::Instance.Get();
  const int slots = static_cast<int>(players.size());
  // The callback runs synchronously here, before this method returns, while a normal search calls
  // it from the routine.
  if (slots == 0) {
    engine::Log::Warning("search has no slots: the race starts at once");
    if (callback) callback();
    return;
  }
  const int asked = director ? director->GetActivePlayerCount() : 1;
  // No runner would divide the bar by zero, more than the slots would name slots that are not
  // there: the search runs for the runners it can show.
  const int n = std::clamp(asked, 1, slots);
  if (n != asked)
    engine::Log::Warning("search for " + engine::ToText(asked) + " runners uses " +
                         engine::ToText(n) + " (" + engine::ToText(slots) + " slots)");

  // Must come before LayOutSlots, which arranges just the slots that are active in the hierarchy
  // and would otherwise centre the wrong row.
  for (int i = 0; i < slots; ++i)
    if (players[i]) players[i]->GetGameObject().SetActive(i < n);
  LayOutSlots();
  for (SearchingPlayer* slot : players)
    if (slot) slot->ResetPlayer();
  onSearchFinished = std::move(callback);

  if (players[0]) players[0]->SetPlayer(nicknameInputField ? nicknameInputField->text() : "");
  // The player counts as already found, so with 4 runners the bar starts at a quarter. With one
  // runner it is full at once, and only the final wait remains.
  SetBarWidth(fullBarWidth * (1.0f / static_cast<float>(n)));
  StartRoutine(FillSearchSlots(n));
}

// Spaces the active slots along z, then shifts them by half the distance from first to last. Three
// slots at 2.5 go to 0, 2.5 and 5 and end at -2.5, 0 and 2.5. As z is set afresh on each call,
// repeated searches do not move the row.
void SearchUi::LayOutSlots() {
  std::vector<engine::Transform*> row;
  for (SearchingPlayer* slot : players)
    if (slot && slot->GetGameObject().ActiveInHierarchy()) row.push_back(&slot->GetTransform());
  if (row.empty()) return;
  for (size_t k = 0; k < row.size(); ++k) {
    const engine::Vector3 p = row[k]->LocalPosition();
    row[k]->SetLocalPosition({p.x, p.y, spaceBetweenCharacters * static_cast<float>(k)});
  }
  // Centre the row on the stand's origin.
  const engine::Vector3 offset =
      (row.back()->LocalPosition() - row.front()->LocalPosition()) * 0.5f;
  for (engine::Transform* t : row) t->SetLocalPosition(t->LocalPosition() - offset);
}

engine::Routine SearchUi::FillSearchSlots(int runners) {
  co_await engine::wait::EndOfFrame();
  // Names are unique within one search, so those of the previous search become available again.
  usedNameIndices.clear();
  for (int i = 1; i < runners; ++i) {
    const float d = engine::Random::Range(kFindMin, kFindMax);
    const float from = BarWidth();
    // Slot i is the (i + 1)th runner: with 4 runners the targets are 2/4, 3/4 and the full width.
    const float to = fullBarWidth * static_cast<float>(i + 1) / static_cast<float>(runners);
    if (BasicCoroutineHandler* waits = BasicCoroutineHandler::Instance.Get()) {
      // The handler runs this callback apart from the panel, so a handle is checked in case the
      // panel is gone by then.
      engine::Handle<SearchUi> self(this);
      waits->UpdateForSeconds(d,
                              [self, from, to, d](float elapsed) {
                                if (self) self->SetBarWidth(engine::Lerp(from, to, elapsed / d));
                              },
                              {});
    } else {
      SetBarWidth(to);
    }
    // Waits the same time d that the bar takes, so the name appears as the bar reaches its target.
    co_await engine::wait::Seconds(d);
    if (players[i]) players[i]->SetPlayer(PickBotName());
  }
  co_await engine::wait::Seconds(kAfterLastFound);
  if (onSearchFinished) onSearchFinished();
}

std::string SearchUi::PickBotName() {
  const int count = static_cast<int>(botNames.size());
  if (count == 0) return {};
  int index = 0;
  // Limiting the draws ends the loop even when every name is used. After ten taken draws the last
  // one is returned as a duplicate: a table of one name gives all bots that name.
  for (int draw = 0; draw < kNameDraws; ++draw) {
    index = engine::Random::Range(0, count);
    if (std::find(usedNameIndices.begin(), usedNameIndices.end(), index) == usedNameIndices.end()) {
      usedNameIndices.push_back(index);
      return botNames[index];
    }
  }
  return botNames[index];
}

}  // namespace GameUI
