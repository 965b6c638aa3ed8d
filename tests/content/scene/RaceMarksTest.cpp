// What the race camera sees of the world's marks, read from the race scene's render frame as
// the window draws it: the countdown's words, the coins, the crown and skull over the runners,
// and the player's runner in a pack; and the ranking list on the interface's draw list.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/interface/PlayerColor.h"
#include "content/runs/RaceRun.h"
#include "content/scene/RaceLook.h"
#include "content/scene/RaceScene.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/CoinManager.h"
#include "game/CoinTemplate.h"
#include "game/GameManager.h"
#include "game/RankingListTemplate.h"
#include "race/Controller.h"
#include "ui/UiManagerNew.h"

namespace {

using engine::RenderFrame;
using engine::RenderItem;

constexpr uint32_t kSeed = 7;

// Runs a race from the menu's play button and hands each frame's render frame to `look`, until
// it returns false or the race ends.
struct FrameView : content::RaceView {
  std::function<bool(const RenderFrame&)> look;
  engine::Scene* scene = nullptr;
  const content::RaceScene* race = nullptr;
  void Attach(engine::Scene& s, const content::RaceScene& r) override {
    scene = &s;
    race = &r;
  }
  bool AfterFrame(int, bool raceOver) override {
    const engine::Camera* camera = engine::Camera::Main();
    if (raceOver || !camera) return !raceOver;
    return look(engine::BuildRenderFrame(*scene, *camera, content::RaceLook(*race)));
  }
};

class RaceMarksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEchoToStderr(false);
    engine::Prefs::UseMemoryOnly();
  }
  void TearDown() override { engine::Log::SetEchoToStderr(true); }

  content::RaceResult Run(content::RaceOptions options = {}) {
    options.seed = kSeed;
    options.view = &view;
    return content::RunRace(options);
  }

  FrameView view;
};

bool Under(const RenderItem& item, const engine::GameObject& go) {
  return item.object && item.object->GetTransform().IsChildOf(go.GetTransform());
}

TEST_F(RaceMarksTest, AtEachCountdownStepTheRaceCameraSeesItsWordLargeThroughTheFlyIn) {
  const std::set<std::string> words = {"3", "2", "1", "GO"};
  std::vector<std::pair<std::string, int>> shown;  // each word in turn and its frames
  std::vector<engine::Vector3> cameraAt;           // where the camera was while words showed
  int after = 0;                                   // frames since the last word
  view.look = [&](const RenderFrame& f) {
    std::optional<std::string> word;
    for (const engine::RenderText& t : f.texts) {
      if (!words.contains(t.text)) continue;
      EXPECT_FALSE(word) << "two words at once";
      word = t.text;
      // In the view and large: at least a fifth of the screen's height.
      EXPECT_TRUE(t.screen.x > 0 && t.screen.x < f.width && t.screen.y > 0 && t.screen.y < f.height)
          << t.text << " at " << t.screen.x << ", " << t.screen.y;
      EXPECT_GT(t.pixelSize, 0.2f * f.height) << t.text;
    }
    if (!word) return shown.empty() || ++after < 100;
    EXPECT_EQ(after, 0) << word.value_or("") << " again after the countdown";
    if (shown.empty() || shown.back().first != *word) shown.push_back({*word, 0});
    ++shown.back().second;
    cameraAt.push_back(engine::Camera::Main()->GetTransform().Position());
    return true;
  };
  Run();
  ASSERT_EQ(shown.size(), 4u);
  const std::vector<std::string> order = {"3", "2", "1", "GO"};
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].first, order[i]);
    // Shown the whole of its step (1 s, GO half of it, at 50 frames a second).
    EXPECT_NEAR(shown[i].second, i < 3 ? 50 : 25, 2) << shown[i].first;
  }
  // The camera flew in while the words showed.
  ASSERT_FALSE(cameraAt.empty());
  EXPECT_GT(engine::Vector3::Distance(cameraAt.front(), cameraAt.back()), 1.0f);
}

