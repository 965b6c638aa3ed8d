#include "content/scene/RaceLook.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>

#include "content/interface/Store.h"
#include "content/scene/RaceScene.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "race/CharacterBase.h"
#include "race/Controller.h"
#include "ui/SearchingPlayer.h"
#include "ui/StoreManager.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;

// RGB distances under which two runners read as one colour.
constexpr float kApartFromPlayer = 0.35f;
constexpr float kApartFromEachOther = 0.15f;
// The shades tried after a runner's own colour, in turn darker and lighter by these shares.
constexpr std::array<float, 5> kShadeSteps = {0.2f, 0.35f, 0.5f, 0.65f, 0.8f};
constexpr size_t kShadeCount = 1 + 2 * kShadeSteps.size();

float Distance(Color a, Color b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                   (a.b - b.b) * (a.b - b.b));
}

Color ShadeOf(Color c, size_t k) {
  if (k == 0) return c;
  const float step = kShadeSteps[(k - 1) / 2];
  if (k % 2 == 1) return Color{c.r * (1 - step), c.g * (1 - step), c.b * (1 - step), c.a};
  return Color::Lerp(c, Color{1, 1, 1, c.a}, step);
}

// The racers' drawn colours, worked out again only when a skin, the shirt or the field changes;
// the stand's bodies, gathered again only when its models change. Each is checked once a frame,
// on its first use in it (a look used outside a frame checks on its first use only).
class RunnerLook {
 public:
  explicit RunnerLook(const RaceScene& race) : race_(race) {}

  void BeforeFrame() { colorsChecked_ = standChecked_ = false; }

  std::optional<Color> ColorOf(const Controller* racer) {
    if (!colorsChecked_) {
      colorsChecked_ = true;
      RefreshColors();
    }
    const auto it = colors_.find(racer);
    if (it == colors_.end()) return std::nullopt;
    return it->second;
  }

  // The racer a body on the search stand presents, if it is one.
  const Controller* StandRacerOf(const GameObject& go) {
    if (!standChecked_) {
      standChecked_ = true;
      RefreshStand();
    }
    const auto it = standBodies_.find(&go);
    return it == standBodies_.end() ? nullptr : it->second;
  }

 private:
  static const engine::Material* SkinOf(const Controller& racer) {
    const CharacterBase* skin = racer.activeCharacter;
    const engine::SkinnedMeshRenderer* renderer = skin ? skin->GetSkinRenderer() : nullptr;
    return renderer ? renderer->SharedMaterial().get() : nullptr;
  }

  void RefreshColors() {
    // Every racer's capsule is drawn, in the race or not; the race's own come first.
    const std::vector<Controller*>& field = race_.racers;
    const Color player = WornShirtColor(race_.ui.store);
    std::vector<uintptr_t>& key = scratch_;
    key.clear();
    for (float v : {player.r, player.g, player.b}) {
      uint32_t bits;
      std::memcpy(&bits, &v, sizeof bits);
      key.push_back(bits);
    }
    for (const Controller* racer : field) {
      const engine::Material* skin = SkinOf(*racer);
      key.push_back(reinterpret_cast<uintptr_t>(racer));
      key.push_back(reinterpret_cast<uintptr_t>(skin));
      key.push_back(skin ? static_cast<uintptr_t>(skin->Version()) : 0);
    }
    if (key == colorKey_) return;
    colorKey_.swap(key);
    colors_.clear();
    std::vector<const Controller*> ai;
    std::vector<Color> own;
    for (const Controller* racer : field) {
      if (racer == race_.Player()) {
        colors_[racer] = player;
        continue;
      }
      const engine::Material* skin = SkinOf(*racer);
      ai.push_back(racer);
      own.push_back(skin ? engine::FlatColor(*skin) : engine::kColliderPalette.capsule);
    }
    const std::vector<Color> drawn = SpreadRunnerColors(player, own);
    for (size_t i = 0; i < ai.size(); ++i) colors_[ai[i]] = drawn[i];
  }

