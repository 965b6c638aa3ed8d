// The window `play` from its main menu: a left click on the menu's Play button, sent as window
// events, goes through the window's input to the canvas and starts a race; closing the window
// ends the run and writes the saved data.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/WindowView.h"
#include "content/runs/MenuRun.h"
#include "content/scene/RaceScene.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/CanvasView.h"
#include "engine/window/Viewer.h"
#include "ui/FinishUi.h"
#include "ui/MainMenuUi.h"
#include "ui/StoreItemScript.h"
#include "ui/StoreItemType.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 640, kHeight = 360;
constexpr int kMaxFrames = 400;  // the search takes a few seconds; far less than this

void PushMouse(Uint32 type, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = static_cast<int>(x);
  e.button.y = static_cast<int>(y);
  e.button.which = 0;
  SDL_PushEvent(&e);
}

void PushKey(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

void PushText(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8);
  SDL_PushEvent(&e);
}

// The loading screen is up until its panel has faded out and removed itself.
bool LoadingShown(content::MenuRun& run) {
  return run.GetScene().Find("Canvas/Loading") != nullptr;
}

// The middle of a control as the window shows it, in window pixels.
engine::Vector2 MiddleOf(const content::Interface& ui, const engine::Component& control) {
  const engine::Canvas& canvas = *ui.canvas;
  const engine::Rect r = engine::window::CanvasToPixels(
      engine::window::ViewportOf(canvas, kWidth, kHeight),
      engine::EnsureRectTransform(const_cast<engine::GameObject&>(control.GetGameObject()))
          .RectIn(canvas.GetTransform()));
  return {r.x + r.width / 2, r.y + r.height / 2};
}

void PushQuit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

TEST(PlayFromMenuTest, AClickOnPlayStartsTheSearchAndClosingTheWindowSaves) {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  const fs::path dir = fs::temp_directory_path() / ("rr-play-menu-" + std::to_string(getpid()));
  fs::remove_all(dir);
  std::string error;
  auto viewer =
      engine::window::Viewer::Open({.width = kWidth, .height = kHeight, .hidden = true}, error);
  ASSERT_NE(viewer, nullptr) << error;

  RaceArgs args;
  args.seed = 1;
  args.racers = 2;
  args.map = 1;
  args.dataDir = dir.string();
  int frame = 0;
  std::string firstPanel;
  engine::Rect play;
  bool sawSearch = false, quit = false;
  const int code = PlayFromMenu(args, std::move(viewer), [&](content::MenuRun& run) {
    if (LoadingShown(run)) return;
    ++frame;
    if (frame == 1) firstPanel = run.ShownPanelName();
    const content::Interface& ui = run.Race().ui;
    if (frame == 2) {
      const engine::Canvas& canvas = *ui.canvas;
      play = engine::window::CanvasToPixels(
          engine::window::ViewportOf(canvas, kWidth, kHeight),
          engine::EnsureRectTransform(ui.mainMenuUi->playButton->GetGameObject())
              .RectIn(canvas.GetTransform()));
      PushMouse(SDL_MOUSEBUTTONDOWN, play.x + play.width / 2, play.y + play.height / 2);
    }
    if (frame == 3) PushMouse(SDL_MOUSEBUTTONUP, play.x + play.width / 2, play.y + play.height / 2);
    sawSearch = sawSearch || run.ShownPanelName() == "Search";
    if (!quit && (sawSearch || frame > kMaxFrames)) {
      PushQuit();
      quit = true;
    }
  });
  engine::Screen::Reset();
  engine::Prefs::UseMemoryOnly();
  EXPECT_EQ(code, cli::kOk);
  EXPECT_EQ(firstPanel, "MainMenu");
  EXPECT_TRUE(sawSearch) << "the click never reached the Play button";
  EXPECT_GT(play.width, 0);
  EXPECT_TRUE(fs::exists(dir / "prefs.json"));
  fs::remove_all(dir);
}

