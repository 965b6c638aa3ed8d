// What the window draws of the real game scene, read from the canvas's draw list and the main
// camera: the final-lap banner only while it pops in and shows, season bar parts with an area,
// store cards on the screen that a click selects, the search stand in the camera's view, and
// runners whose colours tell the player apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "content/interface/PlayerColor.h"
#include "content/interface/Store.h"
#include "content/runs/MenuRun.h"
#include "content/runs/RaceRun.h"
#include "content/scene/RaceLook.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderFrame.h"
#include "engine/services/Platform.h"
#include "engine/ui/Ui.h"
#include "race/CharacterBase.h"
#include "race/Controller.h"
#include "ui/FinalLapTextAnim.h"
#include "ui/GamePlayUi.h"
#include "ui/MultiLanguageControl.h"
#include "ui/SearchingPlayer.h"
#include "ui/StoreItemScript.h"
#include "ui/StoreManager.h"

namespace {

using engine::DrawItem;
using engine::GameObject;
using engine::Rect;
using engine::UiSystem;
using engine::Vector2;

constexpr float kHalfWidth = 960, kHalfHeight = 540;  // the reference canvas

bool Under(const engine::Graphic* g, const GameObject& root) {
  for (const engine::Transform* t = &g->GetTransform(); t; t = t->Parent())
    if (&t->GetGameObject() == &root) return true;
  return false;
}

std::vector<DrawItem> ItemsUnder(const engine::Canvas& canvas, const GameObject& root) {
  std::vector<DrawItem> out;
  for (DrawItem& item : UiSystem::BuildDrawList(canvas))
    if (Under(item.source, root)) out.push_back(std::move(item));
  return out;
}

bool OnCanvas(const Rect& r) {
  return r.xMin() >= -kHalfWidth && r.xMax() <= kHalfWidth && r.yMin() >= -kHalfHeight &&
         r.yMax() <= kHalfHeight;
}

// --- The final-lap banner, through whole races ---

// Per frame: what the lap counter read and how large the banner's biggest element was drawn.
struct BannerView : content::RaceView {
  const content::RaceScene* race = nullptr;
  struct Frame {
    std::string lap;
    int items = 0;   // of the banner in the draw list
    float size = 0;  // of its biggest element: glyph size or picture height
  };
  std::vector<Frame> frames;
  float displayTime = 0;

