/*
 * Compares a random draw from 0 to 100 with a threshold set by the season, separately for textures
 * and for character models. Awake publishes the instance and the character hook, Start subscribes
 * the texture refresh to the search event, and OnDestroy undoes both. A refresh walks the
 * materials in order with a list of textures already handed out, so each pick depends on the
 * earlier ones.
 */
#include "game/AiSkinManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "game/GameManager.h"
#include "game/SeasonProgress.h"
#include "race/RacerHooks.h"

using engine::TexturePtr;

engine::Singleton<AiSkinManager> AiSkinManager::instance;
engine::Static<std::function<TexturePtr()>> AiSkinManager::tshirtInUse;

namespace {

// Seasons from which special skins grow more frequent, and their thresholds.
struct SeasonThreshold {
  int season;
  int threshold;
};
// Ordered from the highest season down because the first match wins: season 8 stops at the first
// entry and gets 25, season 4 passes two entries and gets 15.
constexpr SeasonThreshold kThresholds[] = {{6, 25}, {5, 20}, {4, 15}, {3, 10}};

// The same asset, or two handles of one texture name.
bool SameTexture(const TexturePtr& a, const TexturePtr& b) {
  if (a == b) return true;
  // Unnamed textures match only by pointer; otherwise two different ones with empty names would
  // pass for one.
  return a && b && !a->name.empty() && a->name == b->name;
}

bool Contains(const std::vector<TexturePtr>& list, const TexturePtr& t) {
  return std::any_of(list.begin(), list.end(),
                     [&](const TexturePtr& e) { return SameTexture(e, t); });
}

TexturePtr DrawFrom(const std::vector<TexturePtr>& candidates) {
  if (candidates.empty()) return nullptr;
  return candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
}

// A texture of `list` that is neither the shirt nor already chosen; none when every one is.
// Drawing among the eligible ones gives each the same chance a redraw-until-it-fits would,
// and always ends.
TexturePtr DrawUnused(const std::vector<TexturePtr>& list, const TexturePtr& shirt,
                      const std::vector<TexturePtr>& chosen) {
  std::vector<TexturePtr> eligible;
  for (const TexturePtr& t : list)
    if (t && !SameTexture(t, shirt) && !Contains(chosen, t) && !Contains(eligible, t))
      eligible.push_back(t);
  return DrawFrom(eligible);
}

// Any texture of `list` but the shirt, worn by another runner already.
TexturePtr DrawRepeat(const std::vector<TexturePtr>& list, const TexturePtr& shirt) {
  std::vector<TexturePtr> eligible;
  for (const TexturePtr& t : list)
    if (t && !SameTexture(t, shirt)) eligible.push_back(t);
  return DrawFrom(eligible);
}

int CurrentSeason() {
  return SeasonProgress::GetInstance().GetCurrentSeason();
}

}  // namespace

void AiSkinManager::Awake() {
  instance = this;
  RacerHooks::current->aiCharacterId = [] {
    // Looks the instance up on each call, so the hook follows a replaced manager and falls back to
    // the standard character when there is none.
    const AiSkinManager* skins = instance.Get();
    return skins ? skins->GetCharacterId() : kStandardCharacter;
  };
}

void AiSkinManager::Start() {
  GameManager::StartSearchingEvent.Add(this, &AiSkinManager::RefreshAiTextures);
}

void AiSkinManager::OnDestroy() {
  GameManager::StartSearchingEvent.Remove(this, &AiSkinManager::RefreshAiTextures);
  // A manager that a later one has replaced leaves the instance and the hook alone, as they now
  // belong to its successor.
  if (instance.Get() == this) {
    instance = nullptr;
    RacerHooks::current->aiCharacterId = nullptr;
  }
}

int AiSkinManager::SpecialSkinThreshold(int season) {
  for (const SeasonThreshold& s : kThresholds)
    if (season >= s.season) return s.threshold;
  return 0;
}

int AiSkinManager::GetCharacterId() const {
  const int r = engine::Random::Range(0, kDrawTop + 1);
  // Season 3 gives threshold 10, so draws 0 to 10 lead to a special model, 11 chances in 101.
  // Below season 3 only a draw of 0 does.
  if (SpecialSkinThreshold(CurrentSeason()) < r) return kStandardCharacter;
  return engine::Random::Range(kFirstSpecialCharacter, kLastSpecialCharacter + 1);
}

void AiSkinManager::RefreshAiTextures() {
  // An unset function must not be called; a null shirt excludes nothing from the draws.
  const TexturePtr shirt = tshirtInUse.Value() ? tshirtInUse.Value()() : nullptr;
  const int threshold = SpecialSkinThreshold(CurrentSeason());
  std::vector<TexturePtr> chosen;
  for (const engine::MaterialPtr& material : aiMaterials) {
    const bool plain = engine::Random::Range(0, kDrawTop + 1) > threshold;
    const std::vector<TexturePtr>& first = plain ? colors : skins;
    const std::vector<TexturePtr>& second = plain ? skins : colors;

    // A repeat of the drawn kind comes before an unused texture of the other kind. With colors red
    // and blue, a red shirt and blue already worn, a plain draw yields blue again.
    TexturePtr texture = DrawUnused(first, shirt, chosen);
    if (!texture) texture = DrawRepeat(first, shirt);
    if (!texture) texture = DrawUnused(second, shirt, chosen);
    if (!texture) texture = DrawRepeat(second, shirt);
    const std::string materialName = material ? material->name : std::string("(none)");
    if (!texture) {
      engine::Log::Warning("ai skins: no texture for '" + materialName + "', it keeps its own");
      continue;
    }
    if (Contains(chosen, texture))
      engine::Log::Warning("ai skins: too few textures, '" + texture->name + "' is worn twice");
    chosen.push_back(texture);
    if (material) material->SetMainTexture(texture);
  }
}
