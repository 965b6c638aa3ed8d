// The menu walk: scripts pressing and typing through the real interface of the whole game scene,
// the screen printed after each step, and every kind of bad script line stopped with its number.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "content/interface/Store.h"
#include "content/runs/MenuRun.h"
#include "content/scene/RaceScene.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneList.h"
#include "engine/core/Time.h"
#include "race/Controller.h"

namespace {

using content::MenuOptions;
using content::MenuRun;
using content::MenuStep;

struct MenuRunTest : ::testing::Test {
  engine::LogCapture log;
  std::vector<std::string> lines;

  void SetUp() override {
    engine::Log::SetEchoToStderr(false);
    engine::Prefs::UseMemoryOnly();
  }
  void TearDown() override { engine::Log::SetEchoToStderr(true); }

  content::MenuLog Collect() {
    return [this](const std::string& line) { lines.push_back(line); };
  }
  MenuStep Script(MenuRun& run, const std::string& text, std::string& stopped) {
    std::istringstream in(text);
    return content::RunMenuScript(run, in, stopped);
  }
  bool Printed(const std::string& part) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
  // What the last line holding `prefix` says after it.
  std::string LastShown(const std::string& prefix) const {
    for (auto l = lines.rbegin(); l != lines.rend(); ++l)
      if (const size_t at = l->find(prefix); at != std::string::npos)
        return l->substr(at + prefix.size());
    return "(never shown)";
  }
};

// Short races: two runners on the first map, a seed whose player places second, so that the
// finish panel's exit goes back to the menu (a win completes the season and starts the next
// race from the menu at once).
MenuOptions ShortRaces() {
  MenuOptions options;
  options.seed = 1;
  options.racers = 2;
  options.mapId = 1;
  return options;
}

constexpr const char* kGold = "Canvas/MainMenu/Main/Gold/GoldText: ";

TEST_F(MenuRunTest, ANicknameARaceAndBackToTheMenu) {
  MenuRun run(ShortRaces(), Collect());
  ASSERT_TRUE(run.Loaded());
  run.PrintScreen();
  std::string stopped;
  const MenuStep end = Script(run,
                              "type Canvas/MainMenu/Nickname Bob\n"
                              "press Canvas/MainMenu/Play\n"
                              "until Finish\n"
                              "press Canvas/Finish/ReturnToMainMenu\n"
                              "until MainMenu\n"
                              "quit\n",
                              stopped);
  ASSERT_EQ(end.kind, MenuStep::Kind::Quit) << stopped;
  EXPECT_TRUE(Printed("runners: Bob (you), ")) << "the search names the player from the field";
  EXPECT_TRUE(Printed("result: you placed 2nd of 2"));
  EXPECT_TRUE(Printed("  Canvas/Finish/Board/Rows/Row1/Name: Bob"));
  EXPECT_EQ(run.ShownPanelName(), "MainMenu");
  EXPECT_EQ(lines.back(), "> quit");
  EXPECT_EQ(engine::Prefs::GetString("nickname"), "Bob");
  EXPECT_EQ(LastShown(kGold), std::to_string(engine::Prefs::GetInt("PlayerGoldCount", -1)));
  EXPECT_NE(run.SavedLine().find("games played 1"), std::string::npos) << run.SavedLine();
}

// The finish panel waits a frame before it offers anything, also when its bar has nothing to
// fill (a lost race): `until Finish` returns once the choices are there, or, when a lost race
// at a stage above 0 offers none (no rewarded video to retry with), once the wait is over.
TEST_F(MenuRunTest, UntilFinishReturnsOnceTheFinishPanelHasOfferedItsChoices) {
  struct Case {
    const char* what;
    uint32_t seed;
    int season, stage;  // saved before the run
    const char* result;
    const char* choice;  // besides the return button; none: nothing else
    bool lost;
  };
  const Case cases[] = {
      {"lost", 2, 1, 0, "result: you placed 3rd of 4", "Canvas/Finish/TryAgain", true},
      {"won", 1, 1, 0, "result: you won", "Canvas/Finish/SeasonCompleted", false},
      {"lost with a stage to lose", 2, 2, 1, "result: you placed ", nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Prefs::UseMemoryOnly();
    engine::Prefs::SetInt("CurrentSeason", c.season);
    engine::Prefs::SetInt("CurrentStage", c.stage);
    lines.clear();
    MenuOptions options;
    options.seed = c.seed;
    MenuRun run(options, Collect());
    ASSERT_TRUE(run.Loaded());
    ASSERT_EQ(run.Execute("press Canvas/MainMenu/Play").kind, MenuStep::Kind::Done);
    for (int i = 0; i < 200000 && run.ShownPanelName() != "Finish"; ++i) run.Step();
    const float shown = engine::Time::Now();
    ASSERT_EQ(run.Execute("until Finish").kind, MenuStep::Kind::Done);
    EXPECT_TRUE(Printed(c.result));
    if (c.lost) {
      // No bar to fill: a frame or two, not the most `until` would wait.
      EXPECT_LT(engine::Time::Now() - shown, 0.1f);
    }
    if (c.lost) {
      EXPECT_FALSE(Printed("result: you won")) << "the case needs a lost race";
    }
    std::vector<std::string> offered;
    for (const content::MenuControl& control : run.Controls()) offered.push_back(control.path);
    std::vector<std::string> want = {"Canvas/Finish/ReturnToMainMenu"};
    if (c.choice) want.push_back(c.choice);
    EXPECT_EQ(offered, want);
    if (c.choice) {
      EXPECT_TRUE(Printed(std::string("[2] ") + c.choice)) << "listed on the printed screen";
    }
    // Nothing more comes later: the wait was over.
    run.Execute("wait 3");
    offered.clear();
    for (const content::MenuControl& control : run.Controls()) offered.push_back(control.path);
    EXPECT_EQ(offered, want);
  }
}

TEST_F(MenuRunTest, ACharacterBoughtInTheStoreIsWornInTheNextRace) {
  const content::StoreItemData& ninja = content::kStoreItems[11];
  ASSERT_EQ(ninja.name, "Ninja");
  MenuRun run(ShortRaces(), Collect());
  ASSERT_TRUE(run.Loaded());
  std::string stopped;
  ASSERT_EQ(Script(run,
                   "press Canvas/MainMenu/OpenStore\n"
                   "press Canvas/MainMenu/Store/Tabs/Character\n"
                   "press Canvas/MainMenu/Store/Items2/Content/Item1\n"
                   "press Canvas/MainMenu/Store/Buy\n"
                   "press Canvas/MainMenu/Store/Close\n",
                   stopped)
                .kind,
            MenuStep::Kind::Done)
      << stopped;
  EXPECT_EQ(LastShown(kGold), std::to_string(350 - ninja.price));
  EXPECT_EQ(engine::Prefs::GetInt("PlayerGoldCount", -1), 350 - ninja.price);
  EXPECT_NE(engine::Prefs::GetString("PurchasedStoreItems_Character").find("_1_"),
            std::string::npos);
  EXPECT_EQ(engine::Prefs::GetInt("StoreItemInUse_Character", -1), ninja.id);

  ASSERT_EQ(Script(run, "press Canvas/MainMenu/Play\nuntil GamePlay\n", stopped).kind,
            MenuStep::Kind::Done)
      << stopped;
  EXPECT_EQ(run.Race().Player()->GetActiveCharacterId(), ninja.payload);
}

TEST_F(MenuRunTest, ABonusLevelRunsBehindTheEmptyPanelAndItsScreenLeadsBackToTheMenu) {
  // The third season opens with a bonus level.
  engine::Prefs::SetInt("CurrentSeason", 3);
  MenuRun run(ShortRaces(), Collect());
  ASSERT_TRUE(run.Loaded());
  run.PrintScreen();
  std::string stopped;
  ASSERT_EQ(Script(run, "press Canvas/MainMenu/Play\nuntil GamePlay\nuntil Empty\n", stopped).kind,
            MenuStep::Kind::Done)
      << stopped;
  EXPECT_TRUE(Printed("bonus level on map "));
  EXPECT_TRUE(Printed("result: bonus level done"));
  // The bonus finish screen is no panel, yet its controls are on the screen.
  EXPECT_TRUE(Printed("  Canvas/BonusLoading/Tip: "));
  const std::string earned = LastShown("Canvas/BonusFinish/GoldCount: ");
  ASSERT_EQ(Script(run, "press Canvas/BonusFinish/Exit\nuntil MainMenu\n", stopped).kind,
            MenuStep::Kind::Done)
      << stopped;
  const int gold = engine::Prefs::GetInt("PlayerGoldCount", -1);
  EXPECT_GT(gold, 350) << "the bonus coins are the gold printed and saved";
  EXPECT_EQ(earned, std::to_string(gold - 350));
  EXPECT_EQ(LastShown(kGold), std::to_string(gold));
}

TEST_F(MenuRunTest, TheMenuSpeaksTheDeviceLanguageGiven) {
  MenuOptions options;
  options.language = "Turkish";
  MenuRun run(options, Collect());
  ASSERT_TRUE(run.Loaded());
  run.PrintScreen();
  EXPECT_TRUE(Printed("  Canvas/MainMenu/Play/Label: Başlamak İçin Dokun"));
}

TEST_F(MenuRunTest, TheMenuComesUpAfterLoadingWithItsTextsAndNumberedControls) {
  MenuRun run(MenuOptions{}, Collect());
  ASSERT_TRUE(run.Loaded());
  run.PrintScreen();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "[MainMenu]");
  EXPECT_TRUE(Printed("  Canvas/MainMenu/Nickname/Text: Player1"));
  EXPECT_TRUE(Printed("] Canvas/MainMenu/Nickname (text field \"Player1\")"));
  // The hidden panels and the closed store offer nothing to tap.
  for (const content::MenuControl& c : run.Controls()) {
    EXPECT_EQ(c.path.rfind("Canvas/MainMenu/", 0), 0u) << c.path;
    EXPECT_EQ(c.path.find("/Store/"), std::string::npos) << c.path;
  }
}

TEST_F(MenuRunTest, ABadLineStopsTheScriptWithItsNumberAndReason) {
  struct Case {
    std::string script;
    std::string stopped;  // the start of the message
  };
  const std::string longWord(100000, 'W');
  const std::string cut = std::string(60, 'W') + "...";
  const Case cases[] = {
      {"# comment\n\njump 3\n", "line 3: unknown command \"jump\""},
      {"wait 0.1\npress 99\n", "line 2: no control [99] on the screen"},
      {"press 0\n", "line 1: no control [0]"},
      {"press\n", "line 1: missing argument: a control's number or path"},
      {"press Canvas/MainMenu/NoSuch\n", "line 1: no object Canvas/MainMenu/NoSuch"},
      {"press Canvas/MainMenu/Store/Buy\n",
       "line 1: Canvas/MainMenu/Store/Buy cannot be reached now"},
      {"press Canvas/MainMenu/Nickname\n", "line 1: Canvas/MainMenu/Nickname is a text field"},
      {"type Canvas/MainMenu/Nickname\n", "line 1: missing argument: the text to type"},
      {"type\n", "line 1: missing argument: the text field's path"},
      {"toggle Canvas/MainMenu/Nickname maybe\n", "line 1: expected on or off, not \"maybe\""},
      {"toggle Canvas/MainMenu/Nickname on\n", "line 1: Canvas/MainMenu/Nickname is not a toggle"},
      {"slide Canvas/MainMenu/Nickname 1e99\n", "line 1: not a number: \"1e99\""},
      {"slide Canvas/MainMenu/Nickname\n", "line 1: missing argument: the slider's value"},
      {"wait soon\n", "line 1: expected seconds from 0 to 86400, not \"soon\""},
      {"wait -1\n", "line 1: expected seconds from 0 to 86400"},
      {"wait nan\n", "line 1: expected seconds from 0 to 86400"},
      {"wait\n", "line 1: missing argument: the seconds to wait"},
      {"until Lobby\n", "line 1: no panel Lobby (panels: MainMenu, Finish, Search"},
      {"until Finish forever\n", "line 1: expected seconds from 0 to 86400"},
      {"quit now\n", "line 1: quit takes no argument"},
      {"wait 86400.01\n", "line 1: expected seconds from 0 to 86400"},
      {"until Finish -0.01\n", "line 1: expected seconds from 0 to 86400"},
      // A long word is quoted cut, and once.
      {longWord + "\n", "line 1: unknown command \"" + cut + "\" (commands: "},
      {"press " + longWord + "\n", "line 1: no object " + cut},
      {"press 9" + longWord + "\n", "line 1: no object 9" + cut.substr(1)},
      {"toggle Canvas/MainMenu/Nickname " + longWord + "\n",
       "line 1: expected on or off, not \"" + cut + "\""},
      {"wait " + longWord + "\n", "line 1: expected seconds from 0 to 86400, not \"" + cut + "\""},
      {"until " + longWord + "\n", "line 1: no panel " + cut + " (panels: "},
  };
  MenuRun run(MenuOptions{}, Collect());
  ASSERT_TRUE(run.Loaded());
  run.PrintScreen();
  for (const Case& c : cases) {
    std::string stopped;
    SCOPED_TRACE(c.script.substr(0, 60));
    const MenuStep step = Script(run, c.script + "wait 1\n", stopped);
    EXPECT_EQ(step.kind, MenuStep::Kind::Bad);
    EXPECT_EQ(stopped.rfind(c.stopped, 0), 0u) << "stopped with: " << stopped.substr(0, 300);
    EXPECT_LT(stopped.size(), 200u);
  }
  // Bad lines changed nothing: the menu is still up and the nickname untouched.
  EXPECT_EQ(run.ShownPanelName(), "MainMenu");
  EXPECT_FALSE(engine::Prefs::HasKey("nickname"));
}

TEST_F(MenuRunTest, AnUntilThatRunsOutOfTimeSaysSoAndAQuitEndsTheScript) {
  MenuRun run(MenuOptions{}, Collect());
  ASSERT_TRUE(run.Loaded());
  std::string stopped;
  EXPECT_EQ(Script(run, "until Finish 2\n", stopped).kind, MenuStep::Kind::NotShown);
  EXPECT_EQ(stopped, "line 1: Finish was not shown within 2 simulated seconds (shown: MainMenu)");
  lines.clear();
  EXPECT_EQ(Script(run, "wait 0.5\nquit\njump\n", stopped).kind, MenuStep::Kind::Quit);
  EXPECT_TRUE(Printed("> wait 0.5"));
  EXPECT_FALSE(Printed("jump"));
}

TEST_F(MenuRunTest, TheDebugPanelOpensFromTheMenuAndTheRunFollowsTheSceneWhenItIsLoadedAgain) {
  MenuOptions options;
  options.debug = true;
  MenuRun run(options, Collect());
  ASSERT_TRUE(run.Loaded());
  ASSERT_EQ(run.Execute("press Canvas/MainMenu/Debug").kind, MenuStep::Kind::Done);
  EXPECT_TRUE(Printed("] Canvas/Debug/Close"));
  EXPECT_TRUE(Printed("] Canvas/Debug/GameMode (slider "));

  // The scene reloader's way: the game scene is built afresh at the end of the frame, and the
  // run goes on in the new one, through its loading screen, with its panel closed again.
  ASSERT_TRUE(engine::LoadScene(0));
  run.Step();
  EXPECT_TRUE(Printed("scene game loaded again"));
  lines.clear();
  ASSERT_EQ(run.Execute("wait 4").kind, MenuStep::Kind::Done);
  EXPECT_EQ(run.ShownPanelName(), "MainMenu");
  EXPECT_FALSE(Printed("Canvas/Loading"));
  EXPECT_FALSE(Printed("Canvas/Debug/Close"));
  std::string stopped;
  EXPECT_EQ(
      Script(run, "press Canvas/MainMenu/Debug\nslide Canvas/Debug/GameMode 0\n", stopped).kind,
      MenuStep::Kind::Done)
      << stopped;
  EXPECT_TRUE(Printed("] Canvas/Debug/GameMode (slider 0)"));
}

}  // namespace