TEST_F(RaceMarksTest, EachLaidCoinOfTheBonusLevelIsDrawnSpinningAndAPickedUpOneIsNot) {
  engine::Prefs::SetInt("CurrentSeason", 3);  // the third season opens with a bonus level
  int mostDrawn = 0, framesAfterPickUp = 0;
  bool spun = false;
  std::optional<engine::Matrix4x4> firstCoinWorld;
  const Coin* firstCoin = nullptr;
  view.look = [&](const RenderFrame& f) {
    const CoinManager* coins = CoinManager::instance.Get();
    if (!coins || coins->activeCoins.empty()) return true;
    std::vector<const RenderItem*> drawn;
    for (const RenderItem& item : f.items) {
      const engine::Transform* parent =
          item.object ? item.object->GetTransform().Parent() : nullptr;
      if (parent && parent->GetGameObject().GetComponent<Coin>()) drawn.push_back(&item);
    }
    const auto itemOf = [&](const Coin* coin) -> const RenderItem* {
      for (const RenderItem* item : drawn)
        if (item->object == &coin->goldTransform->GetGameObject()) return item;
      return nullptr;
    };
    for (const Coin* coin : coins->activeCoins) {
      const RenderItem* item = itemOf(coin);
      if (!item) {
        ADD_FAILURE() << "a laid coin is not drawn";
        return false;
      }
      EXPECT_EQ(item->mesh, CoinDiscMesh());
      EXPECT_EQ(item->color, kCoinGold);
    }
    for (const Coin* coin : coins->coinPool) EXPECT_EQ(itemOf(coin), nullptr) << "a taken coin";
    EXPECT_EQ(drawn.size(), coins->activeCoins.size());
    mostDrawn = std::max(mostDrawn, static_cast<int>(drawn.size()));
    // The spin shows: the same coin drawn turned a few frames on.
    if (!firstCoin) {
      firstCoin = coins->activeCoins.front();
      firstCoinWorld = itemOf(firstCoin)->world;
    } else if (const RenderItem* item = itemOf(firstCoin); item && !spun) {
      for (int i = 0; i < 16; ++i)
        spun = spun || std::fabs(item->world.m[i] - firstCoinWorld->m[i]) > 0.05f;
    }
    if (coins->collectedCoinCountInOneLevel > 0) ++framesAfterPickUp;
    return framesAfterPickUp < 50;
  };
  const content::RaceResult r = Run();
  ASSERT_TRUE(r.bonus);
  EXPECT_GE(mostDrawn, 10) << "the coin path";
  EXPECT_GT(framesAfterPickUp, 0) << "no coin was taken";
  EXPECT_TRUE(spun);
}

TEST_F(RaceMarksTest, TheCrownIsOverTheLeaderAndTheSkullOverTheLastInABattleRoyaleRace) {
  struct Case {
    GameMode mode;
    bool skull;  // the last runner's mark
  };
  for (const Case c : {Case{GameMode::battleRoyale, true}, Case{GameMode::fixedLap, false}}) {
    SCOPED_TRACE(c.skull ? "battleRoyale" : "fixedLap");
    int frames = 0, crowned = 0, skulled = 0;
    view.look = [&](const RenderFrame& f) {
      GameManager* director = view.race->director;
      // From a second after the start on, when every runner has been ranked.
      if (frames == 0 && !view.race->Player()->isGamePlaying) return true;
      if (director->raceOver || ++frames < 50) return true;
      const int live = director->GetLivePlayerCount();
      for (const Controller* racer : director->GetActivePlayers()) {
        if (!racer->isGamePlaying) continue;
        const engine::GameObject& go = racer->GetGameObject();
        // Over the skin's head: the skin leaves the body on an animated move and turns round a
        // swing's bar.
        const engine::Transform& skin = racer->activeCharacter->GetTransform();
        bool capsule = false, crown = false, skull = false;
        for (const RenderItem& item : f.items) {
          if (!Under(item, go)) continue;
          capsule = capsule || item.object == &go;
          const std::string& name = item.object->Name();
          const engine::Transform* parent = item.object->GetTransform().Parent();
          const bool isSkull = parent && parent->GetGameObject().Name() == "skull";
          if (name != "crown" && !isSkull) continue;
          (name == "crown" ? crown : skull) = true;
          const engine::Vector3 mark = item.world.GetPosition() - skin.Position();
          EXPECT_GT(engine::Vector3::Dot(mark, skin.Up()), 1.0f);
          EXPECT_LT(mark.Magnitude(), 2.0f);
        }
        const int rank = racer->GetPlayerRank();
        EXPECT_TRUE(capsule) << racer->GetPlayerName() << " is hidden under its marks";
        EXPECT_EQ(crown, rank == 1) << racer->GetPlayerName() << " rank " << rank;
        EXPECT_EQ(skull, c.skull && rank != 1 && rank == live)
            << racer->GetPlayerName() << " rank " << rank << " of " << live;
        crowned += crown;
        skulled += skull;
      }
      return frames < 50 * 40;
    };
    content::RaceOptions options;
    options.mode = c.mode;
    options.racers = 4;
    Run(options);
    EXPECT_GT(crowned, 0);
    EXPECT_EQ(skulled > 0, c.skull);
  }
}

