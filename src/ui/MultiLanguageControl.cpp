#include "ui/MultiLanguageControl.h"

#include <pugixml.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/render/TextMesh.h"
#include "engine/services/Platform.h"
#include "engine/ui/Graphic.h"
#include "game/GameManager.h"

namespace GameUI {

engine::Singleton<MultiLanguageControl> MultiLanguageControl::Instance;
engine::Static<std::unordered_map<std::string, std::string>> MultiLanguageControl::texts;
engine::Event<> MultiLanguageControl::OnLanguageChanged;

namespace {

struct InterfaceTextRow {
  engine::Text* MultiLanguageControl::*first;
  engine::Text* MultiLanguageControl::*second;  // the underlay copy, or null
  const char* key;
  const char* suffix;
};

using M = MultiLanguageControl;
// Which interface text shows which key, in the order they are written.
constexpr InterfaceTextRow kInterfaceTexts[] = {
    {&M::tapToStartText, nullptr, "tapToStart", ""},
    {&M::newMapUnlockedText, nullptr, "newMapUnlocked", ""},
    {&M::newMapOkText, nullptr, "ok", ""},
    {&M::bonusTipText, nullptr, "collectCoins", ""},
    {&M::earnedBonusTitle, nullptr, "youEarned", ""},
    {&M::bonusRaceAgainText, nullptr, "playAgain", ""},
    {&M::bonusNextRaceText, nullptr, "nextRace", ""},
    {&M::rateUsTitle, nullptr, "rateUs", ""},
    {&M::dontRateButtonText, nullptr, "dontRate", ""},
    {&M::rateButtonText, nullptr, "rate", ""},
    {&M::leaderboardText, nullptr, "leaderboard", ""},
    {&M::tryAgainWithVideoText, nullptr, "raceAgain", ""},
    {&M::tryAgainText, nullptr, "raceAgain", ""},
    {&M::seasonCompletedText, nullptr, "seasonCompleted", ""},
    {&M::nextRaceText, nullptr, "nextGame", ""},
    {&M::returnToMainMenuText, nullptr, "exit", ""},
    {&M::waitingForOthersText, nullptr, "waitingOthers", ""},
    {&M::finalLapTextUnderlay, &M::finalLapText, "finalLap", ""},
    {&M::loadingBonusText, nullptr, "loading", "..."},
    {&M::loadingBonusTitleUnderlay, &M::loadingBonusTitle, "bonus", ""},
    {&M::loadingBonusLevelTextUnderlay, &M::loadingBonusLevelText, "level", ""},
    {&M::bonusFinishTitleUnderlay, &M::bonusFinishTitle, "bonus", ""},
    {&M::bonusFinishLevelTextUnderlay, &M::bonusFinishLevelText, "level", ""},
    {&M::mainMenuBonusTextUnderlay, &M::mainMenuBonusText, "bonus", ""},
    {&M::mainMenuBonusLevelTextUnderlay, &M::mainMenuBonusLevelText, "level", ""},
    {&M::finishUiWorldRecordText, nullptr, "worldRecord", ""},
    {&M::finishUiPersonalRecordText, nullptr, "personalRecord", ""},
    {&M::selectedMapWorldRecordText, nullptr, "worldRecord", ""},
    {&M::selectedMapPersonalRecordText, nullptr, "personalRecord", ""},
    {&M::selectedMapPercentileText, nullptr, "percentile", ""},
    {&M::selectedMapBreakRecordText, nullptr, "breakRecord", ""},
    {&M::recordFinishRaceTimeText, nullptr, "finishTime", ""},
    {&M::recordFinishWorldRecordText, nullptr, "worldRecord", ""},
    {&M::recordFinishPersonalRecordText, nullptr, "personalRecord", ""},
    {&M::recordFinishPercentileText, nullptr, "percentile", ""},
    {&M::recordFinishPlayAgainText, nullptr, "playAgain", ""},
    {&M::gamePlayLapText, nullptr, "lap", ""},
    {&M::passSeasonText, nullptr, "passSeasonsTo", ""},
};

std::string_view LocalName(const pugi::xml_node& node) {
  const std::string_view name = node.name();
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// All text inside the node, nested markup included, joined in document order.
void AppendInnerText(const pugi::xml_node& node, std::string& out) {
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
      out += child.value();
    else if (child.type() == pugi::node_element)
      AppendInnerText(child, out);
  }
}

struct LoadGuard {
  static inline bool active = false;
  bool previous = active;
  LoadGuard() { active = true; }
  ~LoadGuard() { active = previous; }
};

}  // namespace

void MultiLanguageControl::Awake() {
  if (Instance && Instance.Get() != this) {
    Destroy(&GetGameObject());
    return;
  }
  Instance = this;
}

void MultiLanguageControl::Start() {
  SetCurrentLanguage(LanguageFromSystem(engine::PlatformServices::SystemLanguage()));
  ApplyInterfaceTexts();
  SelectLanguageFont();
}

void MultiLanguageControl::SetCurrentLanguage(Language language) {
  currentLanguage = language;
  engine::Prefs::SetString(kSavedLanguageKey, LanguageCode(language));
  ReloadTexts(language, this);
}

void MultiLanguageControl::ChangeLanguage(Language language) {
  SetCurrentLanguage(language);
  ApplyInterfaceTexts();
}

bool MultiLanguageControl::ReloadTexts(Language language, MultiLanguageControl* owner) {
  const std::optional<std::string> document = engine::Resources::LoadText(kDocumentName);
  pugi::xml_document doc;
  // The declaration and whitespace between elements are dropped as the document is read, so
  // the root is the document element itself.
  const bool parsed = document && doc.load_string(document->c_str());
  const pugi::xml_node root = parsed ? doc.document_element() : pugi::xml_node();
  const pugi::xml_node container = root ? root.first_child() : pugi::xml_node();
  if (!container || container.type() != pugi::node_element) {
    engine::Log::Print(kLoadFailed);
    return false;
  }

  auto& table = texts.Mutable();
  table.clear();
  // Lookups made while this load writes the interface texts read the table as it stands: with
  // no text for the language the table stays empty, and reloading from inside the load would
  // never end.
  const LoadGuard guard;
  const std::string_view code = LanguageCode(language);
  for (const pugi::xml_node& entry : container.children()) {
    if (entry.type() != pugi::node_element || LocalName(entry) != "TextKey") continue;
    const pugi::xml_attribute name = entry.attribute("name");
    if (!name) continue;  // an entry without a key has nothing to be found by
    const std::string key = name.value();
    for (const pugi::xml_node& node : entry.children()) {
      if (node.type() != pugi::node_element || LocalName(node) != code) continue;
      std::string text;
      AppendInnerText(node, text);
      if (table.contains(key))
        table[key] = key + " has been found multiple times in the XML allowed only once!";
      else
        table[key] = text.empty() ? "No Text for " + key + " found" : std::move(text);
      break;
    }
  }
  if (owner) owner->ApplyInterfaceTexts();
  if (OnLanguageChanged.HasSubscribers()) OnLanguageChanged.Raise();
  return true;
}

const std::unordered_map<std::string, std::string>& MultiLanguageControl::GetTextTable() {
  if (texts->empty() && !LoadGuard::active) {
    MultiLanguageControl* owner = Instance.Get();
    ReloadTexts(owner ? owner->currentLanguage : Language::EN, owner);
  }
  return texts;
}

std::string MultiLanguageControl::GetText(std::string_view key) {
  const auto& table = GetTextTable();
  if (auto it = table.find(std::string(key)); it != table.end() && !it->second.empty())
    return it->second;
  const MultiLanguageControl* owner = Instance.Get();
  const Language language = owner ? owner->currentLanguage : Language::EN;
  return std::string(key) + "[" + std::string(LanguageCode(language)) + "] No Text defined";
}

void MultiLanguageControl::ApplyInterfaceTexts() {
  for (const InterfaceTextRow& row : kInterfaceTexts) {
    engine::Text* first = this->*row.first;
    engine::Text* second = row.second ? this->*row.second : nullptr;
    if (!first && !second) continue;
    const std::string text = GetText(row.key) + row.suffix;
    if (first) first->SetText(text);
    if (second) second->SetText(text);
  }
}

void MultiLanguageControl::SelectLanguageFont() {
  const Language script = FontScript(currentLanguage);
  const LanguageFont* found = nullptr;
  for (const LanguageFont& f : allFonts)
    if (f.languageType == script) {
      found = &f;
      break;
    }
  if (!found) {
    engine::Log::Warning("MultiLanguageControl: no font set for " +
                         std::string(LanguageCode(script)) + "; the texts keep their fonts");
    return;
  }
  const bool same = hasFont_ && currentFont.languageType == found->languageType &&
                    currentFont.fontAsset == found->fontAsset;
  currentFont = *found;
  hasFont_ = true;
  if (same) return;
  ChangeFontForAllTextsInScene();
  ApplyInterfaceTexts();
}

engine::MaterialPtr MultiLanguageControl::MatchFontMaterial(const engine::MaterialPtr& oldMaterial,
                                                            const LanguageFont& newFont) const {
  if (oldMaterial) {
    for (const LanguageFont& f : allFonts)
      for (auto role : kFontMaterialRoles)
        if (f.*role == oldMaterial) return newFont.*role;
  }
  return newFont.defaultFontMaterial;
}

template <class T>
void MultiLanguageControl::Refont(T& text) const {
  if (text.font == currentFont.fontAsset) return;
  const engine::MaterialPtr old = text.fontSharedMaterial;
  text.font = currentFont.fontAsset;
  text.fontSharedMaterial = MatchFontMaterial(old, currentFont);
}

void MultiLanguageControl::ChangeFontForAllTextsInScene() {
  if (!hasFont_) return;
  for (engine::Text* t : GameManager::FindObjectsOfTypeAll<engine::Text>()) Refont(*t);
  for (engine::TextMesh* t : GameManager::FindObjectsOfTypeAll<engine::TextMesh>()) Refont(*t);
}

void MultiLanguageControl::ChangeFontsForSelectedTextsInScene(
    std::span<engine::Text* const> selected) {
  if (!hasFont_) return;
  for (engine::Text* t : selected)
    if (t) Refont(*t);
}

}  // namespace GameUI
