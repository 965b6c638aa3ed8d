// The world-record screens: the list of maps the player can race alone against the map's world
// record (one card per map), a detail view of one map, and the result view after a run.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/UiPanelBase.h"

namespace GameUI {

// One map's card in the list.
class RecordMapItem : public engine::Behaviour {
  ENGINE_COMPONENT(RecordMapItem)
 public:
  engine::Text* mapTitle = nullptr;  // "Map " and the card's position, from 1
  engine::Text* worldRecordSecond = nullptr;
  engine::Text* personalRecordSecond = nullptr;
  engine::Text* percentage = nullptr;
  engine::Image* mapImage = nullptr;
  engine::Button* breakButton = nullptr;
  engine::GameObject* lockImage = nullptr;  // hidden on every card
  engine::Text* worldRecordTitle = nullptr;
  engine::Text* personalRecordTitle = nullptr;
  engine::Text* percentileTitle = nullptr;
  int mapID = 0;  // map index, from 0

  void Start() override;
  void SetItem(int position, int mapIndex, engine::SpritePtr mapPicture,
               engine::SpritePtr background);
  void UpdateValues();
  // Starts a record run on the card's map.
  void OnBreakClicked();
};

// The three record texts of a map: world record "00.00", best "00.00" or "-", "%" and the
// score "##.##" or "-".
void WriteRecordTexts(int mapIndex, engine::Text* worldRecord, engine::Text* personalRecord,
                      engine::Text* percentile);

class WorldRecordUi : public UiPanelBase {
  ENGINE_COMPONENT(WorldRecordUi)
 public:
  // The list's height per card, the gap per card and the rest beside the cards.
  static constexpr float kCardHeight = 430;
  static constexpr float kCardGap = 10;
  static constexpr float kListExtraHeight = 580;

  engine::PrefabRef recordItemTemplate;         // one card, with its RecordMapItem
  std::vector<engine::SpritePtr> mapSprites;    // by map index
  engine::RectTransform* gridParent = nullptr;  // with a vertical layout group
  std::vector<RecordMapItem*> mapItems;
  engine::SpritePtr activeMapSprite;  // every card's background
  engine::Button* backButton = nullptr;
  engine::GameObject* scrollPanel = nullptr;
  engine::GameObject* searchPanel = nullptr;
  engine::GameObject* endPanel = nullptr;
  engine::Image* searchMapImage = nullptr;
  engine::Text* searchWorldRecord = nullptr;
  engine::Text* searchPersonalRecord = nullptr;
  engine::Text* searchPercentile = nullptr;
  engine::Button* breakRecordButton = nullptr;
  engine::Button* searchBackButton = nullptr;
  engine::GameObject* newBestGameobject = nullptr;
  engine::Text* newBestText = nullptr;
  engine::Text* finishTime = nullptr;
  engine::Text* endWorldRecord = nullptr;
  engine::Text* endPersonalRecord = nullptr;
  engine::Text* endPercentile = nullptr;
  engine::Button* playAgainButton = nullptr;
  engine::Button* endBackButton = nullptr;
  engine::Transform* passSeasonItem = nullptr;  // the list's fixed last entry
  int selectedMapIndex = 0;

  void Start() override;
  void OnDestroy() override;
  // Refreshes every card, shown or hidden.
  void Show(bool show) override;

  void SetEndPanel();
  void SetSearchPanel(int mapIndex);
  void SetNewMapID(int mapIndex) { selectedMapIndex = mapIndex; }
  void BuildMapItems();
  void AddCurrentMapItem(int season);
  void StartSelectedMap();

  void ShowListView();
  void ShowSearchView();
  void ShowEndView();
  // The map's picture; none for an index past mapSprites (or below 0).
  engine::SpritePtr MapSprite(int mapIndex) const;

 private:
  void MakeCard(int position, int mapIndex);
  void CloseList();  // steps 4 and 5 of a list build
};

}  // namespace GameUI