TEST_F(RaceMarksTest, ThePlayersRunnerAndNameAreDrawnAfterTheOthersNearIt) {
  int packed = 0;
  view.look = [&](const RenderFrame& f) {
    const Controller* player = view.race->Player();
    const engine::Vector3 at = player->GetTransform().Position();
    std::vector<const Controller*> near;
    for (const Controller* other : view.race->director->GetActivePlayers())
      if (other != player && other->GetGameObject().ActiveInHierarchy() &&
          engine::Vector3::Distance(other->GetTransform().Position(), at) < 2.0f)
        near.push_back(other);
    if (near.empty() || !player->isGamePlaying) return true;
    const auto indexOf = [&](const Controller* racer) {
      for (size_t i = 0; i < f.items.size(); ++i)
        if (f.items[i].object == &racer->GetGameObject()) return static_cast<int>(i);
      return -1;
    };
    const int mine = indexOf(player);
    EXPECT_TRUE(mine >= 0 && f.items[mine].inFront);
    for (const Controller* other : near) {
      EXPECT_LT(indexOf(other), mine) << other->GetPlayerName();
      EXPECT_FALSE(f.items[indexOf(other)].inFront);
    }
    // Its name comes after the other runners'.
    const std::string name = player->GetPlayerName();
    std::vector<std::string> others;
    for (const Controller* other : view.race->racers)
      if (other != player) others.push_back(other->GetPlayerName());
    int lastOther = -1, firstMine = -1;
    for (int i = 0; i < static_cast<int>(f.texts.size()); ++i) {
      const std::string& t = f.texts[i].text;
      const bool mine = t == name || t.ends_with(". " + name);
      const bool theirs = std::any_of(others.begin(), others.end(), [&](const std::string& o) {
        return t == o || t.ends_with(". " + o);
      });
      if (mine && firstMine < 0) firstMine = i;
      if (theirs) lastOther = i;
    }
    EXPECT_GE(firstMine, 0);
    EXPECT_GT(firstMine, lastOther);
    // In yellow among the white names, as the search stand names the player.
    EXPECT_EQ(f.texts[firstMine].color, content::kPlayerLabelColor);
    return ++packed < 20;
  };
  Run();
  EXPECT_EQ(packed, 20);
}

