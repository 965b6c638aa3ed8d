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

void PushQuit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

// A control as the window shows it, in window pixels.
engine::Rect PixelsOf(const content::Interface& ui, const engine::GameObject& control) {
  const engine::Canvas& canvas = *ui.canvas;
  return engine::window::CanvasToPixels(
      engine::window::ViewportOf(canvas, kWidth, kHeight),
      engine::EnsureRectTransform(const_cast<engine::GameObject&>(control))
          .RectIn(canvas.GetTransform()));
}

// The control's object once it may be clicked, else null.
const engine::GameObject* Clickable(const engine::Component* c) {
  return c && engine::UiSystem::CanInteract(c) ? &c->GetGameObject() : nullptr;
}

// The store's card of the character with this id.
GameUI::StoreItemScript* CharacterCard(const content::Interface& ui, int id) {
  for (GameUI::StoreItemScript* item : ui.store->typeDatas[2].Items)
    if (item->itemId == id) return item;
  return nullptr;
}

// Each test runs the window `play` once, in a hidden window, on a data folder of its own in temp,
// and talks to it only by window events pushed from its per-frame call.
class PlayFromMenuTest : public ::testing::Test {
 protected:
  using OnFrame = std::function<void(content::MenuRun&)>;

  void SetUp() override {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    std::string error;
    viewer =
        engine::window::Viewer::Open({.width = kWidth, .height = kHeight, .hidden = true}, error);
    ASSERT_NE(viewer, nullptr) << error;
  }
  void TearDown() override {
    engine::Prefs::UseMemoryOnly();
    if (!dir.empty()) fs::remove_all(dir);
  }