// A records table nested far past any table's depth overflowed the stack while the menu loaded:
// the window comes up, the table is refused with one warning, and closing it keeps the rest.
TEST(PlayFromMenuTest, ARecordsTableNestedTooDeepIsRefusedOnceAndTheRestIsKept) {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  const fs::path dir = fs::temp_directory_path() / ("rr-play-deep-" + std::to_string(getpid()));
  fs::remove_all(dir);
  const std::string deep =
      R"({"mapData":[)" + std::string(70000, '[') + std::string(70000, ']') + "]}";
  engine::Prefs::Open(dir);
  engine::Prefs::SetString("MyRecords", deep);
  engine::Prefs::SetString("nickname", "Bob");
  engine::Prefs::SetInt("Other", 7);
  ASSERT_TRUE(engine::Prefs::Save());
  engine::Prefs::UseMemoryOnly();

  std::string error;
  auto viewer =
      engine::window::Viewer::Open({.width = kWidth, .height = kHeight, .hidden = true}, error);
  ASSERT_NE(viewer, nullptr) << error;
  RaceArgs args;
  args.seed = 1;
  args.dataDir = dir.string();
  std::string shown;
  engine::LogCapture log;
  int frame = 0;
  const int code = PlayFromMenu(args, std::move(viewer), [&](content::MenuRun& run) {
    if (LoadingShown(run)) return;
    if (++frame == 3) {
      shown = run.ShownPanelName();
      PushQuit();
    }
  });
  engine::Screen::Reset();
  EXPECT_EQ(code, cli::kOk);
  EXPECT_EQ(shown, "MainMenu");
  int warnings = 0;
  for (const engine::LogLine& line : log.Lines())
    if (line.text.find("MyRecords") != std::string::npos) {
      ++warnings;
      EXPECT_EQ(line.text,
                "MyRecords is not a records table (nested deeper than 64 levels); starting with no "
                "records");
    }
  EXPECT_EQ(warnings, 1);
  engine::Prefs::Open(dir);
  EXPECT_TRUE(engine::Prefs::GetString("MyRecords") == deep) << "kept byte for byte";
  EXPECT_EQ(engine::Prefs::GetString("nickname"), "Bob");
  EXPECT_EQ(engine::Prefs::GetInt("Other"), 7);
  engine::Prefs::UseMemoryOnly();
  fs::remove_all(dir);
}

