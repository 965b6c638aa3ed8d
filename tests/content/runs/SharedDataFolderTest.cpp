// Two `runner-race` runs on one data folder, as a player who starts the game twice: each run's
// purchases and progress survive the other's save.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include <nlohmann/json.hpp>

#include "content/runs/CommandProcess.h"

namespace {

namespace fs = std::filesystem;
using command_process::FreshWorkFolder;
using command_process::Outcome;
using command_process::ReadFile;
using command_process::RunProgram;

constexpr const char* kBuyShirt =
    "press Canvas/MainMenu/OpenStore\n"
    "press Canvas/MainMenu/Store/Tabs/Tshirt\n"
    "press Canvas/MainMenu/Store/Items0/Content/Item2\n"
    "press Canvas/MainMenu/Store/Buy\n"
    "press Canvas/MainMenu/Store/Close\n";
constexpr const char* kBuyCharacter =
    "press Canvas/MainMenu/OpenStore\n"
    "press Canvas/MainMenu/Store/Tabs/Character\n"
    "press Canvas/MainMenu/Store/Items2/Content/Item1\n"
    "press Canvas/MainMenu/Store/Buy\n"
    "press Canvas/MainMenu/Store/Close\n";
constexpr int kShirtPrice = 100;
constexpr int kCharacterPrice = 300;
constexpr int kStartGold = 1000;

constexpr const char* kShortRace = "race --seed 41 --mode battleRoyale --racers 1 --map 2";

struct SharedDataFolder : ::testing::Test {
  fs::path work;

  void SetUp() override { work = FreshWorkFolder("shared-data-folder"); }

  // A folder a player has used before, with some gold and nothing bought.
  void StartFolder() {
    if (usedFolder.empty()) {
      fs::remove_all(work / "data");
      std::ofstream(work / "quit.txt") << "quit\n";
      ASSERT_EQ(RunProgram(work, "menu --seed 3 --data-dir data --script quit.txt").exitCode, 0);
      nlohmann::json saved = nlohmann::json::parse(ReadFile(work / "data" / "prefs.json"));
      saved["values"]["PlayerGoldCount"]["value"] = kStartGold;
      usedFolder = saved.dump(2);
    }
    fs::remove_all(work / "data");
    fs::create_directories(work / "data");
    std::ofstream(work / "data" / "prefs.json") << usedFolder;
  }
  std::string usedFolder;

  nlohmann::json Saved() const {
    return nlohmann::json::parse(ReadFile(work / "data" / "prefs.json"))["values"];
  }
  static int Int(const nlohmann::json& saved, const char* key) {
    return saved.contains(key) ? saved[key]["value"].get<int>() : -1;
  }
  static std::string Text(const nlohmann::json& saved, const char* key) {
    return saved.contains(key) ? saved[key]["value"].get<std::string>() : "";
  }

  std::future<Outcome> Menu(const std::string& name, const std::string& script) const {
    std::ofstream(work / name) << script << "quit\n";
    return std::async(std::launch::async, [this, name] {
      return RunProgram(work, "menu --seed 3 --data-dir data --script " + name,
                        "RR_ADS_STATE_URL=");
    });
  }
};

TEST_F(SharedDataFolder, TwoMenusStartedTogetherKeepBothPurchasesAndBothPayments) {
  constexpr int kPairs = 8;
  for (int pair = 0; pair < kPairs; ++pair) {
    SCOPED_TRACE("pair " + std::to_string(pair));
    StartFolder();
    auto shirt = Menu("shirt.txt", kBuyShirt);
    auto character = Menu("character.txt", kBuyCharacter);
    const Outcome a = shirt.get();
    const Outcome b = character.get();
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    const nlohmann::json saved = Saved();
    EXPECT_NE(Text(saved, "PurchasedStoreItems_Tshirt").find("_2_"), std::string::npos) << saved;
    EXPECT_NE(Text(saved, "PurchasedStoreItems_Character").find("_1_"), std::string::npos) << saved;
    EXPECT_EQ(Int(saved, "StoreItemInUse_Tshirt"), 2);
    EXPECT_EQ(Int(saved, "StoreItemInUse_Character"), 1);
    EXPECT_EQ(Int(saved, "PlayerGoldCount"), kStartGold - kShirtPrice - kCharacterPrice);
    EXPECT_EQ(a.err + b.err, "") << "nothing both changed but the gold, a count";
  }
}

// A menu stays open (its commands come through a pipe) while a race runs on the same folder.
TEST_F(SharedDataFolder, AMenuLeftOpenDuringARaceKeepsTheRaceAndTellsWhatBothChanged) {
  StartFolder();
  const fs::path pipe = work / "menu-input";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  auto menu = std::async(std::launch::async, [&] {
    return RunProgram(work, "menu --seed 3 --data-dir data --script menu-input",
                      "RR_ADS_STATE_URL=");
  });
  const int in = ::open(pipe.c_str(), O_WRONLY);  // waits for the menu to open it
  ASSERT_GE(in, 0);
  const std::string shop = kBuyShirt;
  ASSERT_EQ(::write(in, shop.data(), shop.size()), ssize_t(shop.size()));

  const Outcome race =
      RunProgram(work, std::string(kShortRace) + " --data-dir data", "RR_ADS_STATE_URL=");
  ASSERT_EQ(race.exitCode, 0) << race.err;
  const nlohmann::json afterRace = Saved();
  const int raceGold = Int(afterRace, "PlayerGoldCount") - kStartGold;
  EXPECT_EQ(Int(afterRace, "GameCount"), 1) << afterRace;

  const std::string rest = "press Canvas/MainMenu/Play\nuntil Finish\nquit\n";
  ASSERT_EQ(::write(in, rest.data(), rest.size()), ssize_t(rest.size()));
  ::close(in);
  const Outcome open = menu.get();
  ASSERT_EQ(open.exitCode, 0) << open.err;

  // The menu's own view of its gold: what it started with, the shirt paid, its race's gold.
  const size_t said = open.out.rfind("saved: gold ");
  ASSERT_NE(said, std::string::npos) << open.out;
  const int menuGold = std::stoi(open.out.substr(said + 12)) - kStartGold;
  EXPECT_LT(menuGold, 0) << "the shirt is paid";

  const nlohmann::json saved = Saved();
  EXPECT_EQ(Int(saved, "GameCount"), 2) << "both races counted";
  EXPECT_NE(Text(saved, "PurchasedStoreItems_Tshirt").find("_2_"), std::string::npos);
  EXPECT_EQ(Int(saved, "PlayerGoldCount"), kStartGold + raceGold + menuGold);
  // Both races kept a record time: the menu's save, the later one, keeps its records and says
  // so on the error stream.
  EXPECT_NE(open.err.find("runner-race menu: Prefs: \"MyRecords\" was changed by another run"),
            std::string::npos)
      << open.err;
}

}  // namespace