  // A fresh data folder for the run, gone again after the test.
  const fs::path& DataFolder(const std::string& tag) {
    dir = fs::temp_directory_path() / ("rr-play-" + tag + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    return dir;
  }
  RaceArgs Args(uint32_t seed) const {
    RaceArgs args;
    args.seed = seed;
    args.dataDir = dir.string();
    return args;
  }

  // Runs the window until it is closed. onFrame comes after each frame drawn once the loading
  // screen is gone (counted in `frame`), or after every frame with loadingToo.
  int Play(const RaceArgs& args, const OnFrame& onFrame, bool loadingToo = false) {
    const int code = PlayFromMenu(args, std::move(viewer), [&](content::MenuRun& run) {
      if (!loadingToo && LoadingShown(run)) return;
      ++frame;
      onFrame(run);
    });
    engine::Screen::Reset();
    engine::Prefs::UseMemoryOnly();
    return code;
  }

  // A left press on the middle of a control as the window shows it; a later frame's Release()
  // lets go at the same place.
  void Press(const engine::Rect& r) {
    const engine::Vector2 at{r.x + r.width / 2, r.y + r.height / 2};
    PushMouse(SDL_MOUSEBUTTONDOWN, at.x, at.y);
    held = at;
  }
  void Press(const content::Interface& ui, const engine::GameObject& control) {
    Press(PixelsOf(ui, control));
  }
  // False when no press is held.
  bool Release() {
    if (!held) return false;
    PushMouse(SDL_MOUSEBUTTONUP, held->x, held->y);
    held.reset();
    return true;
  }
  void QuitOnce() {
    if (quit) return;
    PushQuit();
    quit = true;
  }

  std::unique_ptr<engine::window::Viewer> viewer;
  fs::path dir;
  int frame = 0;
  bool quit = false;
  std::optional<engine::Vector2> held;
};

TEST_F(PlayFromMenuTest, AClickOnPlayStartsTheSearchAndClosingTheWindowSaves) {
  DataFolder("menu");
  RaceArgs args = Args(1);
  args.racers = 2;
  args.map = 1;
  std::string firstPanel;
  engine::Rect play;
  bool sawSearch = false;
  const int code = Play(args, [&](content::MenuRun& run) {
    if (frame == 1) firstPanel = run.ShownPanelName();
    if (frame == 2) {
      play = PixelsOf(run.Race().ui, run.Race().ui.mainMenuUi->playButton->GetGameObject());
      Press(play);
    }
    if (frame == 3) Release();
    sawSearch = sawSearch || run.ShownPanelName() == "Search";
    if (sawSearch || frame > kMaxFrames) QuitOnce();
  });
  EXPECT_EQ(code, cli::kOk);
  EXPECT_EQ(firstPanel, "MainMenu");
  EXPECT_TRUE(sawSearch) << "the click never reached the Play button";
  EXPECT_GT(play.width, 0);
  EXPECT_TRUE(fs::exists(dir / "prefs.json"));
}

// A records table nested far past any table's depth overflowed the stack while the menu loaded:
// the window comes up, the table is refused with one warning, and closing it keeps the rest.
TEST_F(PlayFromMenuTest, ARecordsTableNestedTooDeepIsRefusedOnceAndTheRestIsKept) {
  DataFolder("deep");
  const std::string deep =
      R"({"mapData":[)" + std::string(70000, '[') + std::string(70000, ']') + "]}";
  engine::Prefs::Open(dir);
  engine::Prefs::SetString("MyRecords", deep);
  engine::Prefs::SetString("nickname", "Bob");
  engine::Prefs::SetInt("Other", 7);
  ASSERT_TRUE(engine::Prefs::Save());
  engine::Prefs::UseMemoryOnly();

  std::string shown;
  engine::LogCapture log;
  const int code = Play(Args(1), [&](content::MenuRun& run) {
    if (frame == 3) {
      shown = run.ShownPanelName();
      QuitOnce();
    }
  });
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
}

// Without --verbose, a save that fails still says why, not only that it failed.
TEST_F(PlayFromMenuTest, ASaveThatFailsSaysWhyAndExitsWithThree) {
  fs::create_directories(DataFolder("fail"));
  std::ofstream(dir / "file") << "where the data folder's parent should be";
  RaceArgs args = Args(1);
  args.dataDir = (dir / "file" / "data").string();

  const fs::path errFile = dir / "stderr.txt";
  std::fflush(stderr);
  const int savedErr = ::dup(2);
  FILE* err = std::fopen(errFile.c_str(), "w");
  ::dup2(::fileno(err), 2);
  const int code = Play(
      args, [](content::MenuRun&) { PushQuit(); }, /*loadingToo=*/true);
  std::fflush(stderr);
  ::dup2(savedErr, 2);
  ::close(savedErr);
  std::fclose(err);

  EXPECT_EQ(code, cli::kSaveFailed);
  std::ifstream in(errFile);
  const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(said.find("runner-race play: Prefs: cannot save " + args.dataDir.value() +
                      "/prefs.json: cannot create folder"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("runner-race play: the saved data could not be written"), std::string::npos)
      << said;
}

// A whole session by real clicks: the store's buy and wear, Play, the search, the race to the
// finish, back to the menu, and the window closed. Each step waits for what it needs on the
// screen, then clicks the middle of a control as the window shows it.
TEST_F(PlayFromMenuTest, ClicksBuyAndWearInTheStoreRaceToTheFinishAndTheSaveHoldsIt) {
  DataFolder("clicks");
  RaceArgs args = Args(4);
  args.racers = 2;
  args.map = 1;
  using Ui = const content::Interface&;
  struct Step {
    const char* what;
    std::function<const engine::GameObject*(Ui)> target;  // null once it may be clicked
  };
  const std::vector<Step> steps = {
      {"open the store", [&](Ui ui) { return Clickable(ui.mainMenuUi->openStoreButton); }},
      {"the character tab", [&](Ui ui) { return Clickable(ui.store->typeDatas[2].tab); }},
      {"the second character", [&](Ui ui) { return Clickable(CharacterCard(ui, 1)); }},
      {"buy", [&](Ui ui) { return Clickable(ui.store->buyButton); }},
      {"wear it", [&](Ui ui) { return Clickable(CharacterCard(ui, 1)); }},
      {"close the store", [&](Ui ui) { return Clickable(ui.mainMenuUi->closeStoreButton); }},
      {"play", [&](Ui ui) { return Clickable(ui.mainMenuUi->playButton); }},
      {"back to the menu from the finish",
       [&](Ui ui) { return Clickable(ui.finish->returnToMainMenuButton); }},
  };
  size_t next = 0;
  bool sawSearch = false, sawRace = false;
  const int code = Play(args, [&](content::MenuRun& run) {
    const content::Interface& ui = run.Race().ui;
    sawSearch = sawSearch || run.ShownPanelName() == "Search";
    sawRace = sawRace || run.ShownPanelName() == "GamePlay";
    if (Release()) {  // a frame after the press
      ++next;
      return;
    }
    if (next < steps.size()) {
      // The finish's way back is offered once the season bar has filled.
      const engine::GameObject* target = steps[next].target(ui);
      if (!target || (next == steps.size() - 1 && run.ShownPanelName() != "Finish")) {
        if (frame > 20000 && !quit) {
          ADD_FAILURE() << "never reached: " << steps[next].what;
          QuitOnce();
        }
        return;
      }
      Press(ui, *target);
      return;
    }
    if (run.ShownPanelName() == "MainMenu") QuitOnce();
  });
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
}

// The first frames the window draws are the loading screen's: its panel over the whole canvas,
// with its growing dots, until it has faded out; the menu comes after it.
TEST_F(PlayFromMenuTest, TheLoadingScreenIsDrawnBeforeTheMenu) {
  DataFolder("load");
  struct Frame {
    int64_t count = 0;          // the scene's frame
    bool loadingOnTop = false;  // the topmost full-screen picture is the loading panel's
    bool fading = false;        // ... and it is fading out
    std::string text;           // its text, when drawn
  };
  std::vector<Frame> frames;
  const int code = Play(
      Args(1),
      [&](content::MenuRun& run) {
        Frame f;
        f.count = engine::Time::FrameCount();
        const engine::GameObject* loading = run.GetScene().Find("Canvas/Loading");
        for (const engine::DrawItem& item :
             engine::UiSystem::BuildDrawList(*run.Race().ui.canvas)) {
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
        if (!loading && run.ShownPanelName() == "MainMenu") QuitOnce();
      },
      /*loadingToo=*/true);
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
}

// The nickname typed by real keys: a click on the field, typing with Backspaces and a letter
// beyond ASCII, Esc to end the edit (the game goes on), a second edit with a space ended by a
// click on Play; the saved data holds the name and the search names the player by it.
TEST_F(PlayFromMenuTest, ANicknameTypedInTheWindowIsSavedAndEscEndsTheEditNotTheGame) {
  DataFolder("type");
  RaceArgs args = Args(1);
  args.racers = 2;
  args.map = 1;

  using Ui = const content::Interface&;
  // Each step acts once what the one before it did has been seen.
  struct Step {
    const char* what;
    std::function<bool(Ui)> ready;  // may act now
    std::function<void(Ui)> act;    // window events, seen from the next frame on
  };
  const auto field = [](Ui ui) { return ui.nicknameField; };
  const auto click = [&](const engine::Component& c, Ui ui) { Press(ui, c.GetGameObject()); };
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
  bool sawSearch = false;
  std::string slotName;
  const int code = Play(args, [&](content::MenuRun& run) {
    Ui ui = run.Race().ui;
    if (run.ShownPanelName() == "Search" && !sawSearch) {
      sawSearch = true;
      slotName = ui.slots.front()->playerName->text;
    }
    // A click's release comes a frame after its press.
    if (!Release() && next < steps.size() && steps[next].ready(ui)) steps[next++].act(ui);
    if (sawSearch || frame > 600) QuitOnce();
  });
  EXPECT_EQ(code, cli::kOk);
  EXPECT_EQ(next, steps.size()) << "stopped before: "
                                << steps[std::min(next, steps.size() - 1)].what;
  EXPECT_EQ(savedAfterEsc, "Zoë");  // Esc ended the edit and saved; the run went on
  EXPECT_TRUE(editingAfterSpace);
  EXPECT_TRUE(sawSearch);
  EXPECT_EQ(slotName, "Zoë B");
  engine::Prefs::Open(dir);
  EXPECT_EQ(engine::Prefs::GetString("nickname", ""), "Zoë B");
}

// The buy button by real clicks: with 500 gold it is drawn dimmed for the 800 character, drawn
// as it is for the 500 one (which a click then buys) and dimmed again for the 300 one, with no
// gold left. Read from the window's own pixels, on the button's edge clear of its price.
TEST_F(PlayFromMenuTest, TheBuyButtonShowsDimmedBelowThePriceAndPlainFromItOn) {
  DataFolder("buy");
  engine::Prefs::Open(dir);
  engine::Prefs::SetInt("PlayerGoldCount", 500);
  ASSERT_TRUE(engine::Prefs::Save());
  engine::Prefs::UseMemoryOnly();
  const engine::window::Viewer* window = viewer.get();

  using Ui = const content::Interface&;
  struct Step {
    const char* what;
    std::function<const engine::GameObject*(Ui)> target;
    int gold;                         // before the click
    std::optional<bool> dimmedAfter;  // how the buy button shows once the click is done
  };
  const std::vector<Step> steps = {
      {"open the store", [&](Ui ui) { return Clickable(ui.mainMenuUi->openStoreButton); }, 500, {}},
      {"the character tab", [&](Ui ui) { return Clickable(ui.store->typeDatas[2].tab); }, 500, {}},
      {"the 800 character", [&](Ui ui) { return Clickable(CharacterCard(ui, 5)); }, 500, true},
      {"the 500 character", [&](Ui ui) { return Clickable(CharacterCard(ui, 3)); }, 500, false},
      {"buy", [&](Ui ui) { return Clickable(ui.store->buyButton); }, 500, {}},
      {"the 300 character", [&](Ui ui) { return Clickable(CharacterCard(ui, 1)); }, 0, true},
  };
  size_t next = 0;
  int released = -1;
  std::vector<std::pair<std::string, engine::Color>> seen;  // the button's edge after a step
  const auto pixel = [&](float x, float y) {
    const engine::window::Picture p = window->ReadPixels();
    const uint32_t v = p.At(static_cast<int>(x), static_cast<int>(y));
    return engine::Color{((v >> 24) & 255) / 255.0f, ((v >> 16) & 255) / 255.0f,
                         ((v >> 8) & 255) / 255.0f, 1};
  };
  const int code = Play(Args(2), [&](content::MenuRun& run) {
    const content::Interface& ui = run.Race().ui;
    if (Release()) {  // a frame after the press
      released = frame;
      return;
    }
    if (released >= 0) {  // the frame after the release shows what the click did
      if (steps[next].dimmedAfter) {
        const engine::Rect buy = PixelsOf(ui, ui.store->buyButton->GetGameObject());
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
          QuitOnce();
        }
        return;
      }
      EXPECT_EQ(engine::Prefs::GetInt("PlayerGoldCount", -1), steps[next].gold) << steps[next].what;
      Press(ui, *target);
      return;
    }
    QuitOnce();
  });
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
}

}  // namespace