// The ranking rows as the interface draws them: a column at the left under the lap count, one
// row under the other in rank order, each naming the racer of its rank; the player's row on its
// yellow outline in black, the others white; markers of the last place and of an eliminated row
// under the name.
// The list is seen only with the race's panel.
TEST_F(RaceMarksTest, TheRankingRowsStandInAColumnInRankOrderWhileTheRaceRuns) {
  namespace l = ranking_list;
  int hiddenFrames = 0, early = 0, later = 0, lastSeen = 0, eliminatedSeen = 0;
  view.look = [&](const RenderFrame&) {
    const content::RaceScene& race = *view.race;
    const engine::Canvas* canvas = race.ranking->GetGameObject().GetComponent<engine::Canvas>();
    const std::vector<engine::DrawItem> drawn = engine::UiSystem::BuildDrawList(*canvas);
    if (race.ui.manager->ShownPanel() != GameUI::PanelType::GamePlay) {
      EXPECT_TRUE(drawn.empty()) << "over panel "
                                 << static_cast<int>(race.ui.manager->ShownPanel());
      ++hiddenFrames;
      return true;
    }
    const Controller* player = race.Player();
    if (!player->isGamePlaying) return true;
    GameManager& director = *race.director;
    const int live = director.GetLivePlayerCount();
    const bool eliminated = live < director.GetActivePlayerCount();
    std::set<int> ranks;
    for (const Controller* c : director.GetActivePlayers()) ranks.insert(c->GetPlayerRank());
    const bool distinctRanks = ranks.size() == director.GetActivePlayers().size();
    std::vector<const engine::DrawItem*> names;
    for (const engine::DrawItem& d : drawn)
      if (d.kind == engine::DrawItem::Kind::Text) names.push_back(&d);
    EXPECT_EQ(names.size(), 4u);
    const float left = -0.5f * canvas->referenceResolution.x;
    const float top = 0.5f * canvas->referenceResolution.y;
    for (size_t i = 0; i < names.size(); ++i) {
      const engine::Rect r = names[i]->rect;
      // Inside the reference rectangle, which every window shows whole, and below the lap count.
      EXPECT_GE(r.x, left);
      EXPECT_LE(r.y + r.height, top - 150);
      EXPECT_GE(r.y, -top);
      if (i > 0) {
        EXPECT_LE(r.y + r.height, names[i - 1]->rect.y) << "row " << i + 1 << " overlaps";
      }
      const int rank = static_cast<int>(i) + 1;
      const Controller* shown = nullptr;
      for (const Controller* c : director.GetActivePlayers())
        if (names[i]->source == race.ranking->rankItems[i]->playerName &&
            engine::ParseRichText(race.ranking->rankItems[i]->playerName->text()).plain ==
                std::to_string(rank) + ". " + c->GetPlayerName())
          shown = c;
      EXPECT_NE(shown, nullptr) << "row " << rank << " reads "
                                << race.ranking->rankItems[i]->playerName->text();
      if (!shown) return false;
      // Once the first ranking pass is in and before anyone is out, every row follows the ranking
      // (while the ranks are one each: a racer the pass skipped keeps its last one a while).
      const bool ranked = early + later >= 50 * 2 && distinctRanks;
      if (ranked && !eliminated) {
        EXPECT_EQ(shown->GetPlayerRank(), rank) << shown->GetPlayerName();
      }
      EXPECT_EQ(names[i]->color,
                shown == player ? RankItem::kPlayerTextColor : RankItem::kAiTextColor);
      // The plates drawn under this row's name: its own, the outline, the markers.
      bool outline = false, last = false, red = false;
      const engine::GameObject& row = race.ranking->rankItems[i]->GetGameObject();
      for (const engine::DrawItem& d : drawn) {
        if (d.kind != engine::DrawItem::Kind::Quad || !d.source ||
            !d.source->GetTransform().IsChildOf(row.GetTransform()))
          continue;
        EXPECT_LT(&d, names[i]) << "a plate over row " << rank << "'s name";
        outline = outline || d.color == l::kOutlineColor;
        last = last || d.color == l::kLastColor;
        red = red || d.color == l::kEliminatedColor;
      }
      EXPECT_EQ(outline, shown == player) << "row " << rank;
      // The last place's marker moves only with a racer moving into its row, so it may lag.
      if (last) ++lastSeen;
      if (!eliminated) {
        EXPECT_FALSE(red) << "row " << rank;
      }
      if (rank > live && red) ++eliminatedSeen;
    }
    (early + later < 50 * 2 ? early : later)++;
    // Past the first elimination, with a look at its frozen red row.
    return !(eliminatedSeen > 0 && later > 50 * 20);
  };
  Run();
  EXPECT_GT(hiddenFrames, 0);
  EXPECT_GT(early, 0);
  EXPECT_GT(later, 50 * 20);
  EXPECT_GT(lastSeen, 0);
  EXPECT_GT(eliminatedSeen, 0);
}

// On every demo map the sky's plane lies across the whole view, from the start to the race's
// far end: the camera never sees past its ends into the camera's own background.
TEST_F(RaceMarksTest, TheSkyPlaneSpansTheViewAllAlongEveryMap) {
  for (int map : {1, 2, 3}) {
    SCOPED_TRACE("map " + std::to_string(map));
    int looked = 0, frames = 0;
    view.look = [&](const RenderFrame& f) {
      if (++frames % 25 != 0) return true;
      const engine::Camera* camera = engine::Camera::Main();
      for (const RenderItem& item : f.items) {
        if (!item.object->Name().starts_with("bgPlane")) continue;
        const engine::Vector3 left =
            camera->WorldToScreenPoint(item.world.MultiplyPoint({-0.5f, 0, 0}));
        const engine::Vector3 right =
            camera->WorldToScreenPoint(item.world.MultiplyPoint({0.5f, 0, 0}));
        EXPECT_LE(std::min(left.x, right.x), 0.0f) << "frame " << frames;
        EXPECT_GE(std::max(left.x, right.x), static_cast<float>(f.width)) << "frame " << frames;
        ++looked;
      }
      return true;
    };
    content::RaceOptions options;
    options.mapId = map;
    Run(options);
    EXPECT_GT(looked, 20);
  }
}

}  // namespace
