/*
 * Switches one panel between three views: the card list, one map's details and the result of a
 * run. Cards are built when loading finishes, and a season change may add one; both paths end in
 * CloseList, which orders and sizes the list. selectedMapIndex links the views: a card's button or
 * the detail view sets it, StartSelectedMap starts a run with it, and SetEndPanel reads it to
 * compare the run's time with the records. Button callbacks hold handles, so they check that their
 * panel or card still exists before using it.
 */
#include "ui/WorldRecordUi.h"

#include <algorithm>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutGroup.h"
#include "game/AdsController.h"
#include "game/AnalyticsManager.h"
#include "game/GameManager.h"
#include "game/RecordKeeper.h"
#include "game/SeasonProgress.h"
#include "race/BasicCoroutineHandler.h"
#include "race/PlayerStats.h"
#include "ui/MultiLanguageControl.h"
#include "ui/UiManagerNew.h"

namespace GameUI {
namespace {

// Callers can use the reference without a check: a static empty record stands in when there is no
// director or it has no record data.
const WorldRecordData& WorldRecords() {
  static const WorldRecordData none;
  const GameManager* director = GameManager::Instance.Get();
  return director && director->worldRecord ? *director->worldRecord : none;
}

void SetText(engine::Text* text, const std::string& value) {
  if (text) text->SetText(value);
}

void SetActive(engine::GameObject* go, bool active) {
  if (go) go->SetActive(active);
}

std::string ScoreText(int mapIndex, float best) {
  return "%" + engine::FormatNumber(WorldRecords().GetRecordGapScore(mapIndex, best), "##.##");
}

}  // namespace

void WriteRecordTexts(int mapIndex, engine::Text* worldRecord, engine::Text* personalRecord,
                      engine::Text* percentile) {
  SetText(worldRecord, engine::FormatNumber(WorldRecords().GetWorldRecord(mapIndex), "00.00"));
  const float best = RecordKeeper::Instance().GetRecords().GetBestTime(mapIndex);
  // A best time of 0 or less counts as no personal record, so no score is computed and both texts
  // show a dash.
  if (best <= 0) {
    SetText(personalRecord, "-");
    SetText(percentile, "-");
    return;
  }
  SetText(personalRecord, engine::FormatNumber(best, "00.00"));
  SetText(percentile, ScoreText(mapIndex, best));
}

// --- RecordMapItem ---

void RecordMapItem::Start() {
  SetText(worldRecordTitle, MultiLanguageControl::GetText("worldRecord"));
  SetText(personalRecordTitle, MultiLanguageControl::GetText("personalRecord"));
  SetText(percentileTitle, MultiLanguageControl::GetText("percentile"));
  if (breakButton) {
    engine::Handle<RecordMapItem> self(this);
    breakButton->onClick.AddListener([self] {
      if (RecordMapItem* card = self.Get()) card->OnBreakClicked();
    });
  }
}

void RecordMapItem::SetItem(int position, int mapIndex, engine::SpritePtr mapPicture,
                            engine::SpritePtr background) {
  if (auto* image = GetComponent<engine::Image>()) image->sprite = std::move(background);
  // Has to be set before UpdateValues, which looks the records up by mapID.
  mapID = mapIndex;
  SetActive(lockImage, false);
  if (mapImage) mapImage->sprite = std::move(mapPicture);
  // The number is the card's place in the list, not its map: map index 4 on the first card still
  // reads "Map 1".
  SetText(mapTitle, "Map " + engine::ToText(position + 1));
  UpdateValues();
}

void RecordMapItem::UpdateValues() {
  WriteRecordTexts(mapID, worldRecordSecond, personalRecordSecond, percentage);
}

void RecordMapItem::OnBreakClicked() {
  // Selects the map in the panel before the run starts, so the result view and its play-again
  // button refer to this map even when the detail view was never opened.
  if (UiManagerNew* manager = UiManagerNew::Instance.Get())
    if (auto* panel = dynamic_cast<WorldRecordUi*>(manager->worldRecordUi))
      panel->SetNewMapID(mapID);
  if (GameManager* director = GameManager::Instance.Get()) director->StartGameToWorldRecord(mapID);
  if (AnalyticsManager* analytics = AnalyticsManager::instance.Get())
    analytics->PlayMapForWorldRecord();
}

// --- WorldRecordUi ---

void WorldRecordUi::Start() {
  GameManager::LoadingFinishedEvent.Add(this, &WorldRecordUi::BuildMapItems);
  SeasonProgress::GetInstance().SeasonChanged.Add(this, &WorldRecordUi::AddCurrentMapItem);
  engine::Handle<WorldRecordUi> self(this);
  // Wraps a panel method in a click callback that resolves the handle at the moment of the click.
  const auto on = [self](void (WorldRecordUi::*step)()) {
    return [self, step] {
      if (WorldRecordUi* panel = self.Get()) (panel->*step)();
    };
  };
  if (backButton)
    backButton->onClick.AddListener([self] {
      if (UiManagerNew* manager = UiManagerNew::Instance.Get())
        manager->ShowPanel(PanelType::MainMenu);
      // Puts the panel back on its list, so the detail or result view is not what shows at the
      // next opening.
      if (WorldRecordUi* panel = self.Get()) panel->ShowListView();
    });
  if (searchBackButton) searchBackButton->onClick.AddListener(on(&WorldRecordUi::ShowListView));
  if (breakRecordButton)
    breakRecordButton->onClick.AddListener(on(&WorldRecordUi::StartSelectedMap));
  if (endBackButton)
    endBackButton->onClick.AddListener([self] {
      // The empty callback means nothing waits for the ad; the panel switch follows at once.
      AdsController::ShowInterstitialsAds({});
      if (UiManagerNew* manager = UiManagerNew::Instance.Get())
        manager->ShowPanel(PanelType::MainMenu);
      if (WorldRecordUi* panel = self.Get()) panel->ShowListView();
    });
  // Here the run is passed to the ad call as its callback instead of being started directly.
  if (playAgainButton)
    playAgainButton->onClick.AddListener(
        [on] { AdsController::ShowInterstitialsAds(on(&WorldRecordUi::StartSelectedMap)); });
}

// Takes back both subscriptions made in Start, which point at this panel.
void WorldRecordUi::OnDestroy() {
  GameManager::LoadingFinishedEvent.Remove(this, &WorldRecordUi::BuildMapItems);
  SeasonProgress::GetInstance().SeasonChanged.Remove(this, &WorldRecordUi::AddCurrentMapItem);
}

void WorldRecordUi::Show(bool show) {
  UiPanelBase::Show(show);
  for (RecordMapItem* card : mapItems)
    if (card) card->UpdateValues();
}

void WorldRecordUi::ShowListView() {
  SetActive(scrollPanel, true);
  SetActive(searchPanel, false);
  SetActive(endPanel, false);
}

void WorldRecordUi::ShowSearchView() {
  SetActive(scrollPanel, false);
  SetActive(searchPanel, true);
  SetActive(endPanel, false);
}

void WorldRecordUi::ShowEndView() {
  SetActive(scrollPanel, false);
  SetActive(searchPanel, false);
  SetActive(endPanel, true);
}

void WorldRecordUi::StartSelectedMap() {
  engine::Log::Info("map id: " + engine::ToText(selectedMapIndex));
  if (GameManager* director = GameManager::Instance.Get())
    director->StartGameToWorldRecord(selectedMapIndex);
}

engine::SpritePtr WorldRecordUi::MapSprite(int mapIndex) const {
  if (mapIndex < 0 || mapIndex >= static_cast<int>(mapSprites.size())) return nullptr;
  return mapSprites[mapIndex];
}

void WorldRecordUi::MakeCard(int position, int mapIndex) {
  engine::Scene* scene = engine::Scene::Current();
  if (!scene || !recordItemTemplate || !gridParent) return;
  engine::GameObject* go = scene->Instantiate(*recordItemTemplate, &gridParent->GetTransform());
  if (!go) return;
  auto* card = go->GetComponent<RecordMapItem>();
  if (!card) return;
  card->SetItem(position, mapIndex, MapSprite(mapIndex), activeMapSprite);
  // Gives the card zero offset and unit scale, whatever values it was instantiated with.
  engine::RectTransform& rect = engine::EnsureRectTransform(*go);
  rect.SetAnchoredPosition3D({0, 0, 0});
  go->GetTransform().SetLocalScale({1, 1, 1});
  // Only finished cards get here; CloseList derives the list's height from their count, and
  // AddCurrentMapItem takes the next position from it.
  mapItems.push_back(card);
  if (MultiLanguageControl* language = MultiLanguageControl::Instance.Get()) {
    std::vector<engine::Text*> texts = go->GetComponentsInChildren<engine::Text>(true);
    language->ChangeFontsForSelectedTextsInScene(texts);
  }
}

void WorldRecordUi::BuildMapItems() {
  engine::VerticalLayoutGroup* layout =
      gridParent ? gridParent->GetComponent<engine::VerticalLayoutGroup>() : nullptr;
  // The layout group is off while the cards are added; CloseList turns it on again.
  if (layout) layout->SetEnabled(false);
  std::vector<int> list = PlayerStats::GetCompletedMapIds();
  if (const GameManager* director = GameManager::Instance.Get()) {
    const int current = director->GetCurrentMapID();
    // The current map joins the completed ones unless it is already among them or the list is as
    // long as the map list. Completed maps 0 and 1 with current map 2 out of 5 give three cards.
    if (list.size() < director->mapList.size() &&
        std::find(list.begin(), list.end(), current) == list.end())
      list.push_back(current);
  }
  for (size_t k = 0; k < list.size(); ++k) MakeCard(static_cast<int>(k), list[k]);
  CloseList();
}

// The season number is not used; the director's current map decides. A map that already has a card
// gets no second one, and with three cards present a new one becomes "Map 4". The list is closed
// again either way.
void WorldRecordUi::AddCurrentMapItem(int) {
  const GameManager* director = GameManager::Instance.Get();
  if (director) {
    const int current = director->GetCurrentMapID();
    const bool present = std::any_of(
        mapItems.begin(), mapItems.end(),
        [current](const RecordMapItem* card) { return card && card->mapID == current; });
    if (!present) MakeCard(static_cast<int>(mapItems.size()), current);
  }
  CloseList();
}

// Moves the fixed entry behind the new cards and turns the layout group on until the end of the
// frame, when it goes off again and the height is set. With no coroutine handler the group stays
// on and the height is left as it was.
void WorldRecordUi::CloseList() {
  engine::VerticalLayoutGroup* layout =
      gridParent ? gridParent->GetComponent<engine::VerticalLayoutGroup>() : nullptr;
  if (passSeasonItem) passSeasonItem->SetAsLastSibling();
  if (layout) layout->SetEnabled(true);
  BasicCoroutineHandler* waits = BasicCoroutineHandler::Instance.Get();
  if (!waits) return;
  engine::Handle<WorldRecordUi> self(this);
  waits->WaitForEndOfFrame([self] {
    // The panel may be gone by the end of the frame, so the handle and the parent are checked
    // again.
    WorldRecordUi* panel = self.Get();
    if (!panel || !panel->gridParent) return;
    if (auto* group = panel->gridParent->GetComponent<engine::VerticalLayoutGroup>())
      group->SetEnabled(false);
    // Three cards give 430 * 3 + 10 * 3 + 580 = 1900; the width is kept.
    const float cards = static_cast<float>(panel->mapItems.size());
    panel->gridParent->SetSizeDelta({panel->gridParent->SizeDelta().x,
                                     kCardHeight * cards + kCardGap * cards + kListExtraHeight});
  });
}

void WorldRecordUi::SetSearchPanel(int mapIndex) {
  // Remembers the map on view, so the break-record button starts that one.
  selectedMapIndex = mapIndex;
  WriteRecordTexts(mapIndex, searchWorldRecord, searchPersonalRecord, searchPercentile);
  // A map without a picture shows none rather than reading past the list.
  if (searchMapImage) searchMapImage->sprite = MapSprite(mapIndex);
  ShowSearchView();
}

void WorldRecordUi::SetEndPanel() {
  const float best = RecordKeeper::Instance().GetRecords().GetBestTime(selectedMapIndex);
  const float t = RecordKeeper::Instance().GetElapsedTime();
  const float worldRecord = WorldRecords().GetWorldRecord(selectedMapIndex);
  SetText(finishTime, engine::FormatNumber(t, "00.00"));
  SetText(endWorldRecord, engine::FormatNumber(worldRecord, "00.00"));
  SetText(endPersonalRecord, engine::FormatNumber(best, "00.00"));
  SetText(endPercentile, ScoreText(selectedMapIndex, best));
  // Equality counts, so a run whose time is already stored as the best still gets the banner. With
  // 41.20 as both time and best, a world record of 40.00 gives the personal text and one of 42.00
  // the world text; merely matching the world record stays personal.
  if (t <= best) {
    SetActive(newBestGameobject, true);
    SetText(newBestText, MultiLanguageControl::GetText(t < worldRecord ? "newWorldRecord"
                                                                       : "newPersonelRecord"));
  } else {
    SetActive(newBestGameobject, false);
  }
  ShowEndView();
}

}  // namespace GameUI