  void Attach(engine::Scene&, const content::RaceScene& r) override { race = &r; }
  bool AfterFrame(int, bool) override {
    const content::Interface& ui = race->ui;
    if (!UiSystem::IsShown(&ui.gamePlay->GetGameObject())) return true;
    Frame f;
    f.lap = ui.gamePlay->lapText->text();
    const GameObject& banner = ui.gamePlay->finalLapTextAnim->GetGameObject();
    for (const DrawItem& item : ItemsUnder(*ui.canvas, banner)) {
      ++f.items;
      f.size =
          std::max(f.size, item.kind == DrawItem::Kind::Text ? item.fontSize : item.rect.height);
    }
    displayTime = ui.gamePlay->finalLapTextAnim->DisplayTime();
    frames.push_back(f);
    return true;
  }
};

TEST(DrawnInterface, TheFinalLapBannerShowsOnlyOnTheFinalLapAndGrowsAsItPopsIn) {
  for (const char* language : {"English", "Turkish"}) {
    SCOPED_TRACE(language);
    engine::Log::SetEchoToStderr(false);
    engine::Prefs::UseMemoryOnly();
    engine::PlatformServices::SetSystemLanguage(language);
    BannerView view;
    content::RaceOptions options;
    options.mode = GameMode::fixedLap;
    options.racers = 1;
    options.mapId = 1;
    options.seed = 5;
    options.view = &view;
    const content::RaceResult result = content::RunRace(options);
    engine::PlatformServices::SetSystemLanguage("");
    ASSERT_TRUE(result.finished);
    ASSERT_EQ(result.laps, 3);

    int first = -1, last = -1;
    for (size_t i = 0; i < view.frames.size(); ++i) {
      const BannerView::Frame& f = view.frames[i];
      if (f.lap == "1/3" || f.lap == "2/3") {
        EXPECT_EQ(f.items, 0) << "banner drawn at frame " << i << " on lap " << f.lap;
      }
      if (f.items > 0) {
        if (first < 0) first = static_cast<int>(i);
        last = static_cast<int>(i);
      }
    }
    ASSERT_GE(first, 0) << "the banner was never drawn";
    EXPECT_NE(view.frames[first].lap, "1/3");
    EXPECT_NE(view.frames[first].lap, "2/3");
    // It starts small and grows to its full size over its first frames.
    EXPECT_LT(view.frames[first].size, view.frames[first + 5].size);
    float biggest = 0;
    for (int i = first; i <= last; ++i) biggest = std::max(biggest, view.frames[i].size);
    EXPECT_GE(biggest, 80.0f);
    // Gone once its display time has passed (frames are 50 a second), long before the end.
    EXPECT_LE(static_cast<float>(last - first) * content::kFrameTime, view.displayTime + 0.1f);
    EXPECT_EQ(view.frames.back().items, 0);
  }
  engine::Log::SetEchoToStderr(true);
}

// --- The main menu and the store ---

struct DrawnMenu : interface_test::FullHdMenu {
  // A real tap: pointer down and up at the canvas point, a frame each.
  void Tap(Vector2 canvasPoint) {
    const engine::Canvas& canvas = *ui->canvas;
    const Vector2 origin = canvas.ScreenToCanvas({0, 0});
    const float scale = 1.0f / (canvas.ScreenToCanvas({1, 0}).x - origin.x);
    const Vector2 screen = (canvasPoint - origin) * scale;
    engine::Input::SimulatePointerDown(screen);
    scene->Step();
    engine::Input::SimulatePointerUp(screen);
    scene->Step();
  }
  Rect RectOf(const GameObject& go) {
    UiSystem::Of(*scene).ForceLayout();
    return engine::EnsureRectTransform(const_cast<GameObject&>(go))
        .RectIn(ui->canvas->GetTransform());
  }
  // A real tap on the middle of a control as it is laid out now.
  void TapOn(const engine::Component& control) { Tap(RectOf(control.GetGameObject()).Center()); }
};

TEST_F(DrawnMenu, TheSeasonBarsPartsHaveAnAreaOnTheMainMenu) {
  scene->Step();
  const GameObject& bar = ui->mainMenuUi->progressBarScript->GetGameObject();
  int parts = 0;
  for (const DrawItem& item : ItemsUnder(*ui->canvas, bar)) {
    if (item.source->GetGameObject().Name().rfind("ProgressBarPart", 0) != 0) continue;
    ++parts;
    EXPECT_GT(item.rect.width * item.rect.height, 100.0f) << item.source->GetGameObject().Name();
  }
  EXPECT_GE(parts, 1);
}

TEST_F(DrawnMenu, EveryStoreItemOfEachTabLiesOnTheCanvasAndAClickOnItSelectsIt) {
  scene->Step();
  TapOn(*ui->mainMenuUi->openStoreButton);
  ASSERT_TRUE(UiSystem::IsShown(&ui->store->GetGameObject())) << "the store did not open";
  for (GameUI::ItemTypeData& tab : ui->store->typeDatas) {
    SCOPED_TRACE(GameUI::StoreItemTypeName(tab.type));
    TapOn(*tab.tab);
    ASSERT_TRUE(tab.itemContainer->ActiveInHierarchy()) << "the tab did not open";
    ASSERT_FALSE(tab.Items.empty());
    for (GameUI::StoreItemScript* item : tab.Items) {
      const Rect r = RectOf(item->GetGameObject());
      EXPECT_TRUE(OnCanvas(r)) << item->GetGameObject().Name() << " at " << r.x << ", " << r.y;
      Tap(r.Center());
      EXPECT_EQ(ui->store->selectedItem, item) << item->GetGameObject().Name();
    }
  }
}

// The colour a graphic is drawn in, if it is drawn.
std::optional<engine::Color> DrawnColour(const engine::Canvas& canvas, const engine::Graphic* g) {
  for (const DrawItem& item : UiSystem::BuildDrawList(canvas))
    if (item.source == g) return item.color;
  return std::nullopt;
}

float ColourGap(engine::Color a, engine::Color b) {
  return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

// The white "Use" of an owned card must not sit on a white card, selected or not.
TEST_F(DrawnMenu, AnOwnedCardsUseLabelStandsOutFromTheCard) {
  scene->Step();
  ASSERT_TRUE(UiSystem::Press(ui->mainMenuUi->openStoreButton));
  scene->Step();
  const std::vector<GameUI::StoreItemScript*>& shirts = ui->store->typeDatas.front().Items;
  ASSERT_GE(shirts.size(), 2u);
  for (GameUI::StoreItemScript* owned : {shirts[0], shirts[1]}) {  // the default and a free one
    SCOPED_TRACE(owned->GetGameObject().Name());
    ASSERT_TRUE(UiSystem::IsShown(owned->useText));
    const std::optional<engine::Color> card = DrawnColour(*ui->canvas, owned->background);
    ASSERT_TRUE(card);
    EXPECT_GT(ColourGap(owned->useText->color, *card), 1.0f);
  }
}

// The selected card is drawn apart from the others, in every tab, and the mark moves with a tap.
TEST_F(DrawnMenu, TheSelectedCardIsDrawnApartFromTheOthers) {
  scene->Step();
  TapOn(*ui->mainMenuUi->openStoreButton);
  ASSERT_TRUE(UiSystem::IsShown(&ui->store->GetGameObject()));
  for (GameUI::ItemTypeData& tab : ui->store->typeDatas) {
    SCOPED_TRACE(GameUI::StoreItemTypeName(tab.type));
    TapOn(*tab.tab);
    ASSERT_GE(tab.Items.size(), 2u);
    for (GameUI::StoreItemScript* pick : {tab.Items.back(), tab.Items.front()}) {
      TapOn(*pick);
      ASSERT_EQ(ui->store->selectedItem, pick);
      const std::optional<engine::Color> marked = DrawnColour(*ui->canvas, pick->background);
      ASSERT_TRUE(marked);
      for (GameUI::StoreItemScript* other : tab.Items) {
        if (other == pick) continue;
        const std::optional<engine::Color> card = DrawnColour(*ui->canvas, other->background);
        ASSERT_TRUE(card) << other->GetGameObject().Name();
        EXPECT_GT(ColourGap(*marked, *card), 0.3f) << other->GetGameObject().Name();
      }
    }
  }
}

// The preview model is a capsule in the store's right half: rounded ends narrower than its
// middle, named after the character shown, in the colour the player's runner is drawn in.
TEST_F(DrawnMenu, ThePreviewIsACapsuleOfTheCharacterShownInTheStoresRightHalf) {
  scene->Step();
  TapOn(*ui->mainMenuUi->openStoreButton);
  ASSERT_TRUE(UiSystem::IsShown(&ui->store->GetGameObject()));
  GameUI::StoreManager& store = *ui->store;
  const auto capsule = [&] {
    struct Seen {
      std::vector<Rect> parts;
      std::vector<engine::Color> colours;
      std::string name;
    } seen;
    UiSystem::Of(*scene).ForceLayout();
    for (const DrawItem& item : UiSystem::BuildDrawList(*ui->canvas)) {
      const engine::Transform* parent = item.source->GetTransform().Parent();
      if (!parent || parent->GetGameObject().Name() != "Preview") continue;
      if (item.kind == DrawItem::Kind::Text) {
        seen.name = static_cast<const engine::Text*>(item.source)->PlainText();
        continue;
      }
      seen.parts.push_back(item.rect);
      seen.colours.push_back(item.color);
    }
    return seen;
  };
  const auto expectACapsule = [&](engine::Color colour, const std::string& name) {
    const auto seen = capsule();
    ASSERT_GE(seen.parts.size(), 3u);
    float top = -kHalfHeight, bottom = kHalfHeight, widest = 0;
    for (const Rect& r : seen.parts) {
      EXPECT_GT(r.xMin(), 0.0f) << "left of the store's middle";
      EXPECT_TRUE(OnCanvas(r));
      top = std::max(top, r.yMax());
      bottom = std::min(bottom, r.yMin());
      widest = std::max(widest, r.width);
    }
    EXPECT_GT(top - bottom, 1.5f * widest) << "upright";
    for (const Rect& r : seen.parts) {
      if (r.yMax() == top || r.yMin() == bottom) {
        EXPECT_LT(r.width, 0.5f * widest) << "a round end";
      }
    }
    for (const engine::Color& c : seen.colours) EXPECT_EQ(c, colour);
    EXPECT_EQ(seen.name, name);
  };
  // Nothing worn yet: the default character in the default shirt's orange.
  expectACapsule(content::kPlayerColor, "Runner");

  // A tap on a character card shows it, owned or not.
  GameUI::ItemTypeData& characters = store.typeDatas[2];
  TapOn(*characters.tab);
  GameUI::StoreItemScript* fox = store.GetItemWithData(GameUI::StoreItemType::Character, 3);
  ASSERT_NE(fox, nullptr);
  TapOn(*fox);
  expectACapsule(content::kPlayerColor, "Fox");

  // A shirt bought is worn: the capsule takes its colour; the default shirt's card stays orange.
  GameUI::ItemTypeData& shirts = store.typeDatas[0];
  TapOn(*shirts.tab);
  GameUI::StoreItemScript* red = store.GetItemWithData(GameUI::StoreItemType::Tshirt, 2);
  ASSERT_NE(red, nullptr);
  TapOn(*red);
  TapOn(*store.buyButton);
  ASSERT_EQ(engine::Prefs::GetInt("StoreItemInUse_Tshirt", -1), 2) << "the red shirt not bought";
  expectACapsule(engine::TextureColor("red"), "Runner");
  const GameUI::StoreItemScript* classic = store.GetItemWithData(GameUI::StoreItemType::Tshirt, 0);
  ASSERT_NE(classic, nullptr);
  EXPECT_EQ(DrawnColour(*ui->canvas, classic->itemTexture), content::kPlayerColor);
}

// A control that cannot be used now is drawn dimmed, with what is on it; usable, it is drawn as
// it is. The buy button is usable from the selected item's price on.
TEST_F(DrawnMenu, TheBuyButtonIsDrawnDimmedWhileTheGoldIsBelowThePrice) {
  scene->Step();
  TapOn(*ui->mainMenuUi->openStoreButton);
  GameUI::StoreManager& store = *ui->store;
  TapOn(*store.typeDatas[2].tab);
  GameUI::StoreItemScript* fox = store.GetItemWithData(GameUI::StoreItemType::Character, 3);
  ASSERT_NE(fox, nullptr);
  const engine::Image* button = store.buyButton->GetGameObject().GetComponent<engine::Image>();
  const engine::Color green = button->color, label = store.buyButtonPriceText->color;
  const auto dimmed = [](engine::Color c) {
    return engine::Color{c.r * engine::kDisabledTint.r, c.g * engine::kDisabledTint.g,
                         c.b * engine::kDisabledTint.b, c.a * engine::kDisabledTint.a};
  };
  struct Case {
    int gold;
    bool dim;
  };
  for (const Case& c : {Case{fox->price - 1, true}, Case{fox->price, false},
                        Case{fox->price + 1, false}, Case{0, true}}) {
    SCOPED_TRACE("gold " + std::to_string(c.gold));
    director->SetGoldCount(c.gold);
    TapOn(*fox);
    EXPECT_EQ(DrawnColour(*ui->canvas, button), c.dim ? dimmed(green) : green);
    EXPECT_EQ(DrawnColour(*ui->canvas, store.buyButtonPriceText), c.dim ? dimmed(label) : label);
  }
}

// --- The search stand ---

TEST_F(DrawnMenu, DuringTheSearchTheMainCameraSeesEachNamedSlot) {
  race.rules->racerCountOverride = 4;
  scene->Step();
  ASSERT_TRUE(UiSystem::Press(ui->mainMenuUi->playButton));
  int named = 0;
  for (int frame = 0; frame < 400 && UiSystem::IsShown(&ui->search->GetGameObject()); ++frame) {
    scene->Step();
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const Rect view = camera->PixelRect();
    std::vector<float> xs;
    for (GameUI::SearchingPlayer* slot : ui->slots) {
      if (!slot->GetGameObject().ActiveInHierarchy() || slot->playerName->text.empty()) continue;
      const engine::GameObject& label = slot->playerName->GetGameObject();
      EXPECT_TRUE((camera->cullingMask >> label.Layer()) & 1);
      const engine::Vector3 p = camera->WorldToScreenPoint(label.GetTransform().Position());
      EXPECT_GT(p.z, camera->nearClipPlane);
      EXPECT_TRUE(p.x > view.xMin() && p.x < view.xMax() && p.y > view.yMin() && p.y < view.yMax())
          << slot->GetGameObject().Name() << " at " << p.x << ", " << p.y;
      // The runner under the name is drawn: a mesh the camera's frame holds.
      bool body = false;
      for (const engine::RenderItem& item : engine::BuildRenderFrame(*scene, *camera).items)
        body = body || (item.object && item.object->GetTransform().IsChildOf(slot->GetTransform()));
      EXPECT_TRUE(body) << slot->GetGameObject().Name();
      xs.push_back(p.x);
    }
    named = std::max(named, static_cast<int>(xs.size()));
    // Side by side across the screen, in slot order.
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_GT(std::fabs(xs[i] - xs[i - 1]), 40.0f);
  }
  EXPECT_EQ(named, 4);
}

// Through the race's look the search shows its stand alone: no level, runner, coin or label
// outside it, at the first search and after Race Again, when the camera stands where the last
// race ended.
TEST(DrawnInterface, TheSearchStandIsSeenAloneAtTheFirstSearchAndAfterRaceAgain) {
  engine::Log::SetEchoToStderr(false);
  engine::Prefs::UseMemoryOnly();
  content::MenuOptions options;
  options.seed = 2;  // the player places 3rd of 4: Race Again is offered
  content::MenuRun run(options, {});
  ASSERT_TRUE(run.Loaded());
  const auto watchSearch = [&](const char* when, int& strayWithoutLook) {
    SCOPED_TRACE(when);
    for (int f = 0; f < 100 && run.ShownPanelName() != "Search"; ++f) run.Step();
    ASSERT_EQ(run.ShownPanelName(), "Search");
    const GameObject& stand = *run.Race().ui.searchPlatform;
    int frames = 0, stray = 0, drawn = 0;
    std::string firstStray;
    for (; frames < 400 && run.ShownPanelName() == "Search"; ++frames) {
      const engine::Camera& camera = *engine::Camera::Main();
      const engine::RenderFrame frame =
          engine::BuildRenderFrame(run.GetScene(), camera, content::RaceLook(run.Race()));
      std::vector<std::string> names;
      for (const GameUI::SearchingPlayer* slot : run.Race().ui.slots)
        if (slot->GetGameObject().ActiveInHierarchy()) names.push_back(slot->playerName->text);
      for (const engine::RenderItem& item : frame.items) {
        if (item.object && item.object->GetTransform().IsChildOf(stand.GetTransform())) {
          ++drawn;
          continue;
        }
        if (stray++ == 0) firstStray = item.object ? item.object->Name() : "?";
      }
      for (const engine::RenderText& text : frame.texts)
        if (std::find(names.begin(), names.end(), text.text) == names.end() && stray++ == 0)
          firstStray = "label " + text.text;
      for (const engine::RenderItem& item : engine::BuildRenderFrame(run.GetScene(), camera).items)
        strayWithoutLook +=
            !(item.object && item.object->GetTransform().IsChildOf(stand.GetTransform()));
      run.Step();
    }
    EXPECT_GT(frames, 50);
    EXPECT_EQ(stray, 0) << "first: " << firstStray;
    EXPECT_GT(drawn, frames);  // the stand's runners are drawn
  };
  int firstWithout = 0, againWithout = 0;
  ASSERT_EQ(run.Execute("press Canvas/MainMenu/Play").kind, content::MenuStep::Kind::Done);
  watchSearch("first search", firstWithout);
  ASSERT_EQ(run.Execute("until Finish").kind, content::MenuStep::Kind::Done);
  ASSERT_EQ(run.Execute("press Canvas/Finish/TryAgain").kind, content::MenuStep::Kind::Done);
  watchSearch("after Race Again", againWithout);
  // The scene itself is untouched: seen without the look, the level stands round the stand.
  EXPECT_GT(againWithout, 0);
  engine::Log::SetEchoToStderr(true);
}

// --- The finish panel ---

// The finish panel once it offers its choices, after a lost race of `racers` runners.
struct FinishDrawn {
  std::vector<DrawItem> items;
  // The first thing drawn for the object of c.
  DrawItem Item(const engine::Component* c) const {
    for (const DrawItem& item : items)
      if (item.source && &item.source->GetGameObject() == &c->GetGameObject()) return item;
    ADD_FAILURE() << c->GetGameObject().Name() << " is not drawn";
    return {};
  }
  Rect Of(const engine::Component* c) const { return Item(c).rect; }
};

bool Overlap(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// A lost race (seed 2: 3rd of 4, or 25th of 30) leaves the season's stages empty: the bar's
// marker comes from the no-part case of its position formula.
TEST(DrawnInterface, TheSeasonMarkerSitsOnTheBarAndEveryRowOfTheLargestFieldOnTheScreen) {
  engine::Log::SetEchoToStderr(false);
  for (const int racers : {4, 30}) {
    SCOPED_TRACE(std::to_string(racers) + " racers");
    engine::Prefs::UseMemoryOnly();
    content::MenuOptions options;
    options.seed = 2;
    options.racers = racers;
    content::MenuRun run(options, {});
    ASSERT_TRUE(run.Loaded());
    ASSERT_EQ(run.Execute("press Canvas/MainMenu/Play").kind, content::MenuStep::Kind::Done);
    ASSERT_EQ(run.Execute("until Finish").kind, content::MenuStep::Kind::Done);
    const content::Interface& ui = run.Race().ui;
    const GameUI::FinishUi& finish = *ui.finish;
    ASSERT_TRUE(finish.progressBarScript->filledParts.empty());
    ASSERT_TRUE(UiSystem::IsShown(&finish.tryAgainWithoutVideoButton->GetGameObject()));
    FinishDrawn drawn{UiSystem::BuildDrawList(*ui.canvas)};

    const Rect bar = drawn.Of(finish.progressBarScript->progressBarBg);
    const Rect marker = drawn.Of(finish.triangle);
    EXPECT_GE(marker.Center().x, bar.xMin());
    EXPECT_LE(marker.Center().x, bar.xMax());
    EXPECT_LT(marker.yMin() - bar.yMax(), 40.0f);  // just over it

    const Rect buttons[] = {drawn.Of(finish.returnToMainMenuButton),
                            drawn.Of(finish.tryAgainWithoutVideoButton)};
    const auto& rows = finish.leaderBoardPanel.leaderBoardItems;
    int shown = 0;
    for (const GameUI::LeaderboardItem* row : rows) {
      if (!row->GetGameObject().ActiveInHierarchy()) continue;
      ++shown;
      const Rect r = drawn.Of(row->background);
      SCOPED_TRACE(row->GetGameObject().Name());
      EXPECT_TRUE(OnCanvas(r)) << r.y;
      for (const Rect& b : buttons) EXPECT_FALSE(Overlap(r, b));
      EXPECT_FALSE(Overlap(r, bar));
      EXPECT_FALSE(Overlap(r, marker));
      EXPECT_GT(drawn.Item(row->playerNameText).fontSize, 10.0f);  // still readable
    }
    EXPECT_EQ(shown, racers);
  }
  engine::Log::SetEchoToStderr(true);
}

// --- The runners' colours ---

float ColourDistance(engine::Color a, engine::Color b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                   (a.b - b.b) * (a.b - b.b));
}

// Every runner's drawn colour, the player's first: on the search stand once each slot is named,
// and at the race's first frame.
struct ColourView : content::RaceView {
  engine::Scene* scene = nullptr;
  const content::RaceScene* race = nullptr;
  std::vector<engine::Color> stand, colours;
  std::vector<engine::Color> skins;  // each AI runner's own skin colour, in the race

  void Attach(engine::Scene& s, const content::RaceScene& r) override {
    scene = &s;
    race = &r;
  }
  bool AfterFrame(int, bool) override {
    const int count = race->director->GetActivePlayerCount();
    if (UiSystem::IsShown(&race->ui.search->GetGameObject())) {
      if (stand.empty()) LookAtTheStand(count);
      return true;
    }
    if (!UiSystem::IsShown(&race->ui.gamePlay->GetGameObject())) return true;
    const engine::RenderFrameSettings look = content::RaceLook(*race);
    for (int i = 0; i < count && i < static_cast<int>(race->racers.size()); ++i) {
      const Controller& racer = *race->racers[i];
      const std::optional<engine::Color> c = look.colliderColor(racer.GetGameObject());
      if (c) colours.push_back(*c);
      if (i > 0 && racer.activeCharacter && racer.activeCharacter->GetSkinRenderer())
        skins.push_back(
            engine::FlatColor(*racer.activeCharacter->GetSkinRenderer()->SharedMaterial()));
    }
    return false;
  }

  // The stand's bodies as the window draws them, once every slot of the race has its name.
  void LookAtTheStand(int count) {
    const std::vector<GameUI::SearchingPlayer*>& slots = race->ui.slots;
    for (int i = 0; i < count; ++i)
      if (slots[i]->playerName->text.empty()) return;
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const engine::RenderFrame frame =
        engine::BuildRenderFrame(*scene, *camera, content::RaceLook(*race));
    for (int i = 0; i < count; ++i) {
      for (const engine::RenderItem& item : frame.items)
        if (item.object && item.object->GetTransform().IsChildOf(slots[i]->GetTransform())) {
          stand.push_back(item.color);
          break;
        }
    }
  }
};

// The player's colour is the shirt in use, and no computer runner is drawn in or near it: a
// numbered copy of the shirt's texture, or another colour near it, takes another shade. Nor do
// two computer runners look alike.
TEST(DrawnInterface, NoComputerRunnerIsDrawnInOrNearThePlayersShirtColour) {
  constexpr float kMargin = 0.3f;  // RGB distance; the nearest palette colour to orange is 0.33
  constexpr float kTwins = 0.1f;   // two AI runners closer than this look alike
  struct Case {
    uint32_t seed;
    int racers;
    int season;  // from season 3 on, special skins come in
  };
  const Case cases[] = {{7, 4, 1}, {12, 4, 1},  {34, 4, 4}, {41, 4, 6},
                        {3, 8, 2}, {21, 16, 4}, {5, 30, 6}, {99, 30, 1}};
  engine::Log::SetEchoToStderr(false);
  int ownNearThePlayer = 0;  // AI skins whose own colour had to give way
  for (const content::StoreItemData& shirt : content::kStoreItems) {
    if (shirt.type != GameUI::StoreItemType::Tshirt) continue;
    const engine::Color player = content::ShirtColor(shirt.name);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(shirt.name) + ", seed " + std::to_string(c.seed) + ", " +
                   std::to_string(c.racers) + " racers");
      engine::Prefs::UseMemoryOnly();
      engine::Prefs::SetInt("CurrentSeason", c.season);
      engine::Prefs::SetString("PurchasedStoreItems_Tshirt", "_" + std::to_string(shirt.id) + "_");
      engine::Prefs::SetInt("StoreItemInUse_Tshirt", shirt.id);
      ColourView view;
      content::RaceOptions options;
      options.mode = GameMode::fixedLap;
      options.racers = c.racers;
      options.seed = c.seed;
      options.view = &view;
      content::RunRace(options);
      ASSERT_EQ(static_cast<int>(view.colours.size()), c.racers);
      ASSERT_EQ(view.stand.size(), view.colours.size());
      EXPECT_EQ(view.colours.front(), player);
      for (size_t i = 1; i < view.colours.size(); ++i) {
        EXPECT_GT(ColourDistance(view.colours[i], player), kMargin) << "runner " << i;
        for (size_t j = i + 1; j < view.colours.size(); ++j)
          EXPECT_GT(ColourDistance(view.colours[i], view.colours[j]), kTwins) << i << ", " << j;
      }
      // The stand shows the runners as the race does.
      for (size_t i = 0; i < view.stand.size(); ++i)
        EXPECT_EQ(view.stand[i], view.colours[i]) << "slot " << i;
      for (const engine::Color& own : view.skins)
        if (ColourDistance(own, player) <= kMargin) ++ownNearThePlayer;
    }
  }
  // The table holds fields in which a skin's own colour is near the shirt's.
  EXPECT_GT(ownNearThePlayer, 0);
  engine::Log::SetEchoToStderr(true);
}

}  // namespace
