// Every interface text in one of eleven languages: the language comes from the device, the texts
// from the text document "LangTexts", the fonts from the script's font set.
//
//   MultiLanguageControl::GetText("finalLap")     // "Final Lap" in English, "Son Tur" in Turkish
//   MultiLanguageControl::GetText("nothing")      // "nothing[EN] No Text defined"
//
// The document: a root element whose first child holds the entries; each entry is a "TextKey"
// element with the key in its "name" attribute and one child element per language code, whose
// text (markup inside it included as text) is the entry's text in that language.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Static.h"
#include "ui/Language.h"
#include "ui/LanguageFont.h"

namespace engine {
class Text;
}

namespace GameUI {

class MultiLanguageControl : public engine::Behaviour {
  ENGINE_COMPONENT(MultiLanguageControl)
 public:
  static inline constexpr std::string_view kDocumentName = "LangTexts";
  static inline constexpr std::string_view kSavedLanguageKey = "CurrentLang";
  static inline constexpr std::string_view kLoadFailed = "Couldnt Load Xml";

  static engine::Singleton<MultiLanguageControl> Instance;
  // Key to text in the current language; shared by all instances.
  static engine::Static<std::unordered_map<std::string, std::string>> texts;
  // Raised after every completed load of the texts.
  static engine::Event<> OnLanguageChanged;

  std::vector<LanguageFont> allFonts;

  // The interface texts this component writes (scene references; an unset one is skipped).
  engine::Text* tapToStartText = nullptr;
  engine::Text* newMapUnlockedText = nullptr;
  engine::Text* newMapOkText = nullptr;
  engine::Text* bonusTipText = nullptr;
  engine::Text* earnedBonusTitle = nullptr;
  engine::Text* bonusRaceAgainText = nullptr;
  engine::Text* bonusNextRaceText = nullptr;
  engine::Text* rateUsTitle = nullptr;
  engine::Text* dontRateButtonText = nullptr;
  engine::Text* rateButtonText = nullptr;
  engine::Text* leaderboardText = nullptr;
  engine::Text* tryAgainWithVideoText = nullptr;
  engine::Text* tryAgainText = nullptr;
  engine::Text* seasonCompletedText = nullptr;
  engine::Text* nextRaceText = nullptr;
  engine::Text* returnToMainMenuText = nullptr;
  engine::Text* waitingForOthersText = nullptr;
  engine::Text* finalLapTextUnderlay = nullptr;
  engine::Text* finalLapText = nullptr;
  engine::Text* loadingBonusText = nullptr;
  engine::Text* loadingBonusTitleUnderlay = nullptr;
  engine::Text* loadingBonusTitle = nullptr;
  engine::Text* loadingBonusLevelTextUnderlay = nullptr;
  engine::Text* loadingBonusLevelText = nullptr;
  engine::Text* bonusFinishTitleUnderlay = nullptr;
  engine::Text* bonusFinishTitle = nullptr;
  engine::Text* bonusFinishLevelTextUnderlay = nullptr;
  engine::Text* bonusFinishLevelText = nullptr;
  engine::Text* mainMenuBonusTextUnderlay = nullptr;
  engine::Text* mainMenuBonusText = nullptr;
  engine::Text* mainMenuBonusLevelTextUnderlay = nullptr;
  engine::Text* mainMenuBonusLevelText = nullptr;
  engine::Text* finishUiWorldRecordText = nullptr;
  engine::Text* finishUiPersonalRecordText = nullptr;
  engine::Text* selectedMapWorldRecordText = nullptr;
  engine::Text* selectedMapPersonalRecordText = nullptr;
  engine::Text* selectedMapPercentileText = nullptr;
  engine::Text* selectedMapBreakRecordText = nullptr;
  engine::Text* recordFinishRaceTimeText = nullptr;
  engine::Text* recordFinishWorldRecordText = nullptr;
  engine::Text* recordFinishPersonalRecordText = nullptr;
  engine::Text* recordFinishPercentileText = nullptr;
  engine::Text* recordFinishPlayAgainText = nullptr;
  engine::Text* gamePlayLapText = nullptr;
  engine::Text* passSeasonText = nullptr;

  void Awake() override;
  void Start() override;

  // The text of the key in the current language (EN before any instance started), or the key
  // followed by "[", the language code and "] No Text defined".
  static std::string GetText(std::string_view key);
  // The table, loaded first when it is empty.
  static const std::unordered_map<std::string, std::string>& GetTextTable();

  Language CurrentLanguage() const { return currentLanguage; }
  // Saves "CurrentLang" and reloads the texts.
  void SetCurrentLanguage(Language language);
  // SetCurrentLanguage, then the interface texts once more; the font set stays.
  void ChangeLanguage(Language language);

  void ApplyInterfaceTexts();
  // Picks the font set of the current language's script; a new set re-fonts the scene.
  void SelectLanguageFont();
  // Every interface text and 3D label of the scene, inactive ones too, gets the current font.
  void ChangeFontForAllTextsInScene();
  void ChangeFontsForSelectedTextsInScene(std::span<engine::Text* const> selected);
  // The new font's material of the role the old material has in any font set; its default
  // material when no set has it.
  engine::MaterialPtr MatchFontMaterial(const engine::MaterialPtr& oldMaterial,
                                        const LanguageFont& newFont) const;
  // The font set in use; null until the first selection.
  const LanguageFont* CurrentFont() const { return hasFont_ ? &currentFont : nullptr; }

 private:
  // Loads the document into `texts` for the language; false (and the table untouched) when it
  // cannot be read. A loaded table is applied to `owner`'s interface texts when there is one.
  static bool ReloadTexts(Language language, MultiLanguageControl* owner);
  template <class T>
  void Refont(T& text) const;

  Language currentLanguage = Language::EN;
  LanguageFont currentFont;
  bool hasFont_ = false;
};

}  // namespace GameUI