// Without --verbose, a save that fails still says why, not only that it failed.
TEST(PlayFromMenuTest, ASaveThatFailsSaysWhyAndExitsWithThree) {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  const fs::path dir = fs::temp_directory_path() / ("rr-play-fail-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "file") << "where the data folder's parent should be";
  std::string error;
  auto viewer =
      engine::window::Viewer::Open({.width = kWidth, .height = kHeight, .hidden = true}, error);
  ASSERT_NE(viewer, nullptr) << error;
  RaceArgs args;
  args.seed = 1;
  args.dataDir = (dir / "file" / "data").string();

  const fs::path errFile = dir / "stderr.txt";
  std::fflush(stderr);
  const int savedErr = ::dup(2);
  FILE* err = std::fopen(errFile.c_str(), "w");
  ::dup2(::fileno(err), 2);
  const int code = PlayFromMenu(args, std::move(viewer), [](content::MenuRun&) { PushQuit(); });
  std::fflush(stderr);
  ::dup2(savedErr, 2);
  ::close(savedErr);
  std::fclose(err);
  engine::Screen::Reset();
  engine::Prefs::UseMemoryOnly();

  EXPECT_EQ(code, cli::kSaveFailed);
  std::ifstream in(errFile);
  const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(said.find("runner-race play: Prefs: cannot save " + args.dataDir.value() +
                      "/prefs.json: cannot create folder"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("runner-race play: the saved data could not be written"), std::string::npos)
      << said;
  fs::remove_all(dir);
}

// A whole session by real clicks: the store's buy and wear, Play, the search, the race to the
// finish, back to the menu, and the window closed. Each step waits for what it needs on the
// screen, then clicks the middle of a control as the window shows it.
TEST(PlayFromMenuTest, ClicksBuyAndWearInTheStoreRaceToTheFinishAndTheSaveHoldsIt) {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  const fs::path dir = fs::temp_directory_path() / ("rr-play-clicks-" + std::to_string(getpid()));
  fs::remove_all(dir);
  std::string error;
  auto viewer =
      engine::window::Viewer::Open({.width = kWidth, .height = kHeight, .hidden = true}, error);
  ASSERT_NE(viewer, nullptr) << error;

  RaceArgs args;
  args.seed = 4;
  args.racers = 2;
  args.map = 1;
  args.dataDir = dir.string();
  using Ui = const content::Interface&;
  struct Step {
    const char* what;
    std::function<const engine::GameObject*(Ui)> target;  // null once it may be clicked
  };
  const auto shown = [](const engine::Component* c) -> const engine::GameObject* {
    return c && engine::UiSystem::CanInteract(c) ? &c->GetGameObject() : nullptr;
  };
  const auto ninja = [](Ui ui) -> GameUI::StoreItemScript* {
    for (GameUI::StoreItemScript* item : ui.store->typeDatas[2].Items)
      if (item->itemId == 1) return item;
    return nullptr;
  };
  const std::vector<Step> steps = {
      {"open the store", [&](Ui ui) { return shown(ui.mainMenuUi->openStoreButton); }},
      {"the character tab", [&](Ui ui) { return shown(ui.store->typeDatas[2].tab); }},
      {"the second character", [&](Ui ui) { return shown(ninja(ui)); }},
      {"buy", [&](Ui ui) { return shown(ui.store->buyButton); }},
      {"wear it", [&](Ui ui) { return shown(ninja(ui)); }},
      {"close the store", [&](Ui ui) { return shown(ui.mainMenuUi->closeStoreButton); }},
      {"play", [&](Ui ui) { return shown(ui.mainMenuUi->playButton); }},
      {"back to the menu from the finish",
       [&](Ui ui) { return shown(ui.finish->returnToMainMenuButton); }},
  };
  size_t next = 0;
  int frame = 0, pressFrame = -1;
  bool sawSearch = false, sawRace = false, quit = false;
  engine::Rect at;
  std::string boughtGold;
  const int code = PlayFromMenu(args, std::move(viewer), [&](content::MenuRun& run) {
    if (LoadingShown(run)) return;
    ++frame;
    const content::Interface& ui = run.Race().ui;
    sawSearch = sawSearch || run.ShownPanelName() == "Search";
    sawRace = sawRace || run.ShownPanelName() == "GamePlay";
    if (pressFrame >= 0) {  // the release, a frame after the press
      PushMouse(SDL_MOUSEBUTTONUP, at.x + at.width / 2, at.y + at.height / 2);
      pressFrame = -1;
      ++next;
      return;
    }
    if (next < steps.size()) {
      // The finish's way back is offered once the season bar has filled.
      const engine::GameObject* target = steps[next].target(ui);
      if (!target || (next == steps.size() - 1 && run.ShownPanelName() != "Finish")) {
        if (frame > 20000 && !quit) {
          ADD_FAILURE() << "never reached: " << steps[next].what;
          PushQuit();
          quit = true;
        }
        return;
      }
      const engine::Canvas& canvas = *ui.canvas;
      at = engine::window::CanvasToPixels(
          engine::window::ViewportOf(canvas, kWidth, kHeight),
          engine::EnsureRectTransform(const_cast<engine::GameObject&>(*target))
              .RectIn(canvas.GetTransform()));
      PushMouse(SDL_MOUSEBUTTONDOWN, at.x + at.width / 2, at.y + at.height / 2);
      pressFrame = frame;
      return;
    }
    if (!quit && run.ShownPanelName() == "MainMenu") {
      PushQuit();
      quit = true;
    }
  });
  engine::Screen::Reset();
  EXPECT_EQ(code, cli::kOk);
  EXPECT_EQ(next, steps.size());
  EXPECT_TRUE(sawSearch);
  EXPECT_TRUE(sawRace);
  // What was done is in the saved file.
  engine::Prefs::Open(dir);
  EXPECT_EQ(engine::Prefs::GetInt("GameCount", 0), 1);
  EXPECT_EQ(
      engine::Prefs::GetInt(GameUI::PrefsKeys::ItemInUseKey(GameUI::StoreItemType::Character), 0),
      1);
  EXPECT_NE(engine::Prefs::GetString(
                GameUI::PrefsKeys::PurchasedItemsKey(GameUI::StoreItemType::Character), "")
                .find("_1_"),
            std::string::npos);
  engine::Prefs::UseMemoryOnly();
  fs::remove_all(dir);
}

// The first frames the window draws are the loading screen's: its panel over the whole canvas,
// with its growing dots, until it has faded out; the menu comes after it.
TEST(PlayFromMenuTest, TheLoadingScreenIsDrawnBeforeTheMenu) {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  const fs::path dir = fs::temp_directory_path() / ("rr-play-load-" + std::to_string(getpid()));
  fs::remove_all(dir);
  std::string error;
  auto viewer =
      engine::window::Viewer::Open({.width = kWidth, .height = kHeight, .hidden = true}, error);
  ASSERT_NE(viewer, nullptr) << error;
  RaceArgs args;
  args.seed = 1;
  args.dataDir = dir.string();
  struct Frame {
    int64_t count = 0;          // the scene's frame
    bool loadingOnTop = false;  // the topmost full-screen picture is the loading panel's
    bool fading = false;        // ... and it is fading out
    std::string text;           // its text, when drawn
  };
  std::vector<Frame> frames;
  bool quit = false;
  const int code = PlayFromMenu(args, std::move(viewer), [&](content::MenuRun& run) {
    Frame f;
    f.count = engine::Time::FrameCount();
    const engine::GameObject* loading = run.GetScene().Find("Canvas/Loading");
    for (const engine::DrawItem& item : engine::UiSystem::BuildDrawList(*run.Race().ui.canvas)) {
      const bool fromLoading =
          loading && item.source->GetTransform().IsChildOf(loading->GetTransform());
      if (item.kind == engine::DrawItem::Kind::Quad && item.rect.width >= 1920 &&
          item.rect.height >= 1080) {
        f.loadingOnTop = fromLoading && item.color.a > 0.99f;
        f.fading = fromLoading && item.color.a > 0.05f && item.color.a < 0.95f;
      }
      if (item.kind == engine::DrawItem::Kind::Text && fromLoading)
        f.text = static_cast<const engine::Text*>(item.source)->text();
    }
    frames.push_back(f);
    if (!quit && !loading && run.ShownPanelName() == "MainMenu") {
      PushQuit();
      quit = true;
    }
  });
  engine::Screen::Reset();
  engine::Prefs::UseMemoryOnly();
  EXPECT_EQ(code, cli::kOk);
  ASSERT_GT(frames.size(), 150u);
  EXPECT_EQ(frames.front().count, 1);  // from the scene's first frame on
  EXPECT_TRUE(frames.front().loadingOnTop);
  EXPECT_EQ(frames.front().text, "Loading.");
  // Three seconds of dots at 50 frames a second, before the fade.
  int covered = 0;
  bool dots = false, fading = false;
  for (const Frame& f : frames) {
    covered += f.loadingOnTop;
    dots = dots || f.text == "Loading...";
    fading = fading || f.fading;
  }
  EXPECT_GE(covered, 145);
  EXPECT_TRUE(dots);
  EXPECT_TRUE(fading);  // its fade-out is seen too
  EXPECT_FALSE(frames.back().loadingOnTop);
  fs::remove_all(dir);
}

// The nickname typed by real keys: a click on the field, typing with Backspaces and a letter
// beyond ASCII, Esc to end the edit (the game goes on), a second edit with a space ended by a
// click on Play; the saved data holds the name and the search names the player by it.
TEST(PlayFromMenuTest, ANicknameTypedInTheWindowIsSavedAndEscEndsTheEditNotTheGame) {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  const fs::path dir = fs::temp_directory_path() / ("rr-play-type-" + std::to_string(getpid()));
  fs::remove_all(dir);
  std::string error;
  auto viewer =
      engine::window::Viewer::Open({.width = kWidth, .height = kHeight, .hidden = true}, error);
  ASSERT_NE(viewer, nullptr) << error;
  RaceArgs args;
  args.seed = 1;
  args.racers = 2;
  args.map = 1;
  args.dataDir = dir.string();

  using Ui = const content::Interface&;
  // Each step acts once what the one before it did has been seen.
  struct Step {
    const char* what;
    std::function<bool(Ui)> ready;  // may act now
    std::function<void(Ui)> act;    // window events, seen from the next frame on
  };
  const auto field = [](Ui ui) { return ui.nicknameField; };
  std::optional<engine::Vector2> release;  // a click's release comes a frame after its press
  const auto click = [&](const engine::Component& c, Ui ui) {
    const engine::Vector2 at = MiddleOf(ui, c);
    PushMouse(SDL_MOUSEBUTTONDOWN, at.x, at.y);
    release = at;
  };
  std::string savedAfterEsc;
  bool editingAfterSpace = false;
  const std::vector<Step> steps = {
      {"click the field", [&](Ui) { return true; }, [&](Ui ui) { click(*field(ui), ui); }},
      {"clear it and type", [&](Ui ui) { return field(ui)->IsEditing(); },
       [&](Ui) {
         for (int i = 0; i < 7; ++i) PushKey(SDL_KEYDOWN, SDLK_BACKSPACE);  // "Player1"
         PushText("Zoe");
         PushKey(SDL_KEYDOWN, SDLK_BACKSPACE);
         PushText("ë");
       }},
      {"Esc", [&](Ui ui) { return field(ui)->text() == "Zoë"; },
       [&](Ui) {
         PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
         PushKey(SDL_KEYUP, SDLK_ESCAPE);
       }},
      {"click the field again",
       [&](Ui ui) {
         if (field(ui)->IsEditing()) return false;
         savedAfterEsc = engine::Prefs::GetString("nickname", "");
         return true;
       },
       [&](Ui ui) { click(*field(ui), ui); }},
      {"a space", [&](Ui ui) { return field(ui)->IsEditing(); },
       [&](Ui) {
         PushKey(SDL_KEYDOWN, SDLK_SPACE);  // types, does not tap
         PushText(" B");
         PushKey(SDL_KEYUP, SDLK_SPACE);
       }},
      {"Play",
       [&](Ui ui) {
         editingAfterSpace = field(ui)->IsEditing();
         return field(ui)->text() == "Zoë B";
       },
       [&](Ui ui) { click(*ui.mainMenuUi->playButton, ui); }},
  };
  size_t next = 0;
  int frames = 0;
  bool quit = false, sawSearch = false;
  std::string slotName;
  const int code = PlayFromMenu(args, std::move(viewer), [&](content::MenuRun& run) {
    if (LoadingShown(run)) return;
    Ui ui = run.Race().ui;
    ++frames;
    if (run.ShownPanelName() == "Search" && !sawSearch) {
      sawSearch = true;
      slotName = ui.slots.front()->playerName->text;
    }
    if (release) {
      PushMouse(SDL_MOUSEBUTTONUP, release->x, release->y);
      release.reset();
    } else if (next < steps.size() && steps[next].ready(ui)) {
      steps[next++].act(ui);
    }
    if (!quit && (sawSearch || frames > 600)) {
      PushQuit();
      quit = true;
    }
  });
  engine::Screen::Reset();
  EXPECT_EQ(code, cli::kOk);
  EXPECT_EQ(next, steps.size()) << "stopped before: "
                                << steps[std::min(next, steps.size() - 1)].what;
  EXPECT_EQ(savedAfterEsc, "Zoë");  // Esc ended the edit and saved; the run went on
  EXPECT_TRUE(editingAfterSpace);
  EXPECT_TRUE(sawSearch);
  EXPECT_EQ(slotName, "Zoë B");
  engine::Prefs::Open(dir);
  EXPECT_EQ(engine::Prefs::GetString("nickname", ""), "Zoë B");
  engine::Prefs::UseMemoryOnly();
  fs::remove_all(dir);
}

// The buy button by real clicks: with 500 gold it is drawn dimmed for the 800 character, drawn
// as it is for the 500 one (which a click then buys) and dimmed again for the 300 one, with no
// gold left. Read from the window's own pixels, on the button's edge clear of its price.
TEST(PlayFromMenuTest, TheBuyButtonShowsDimmedBelowThePriceAndPlainFromItOn) {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  const fs::path dir = fs::temp_directory_path() / ("rr-play-buy-" + std::to_string(getpid()));
  fs::remove_all(dir);
  engine::Prefs::Open(dir);
  engine::Prefs::SetInt("PlayerGoldCount", 500);
  ASSERT_TRUE(engine::Prefs::Save());
  engine::Prefs::UseMemoryOnly();
  std::string error;
  auto viewer =
      engine::window::Viewer::Open({.width = kWidth, .height = kHeight, .hidden = true}, error);
  ASSERT_NE(viewer, nullptr) << error;
  const engine::window::Viewer* window = viewer.get();

  RaceArgs args;
  args.seed = 2;
  args.dataDir = dir.string();
  using Ui = const content::Interface&;
  const auto shown = [](const engine::Component* c) -> const engine::GameObject* {
    return c && engine::UiSystem::CanInteract(c) ? &c->GetGameObject() : nullptr;
  };
  const auto character = [](Ui ui, int id) -> GameUI::StoreItemScript* {
    for (GameUI::StoreItemScript* item : ui.store->typeDatas[2].Items)
      if (item->itemId == id) return item;
    return nullptr;
  };
  struct Step {
    const char* what;
    std::function<const engine::GameObject*(Ui)> target;
    int gold;                         // before the click
    std::optional<bool> dimmedAfter;  // how the buy button shows once the click is done
  };
  const std::vector<Step> steps = {
      {"open the store", [&](Ui ui) { return shown(ui.mainMenuUi->openStoreButton); }, 500, {}},
      {"the character tab", [&](Ui ui) { return shown(ui.store->typeDatas[2].tab); }, 500, {}},
      {"the 800 character", [&](Ui ui) { return shown(character(ui, 5)); }, 500, true},
      {"the 500 character", [&](Ui ui) { return shown(character(ui, 3)); }, 500, false},
      {"buy", [&](Ui ui) { return shown(ui.store->buyButton); }, 500, {}},
      {"the 300 character", [&](Ui ui) { return shown(character(ui, 1)); }, 0, true},
  };
  size_t next = 0;
  int frame = 0, released = -1;
  bool pressed = false, quit = false;
  engine::Rect at, buy;
  std::vector<std::pair<std::string, engine::Color>> seen;  // the button's edge after a step
  const auto pixel = [&](float x, float y) {
    const engine::window::Picture p = window->ReadPixels();
    const uint32_t v = p.At(static_cast<int>(x), static_cast<int>(y));
    return engine::Color{((v >> 24) & 255) / 255.0f, ((v >> 16) & 255) / 255.0f,
                         ((v >> 8) & 255) / 255.0f, 1};
  };
  const int code = PlayFromMenu(args, std::move(viewer), [&](content::MenuRun& run) {
    if (LoadingShown(run)) return;
    ++frame;
    const content::Interface& ui = run.Race().ui;
    const engine::Canvas& canvas = *ui.canvas;
    const auto pixels = [&](const engine::GameObject& go) {
      return engine::window::CanvasToPixels(
          engine::window::ViewportOf(canvas, kWidth, kHeight),
          engine::EnsureRectTransform(const_cast<engine::GameObject&>(go))
              .RectIn(canvas.GetTransform()));
    };
    if (pressed) {  // the release, a frame after the press
      PushMouse(SDL_MOUSEBUTTONUP, at.x + at.width / 2, at.y + at.height / 2);
      pressed = false;
      released = frame;
      return;
    }
    if (released >= 0) {  // the frame after the release shows what the click did
      if (steps[next].dimmedAfter) {
        buy = pixels(ui.store->buyButton->GetGameObject());
        seen.push_back(
            {steps[next].what, pixel(buy.x + buy.width * 0.08f, buy.y + buy.height / 2)});
        // RR_KEEP_PICTURES=folder keeps each of these pictures, to look at.
        if (const char* keep = std::getenv("RR_KEEP_PICTURES")) {
          std::string ignored;
          window->SavePicture(std::string(keep) + "/buy-" + std::to_string(seen.size()) + ".png",
                              ignored);
        }
      }
      released = -1;
      ++next;
    }
    if (next < steps.size()) {
      const engine::GameObject* target = steps[next].target(ui);
      if (!target) {
        if (frame > 2000 && !quit) {
          ADD_FAILURE() << "never reached: " << steps[next].what;
          PushQuit();
          quit = true;
        }
        return;
      }
      EXPECT_EQ(engine::Prefs::GetInt("PlayerGoldCount", -1), steps[next].gold) << steps[next].what;
      at = pixels(*target);
      PushMouse(SDL_MOUSEBUTTONDOWN, at.x + at.width / 2, at.y + at.height / 2);
      pressed = true;
      return;
    }
    if (!quit) {
      PushQuit();
      quit = true;
    }
  });
  engine::Screen::Reset();
  engine::Prefs::UseMemoryOnly();
  EXPECT_EQ(code, cli::kOk);
  EXPECT_EQ(next, steps.size());
  // The plain button is the builder's green; dimmed, it is greyed and half seen over the store.
  size_t k = 0;
  for (const Step& step : steps) {
    if (!step.dimmedAfter) continue;
    ASSERT_LT(k, seen.size());
    const engine::Color c = seen[k++].second;
    SCOPED_TRACE(step.what);
    if (*step.dimmedAfter) {
      EXPECT_LT(c.g, 0.6f) << c.r << " " << c.g << " " << c.b;
      EXPECT_GT(c.g, 0.3f) << "the button is gone";
    } else {
      EXPECT_GT(c.g, 0.95f) << c.r << " " << c.g << " " << c.b;
      EXPECT_LT(c.r + c.b, 0.1f);
    }
  }
  fs::remove_all(dir);
}

}  // namespace
