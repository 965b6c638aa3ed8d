// The opponent search before every normal race: the runners stand on the 3D stand, the player's
// slot shows the nickname at once, the others get bot nicknames one after another while the bar
// grows, and one second after the last the panel manager is called back to start the race.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/render/Texture.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "ui/SearchingPlayer.h"
#include "ui/UiPanelBase.h"

namespace GameUI {

class SearchUi : public UiPanelBase {
  ENGINE_COMPONENT(SearchUi)
 public:
  // Each opponent is found after a draw in this range (s); the callback comes this long after
  // the last one.
  static constexpr float kFindMin = 0.3f;
  static constexpr float kFindMax = 0.5f;
  static constexpr float kAfterLastFound = 1.0f;
  static constexpr int kNameDraws = 10;  // draws for a nickname not used in this search

  engine::Text* tipText = nullptr;
  engine::Image* loadingBar = nullptr;  // its width grows, its height stays
  float fullBarWidth = 0;               // the bar's design width, taken at creation
  engine::Image* titleImage = nullptr;  // the mode title as a picture (English)
  engine::Text* titleText = nullptr;    // and as text, with its shadow copy (other languages)
  engine::Text* titleTextUnderlay = nullptr;
  float spaceBetweenCharacters = 2.5f;  // between neighbouring slots on the stand
  engine::SpritePtr battleRoyaleTitle;
  engine::SpritePtr classicModeTitle;
  std::vector<SearchingPlayer*> players;  // slot 0 is the player's
  std::vector<std::string> lastManTips;
  std::vector<std::string> classicTips;
  std::function<void()> onSearchFinished;
  std::vector<int> usedNameIndices;   // drawn in the current search
  std::vector<std::string> botNames;  // the nickname table; a test may give its own
  // The main menu's nickname field: the player's slot shows its text as it stands.
  engine::InputField* nicknameInputField = nullptr;

  SearchUi();

  void Awake() override;
  void Start() override;
  // Title and tip for the mode, when shown.
  void Show(bool show) override;
  // Runs the search for the director's runner count and calls back at its end.
  void StartForSearching(std::function<void()> callback);
  // A nickname not drawn in this search, if ten draws find one.
  std::string PickBotName();

  void SetBarWidth(float width);
  float BarWidth() const;

 private:
  engine::Routine FillSearchSlots(int runners);
  void LayOutSlots();
};

}  // namespace GameUI