  void RefreshStand() {
    std::vector<uintptr_t>& key = scratch_;
    key.clear();
    for (const GameUI::SearchingPlayer* slot : race_.ui.slots) {
      key.push_back(reinterpret_cast<uintptr_t>(slot->playerMotor));
      for (const CharacterBase* model : slot->characters) {
        key.push_back(reinterpret_cast<uintptr_t>(model));
        for (const engine::Transform* body : model->GetTransform().Children())
          key.push_back(reinterpret_cast<uintptr_t>(&body->GetGameObject()));
      }
    }
    if (key == standKey_) return;
    standKey_.swap(key);
    standBodies_.clear();
    for (const GameUI::SearchingPlayer* slot : race_.ui.slots)
      for (const CharacterBase* model : slot->characters)
        for (const engine::Transform* body : model->GetTransform().Children())
          standBodies_[&body->GetGameObject()] = slot->playerMotor;
  }

  const RaceScene& race_;
  bool colorsChecked_ = false, standChecked_ = false;
  std::vector<uintptr_t> scratch_;  // the key being checked, kept to reuse its storage
  std::vector<uintptr_t> colorKey_;
  std::unordered_map<const Controller*, Color> colors_;
  std::vector<uintptr_t> standKey_;
  std::unordered_map<const GameObject*, const Controller*> standBodies_;
};

}  // namespace

std::vector<Color> SpreadRunnerColors(Color player, const std::vector<Color>& others) {
  std::vector<Color> out;
  out.reserve(others.size());
  for (const Color own : others) {
    std::optional<Color> chosen, fallback;
    float fallbackGap = -1, furthest = -1;
    Color furthestFromPlayer = own;
    for (size_t k = 0; k < kShadeCount && !chosen; ++k) {
      const Color shade = ShadeOf(own, k);
      const float fromPlayer = Distance(shade, player);
      if (fromPlayer > furthest) {
        furthest = fromPlayer;
        furthestFromPlayer = shade;
      }
      if (fromPlayer < kApartFromPlayer) continue;
      float gap = std::numeric_limits<float>::max();
      for (const Color& before : out) gap = std::min(gap, Distance(shade, before));
      if (gap >= kApartFromEachOther) {
        chosen = shade;
      } else if (gap > fallbackGap) {
        fallbackGap = gap;
        fallback = shade;
      }
    }
    out.push_back(chosen ? *chosen : fallback ? *fallback : furthestFromPlayer);
  }
  return out;
}

engine::RenderFrameSettings RaceLook(const RaceScene& race) {
  auto look = std::make_shared<RunnerLook>(race);
  engine::RenderFrameSettings s;
  s.beforeFrame = [look] { look->BeforeFrame(); };
  s.colliderColor = [look](const GameObject& go) -> std::optional<Color> {
    const Controller* racer = go.GetComponent<Controller>();
    return racer ? look->ColorOf(racer) : std::nullopt;
  };
  s.meshColor = [look](const GameObject& go) -> std::optional<Color> {
    const Controller* racer = look->StandRacerOf(go);
    return racer ? look->ColorOf(racer) : std::nullopt;
  };
  // The player's runner, its marks and its name stay readable where runners bunch up.
  s.inFront = [&race](const engine::GameObject& go) {
    const Controller* player = race.Player();
    return player && go.GetTransform().IsChildOf(player->GetTransform());
  };
  // During the search the stand is seen alone: the level and the runners round it are not
  // drawn (the light still lights it).
  s.drawn = [&race](const engine::GameObject& go) {
    const engine::GameObject* stand = race.ui.searchPlatform;
    if (!stand || !stand->ActiveInHierarchy()) return true;
    return go.GetTransform().IsChildOf(stand->GetTransform()) ||
           go.GetComponent<engine::Light>() != nullptr;
  };
  return s;
}

engine::Vector2 RaceTapPoint() {
  return ScriptedTaps::kTapPoint;
}

}  // namespace content
