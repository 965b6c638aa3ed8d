// Several `runner-race` runs on one data folder, as a player who starts the game twice: each
// run's purchases and progress survive the others' saves, and a save that cannot take its turn
// says so.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/runs/CommandProcess.h"

namespace {

namespace fs = std::filesystem;
using command_process::FreshWorkFolder;
using command_process::Outcome;
using command_process::ReadFile;
using command_process::Running;
using command_process::RunProgram;
using command_process::WaitUntil;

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
// The shirts of the demo store by id, and their prices.
constexpr int kShirtPrices[] = {0, 0, 100, 150, 250, 400};

std::string BuyShirt(int id) {
  return "press Canvas/MainMenu/OpenStore\n"
         "press Canvas/MainMenu/Store/Tabs/Tshirt\n"
         "press Canvas/MainMenu/Store/Items0/Content/Item" +
         std::to_string(id) +
         "\n"
         "press Canvas/MainMenu/Store/Buy\n"
         "press Canvas/MainMenu/Store/Close\n";
}

std::string Token(int id) {
  return "_" + std::to_string(id) + "_";
}

// Runs the program as a user who is not root, where permission bits hold: empty when this
// process is not root (its own user will do), unset when there is no way to.
std::optional<std::string> AsPlainUser() {
  if (::geteuid() != 0) return std::string();
  if (std::system("command -v setpriv >/dev/null 2>&1 && id nobody >/dev/null 2>&1") != 0)
    return std::nullopt;
  return std::string("setpriv --reuid=nobody --regid=nogroup --clear-groups");
}

// Holds the saved data's lock as another run saving would, until let go.
struct HeldLock {
  explicit HeldLock(const fs::path& file)
      : fd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
  }
  ~HeldLock() { LetGo(); }
  void LetGo() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  int fd = -1;
  bool locked = false;
};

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

  std::future<Outcome> Menu(const std::string& name, const std::string& script,
                            const std::string& dataDir = "data") const {
    std::ofstream(work / name) << script << "quit\n";
    return std::async(std::launch::async, [this, name, dataDir] {
      return RunProgram(work, "menu --seed 3 --data-dir " + dataDir + " --script " + name,
                        "RR_ADS_STATE_URL=", name + ".err");
    });
  }
  // A menu left open: its commands come as they are written.
  std::unique_ptr<Running> OpenMenu(const std::string& name, const std::string& env = "",
                                    const std::string& prefix = "") const {
    return std::make_unique<Running>(work, "menu --seed 3 --data-dir data",
                                     "RR_ADS_STATE_URL= " + env, name + ".err", prefix);
  }
  // Writes one command and waits until the menu has done it (it echoes the next command it
  // reads, so the marker is a harmless command that follows).
  static bool Do(Running& menu, const std::string& commands) {
    static int marker = 0;
    const std::string wait = "wait 0." + std::to_string(++marker % 9 + 1) + "\n";
    return menu.Write(commands + wait) && menu.WaitForOutput("> " + wait, 30);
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

// Runs buying in one tab at once: each purchase is paid and saved under the folder's lock on
// what the others saved, so no run's list of shirts replaces another's.
TEST_F(SharedDataFolder, RunsBuyingInOneTabAtOnceKeepEveryItemAndEveryPayment) {
  const std::vector<std::vector<int>> buyers = {{2, 3}, {2, 3, 4}};
  for (const std::vector<int>& shirts : buyers) {
    for (int round = 0; round < 5; ++round) {
      SCOPED_TRACE(std::to_string(shirts.size()) + " buyers, round " + std::to_string(round));
      StartFolder();
      std::vector<std::future<Outcome>> runs;
      for (int id : shirts)
        runs.push_back(Menu("shirt" + std::to_string(id) + ".txt", BuyShirt(id)));
      int paid = 0;
      for (size_t i = 0; i < runs.size(); ++i) {
        const Outcome run = runs[i].get();
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "") << "a purchase is no conflict";
        paid += kShirtPrices[shirts[i]];
      }
      const nlohmann::json saved = Saved();
      for (int id : shirts)
        EXPECT_NE(Text(saved, "PurchasedStoreItems_Tshirt").find(Token(id)), std::string::npos)
            << "shirt " << id << " in " << saved;
      EXPECT_EQ(Int(saved, "PlayerGoldCount"), kStartGold - paid);
    }
  }
}

// A purchase whose save could not take its turn stays held, and the save at the end adds it to
// the list another run saved meanwhile: every item any run bought stays owned.
TEST_F(SharedDataFolder, APurchaseSavedLateJoinsTheItemsAnotherRunBoughtMeanwhile) {
  StartFolder();
  auto held = std::make_unique<HeldLock>(work / "data" / "prefs.json.lock");
  ASSERT_TRUE(held->locked);
  auto late = OpenMenu("late", "RR_SAVE_LOCK_WAIT=0.2");
  ASSERT_TRUE(Do(*late, BuyShirt(2))) << late->out;
  held.reset();
  const Outcome other = Menu("other.txt", BuyShirt(3)).get();
  ASSERT_EQ(other.exitCode, 0) << other.err;
  ASSERT_EQ(Text(Saved(), "PurchasedStoreItems_Tshirt"), Token(3)) << "the late purchase waits";

  ASSERT_TRUE(late->Write("quit\n"));
  const Outcome end = late->Finish();
  ASSERT_EQ(end.exitCode, 0) << end.err;
  const nlohmann::json saved = Saved();
  EXPECT_EQ(Text(saved, "PurchasedStoreItems_Tshirt"), Token(3) + Token(2));
  EXPECT_EQ(Int(saved, "PlayerGoldCount"), kStartGold - kShirtPrices[2] - kShirtPrices[3]);
  EXPECT_EQ(Int(saved, "StoreItemInUse_Tshirt"), 2) << "the later save's choice";
}

// Gold 1000: a menu left open picks the 800 runner; meanwhile another run buys the 400 shirt.
// The open menu's purchase is checked against the gold saved, so it is refused.
TEST_F(SharedDataFolder, ARunLeftOpenCannotSpendGoldAnotherRunSpent) {
  StartFolder();
  auto open = OpenMenu("open");
  ASSERT_TRUE(Do(*open,
                 "press Canvas/MainMenu/OpenStore\n"
                 "press Canvas/MainMenu/Store/Tabs/Character\n"
                 "press Canvas/MainMenu/Store/Items2/Content/Item5\n"))
      << open->out;
  ASSERT_NE(open->out.rfind("[10] Canvas/MainMenu/Store/Buy"), std::string::npos) << open->out;
  const Outcome shirt = Menu("shirt.txt", BuyShirt(5)).get();
  ASSERT_EQ(shirt.exitCode, 0) << shirt.err;
  EXPECT_NE(shirt.out.find("saved: gold 600,"), std::string::npos) << shirt.out;

  ASSERT_TRUE(Do(*open, "press Canvas/MainMenu/Store/Buy\n"));
  ASSERT_TRUE(open->Write("quit\n"));
  const Outcome end = open->Finish();
  ASSERT_EQ(end.exitCode, 0) << end.err;
  const nlohmann::json saved = Saved();
  EXPECT_EQ(Int(saved, "PlayerGoldCount"), kStartGold - 400);
  EXPECT_EQ(Text(saved, "PurchasedStoreItems_Tshirt"), Token(5));
  EXPECT_EQ(Text(saved, "PurchasedStoreItems_Character"), "") << saved;
  EXPECT_NE(Int(saved, "StoreItemInUse_Character"), 5);
  EXPECT_NE(end.out.find("saved: gold 600,"), std::string::npos) << "the file as written";
  // The store shows the gold read: the runner is out of reach.
  const size_t refused = end.out.rfind("> press Canvas/MainMenu/Store/Buy");
  ASSERT_NE(refused, std::string::npos);
  const std::string after = end.out.substr(refused, end.out.find("> ", refused + 2) - refused);
  EXPECT_EQ(after.find("] Canvas/MainMenu/Store/Buy"), std::string::npos) << after;
}

// Two folders whose prefs.json link to one file take one lock: that of the file.
TEST_F(SharedDataFolder, FoldersLinkedToOneFileKeepEveryItem) {
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    StartFolder();
    fs::remove_all(work / "shared");
    fs::remove_all(work / "one");
    fs::remove_all(work / "two");
    fs::rename(work / "data", work / "shared");
    for (const char* folder : {"one", "two"}) {
      fs::create_directories(work / folder);
      fs::create_symlink("../shared/prefs.json", work / folder / "prefs.json");
    }
    auto a = Menu("a.txt", BuyShirt(2), "one");
    auto b = Menu("b.txt", BuyShirt(3), "two");
    const Outcome first = a.get();
    const Outcome second = b.get();
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const nlohmann::json saved =
        nlohmann::json::parse(ReadFile(work / "shared" / "prefs.json"))["values"];
    const std::string shirts = Text(saved, "PurchasedStoreItems_Tshirt");
    EXPECT_NE(shirts.find(Token(2)), std::string::npos) << saved;
    EXPECT_NE(shirts.find(Token(3)), std::string::npos) << saved;
    EXPECT_EQ(Int(saved, "PlayerGoldCount"), kStartGold - kShirtPrices[2] - kShirtPrices[3]);
    EXPECT_TRUE(fs::is_symlink(work / "one" / "prefs.json"));
  }
  // The lock is the linked file's: while it is held, a run on either folder waits for it.
  HeldLock held(work / "shared" / "prefs.json.lock");
  ASSERT_TRUE(held.locked);
  std::ofstream(work / "c.txt") << BuyShirt(4) << "quit\n";
  const Outcome waiting = RunProgram(work, "menu --seed 3 --data-dir one --script c.txt",
                                     "RR_ADS_STATE_URL= RR_SAVE_LOCK_WAIT=0.2", "c.err");
  EXPECT_EQ(waiting.exitCode, 3) << waiting.err;
  EXPECT_FALSE(fs::exists(work / "one" / "prefs.json.lock"));
}

// Another run holds the lock (stopped while saving, say): the save waits, says so once after a
// second, and gives up after the bound with the file as it was; a lock let go in time is taken.
TEST_F(SharedDataFolder, ASaveWaitsForAHeldLockOnlySoLong) {
  StartFolder();
  const std::string before = ReadFile(work / "data" / "prefs.json");
  {
    HeldLock held(work / "data" / "prefs.json.lock");
    ASSERT_TRUE(held.locked);
    const Outcome race = RunProgram(work, std::string(kShortRace) + " --data-dir data",
                                    "RR_ADS_STATE_URL= RR_SAVE_LOCK_WAIT=1.5");
    EXPECT_EQ(race.exitCode, 3) << race.err;
    const std::string waiting =
        "runner-race race: waiting for another run to finish saving to data\n";
    const size_t said = race.err.find(waiting);
    EXPECT_NE(said, std::string::npos) << race.err;
    EXPECT_EQ(race.err.find(waiting, said + 1), std::string::npos) << "said once";
    EXPECT_NE(race.err.find("prefs.json.lock for 1.5 s; nothing was written"), std::string::npos)
        << race.err;
    EXPECT_NE(race.err.find("runner-race race: the saved data could not be written to "
                            "data/prefs.json"),
              std::string::npos)
        << race.err;
    EXPECT_EQ(race.out.find("saved: "), std::string::npos);
    EXPECT_EQ(ReadFile(work / "data" / "prefs.json"), before);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(work / "data"))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"prefs.json", "prefs.json.lock"}));

    Running waiting_run(work, std::string(kShortRace) + " --data-dir data",
                        "RR_ADS_STATE_URL=", "waiting.err");
    ASSERT_TRUE(
        WaitUntil([&] { return waiting_run.Err().find(waiting) != std::string::npos; }, 30));
    // Meanwhile the lock's holder saves four races of its own.
    nlohmann::json file = nlohmann::json::parse(ReadFile(work / "data" / "prefs.json"));
    file["values"]["GameCount"] = {{"type", "int"}, {"value", 4}};
    std::ofstream(work / "data" / "prefs.json") << file.dump(2);
    held.LetGo();
    const Outcome saved = waiting_run.Finish();
    EXPECT_EQ(saved.exitCode, 0) << saved.err;
    EXPECT_NE(saved.out.find(", games played 5\n"), std::string::npos)
        << "the file as written: " << saved.out;
  }
  EXPECT_EQ(Int(Saved(), "GameCount"), 5);
}

// The lock file needs no write access, a link at its place leading nowhere is not followed, and
// a run with nothing to save asks for no lock.
TEST_F(SharedDataFolder, LockFilesASaveCannotWriteOrMustNotFollow) {
  const std::optional<std::string> plainUser = AsPlainUser();
  struct Case {
    const char* what;
    bool plainUserOnly;
    std::function<void(const fs::path& data)> prepare;
    std::string script;
    int exitCode;
    bool bought;  // else the file stays as it was
  };
  const fs::path elsewhere = work / "elsewhere";
  const std::vector<Case> cases = {
      {"a lock file of mode 0444 left by another user", true,
       [](const fs::path& data) {
         std::ofstream(data / "prefs.json.lock").close();
         fs::permissions(data / "prefs.json.lock", fs::perms(0444));
         fs::permissions(data, fs::perms(0777));
       },
       BuyShirt(2), 0, true},
      {"a link to a lock file elsewhere", false,
       [&](const fs::path& data) {
         fs::create_directories(elsewhere);
         std::ofstream(elsewhere / "lock").close();
         fs::create_symlink(elsewhere / "lock", data / "prefs.json.lock");
       },
       BuyShirt(2), 0, true},
      {"a link to nothing", false,
       [&](const fs::path& data) {
         fs::create_directories(elsewhere);
         fs::create_symlink(elsewhere / "lock", data / "prefs.json.lock");
       },
       BuyShirt(2), 3, false},
      {"a read-only folder and nothing to save", true,
       [](const fs::path& data) { fs::permissions(data, fs::perms(0555)); }, "", 0, false},
  };
  bool skipped = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.plainUserOnly && !plainUser) {
      skipped = true;
      continue;
    }
    fs::remove_all(elsewhere);
    StartFolder();
    const fs::path data = work / "data";
    const std::string before = ReadFile(data / "prefs.json");
    c.prepare(data);
    std::ofstream(work / "script.txt") << c.script << "quit\n";
    Running menu(work, "menu --seed 3 --data-dir data --script script.txt",
                 "RR_ADS_STATE_URL=", "menu.err", c.plainUserOnly ? *plainUser : std::string());
    const Outcome run = menu.Finish();
    fs::permissions(data, fs::perms(0755));
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    if (c.bought) {
      EXPECT_EQ(Text(Saved(), "PurchasedStoreItems_Tshirt"), Token(2));
    } else {
      EXPECT_EQ(ReadFile(data / "prefs.json"), before);
    }
    if (c.exitCode == 3) {
      EXPECT_NE(run.err.find("the lock file data/prefs.json.lock is a link to " +
                             (elsewhere / "lock").string() + ", which does not exist"),
                std::string::npos)
          << run.err;
      EXPECT_FALSE(fs::exists(elsewhere / "lock")) << "no file made through the link";
    }
  }
  if (skipped) GTEST_SKIP() << "no way to run as a user other than root: those cases skipped";
}

// A menu stays open while a race runs on the same folder.
TEST_F(SharedDataFolder, AMenuLeftOpenDuringARaceKeepsTheRaceAndTellsWhatBothChanged) {
  StartFolder();
  auto menu = OpenMenu("menu");
  ASSERT_TRUE(Do(*menu, kBuyShirt)) << menu->out;
  const int afterShirt = kStartGold - kShirtPrice;
  EXPECT_EQ(Int(Saved(), "PlayerGoldCount"), afterShirt) << "saved as it was bought";

  const Outcome race =
      RunProgram(work, std::string(kShortRace) + " --data-dir data", "RR_ADS_STATE_URL=");
  ASSERT_EQ(race.exitCode, 0) << race.err;
  const nlohmann::json afterRace = Saved();
  const int raceGold = Int(afterRace, "PlayerGoldCount") - afterShirt;
  EXPECT_GE(raceGold, 0);
  EXPECT_EQ(Int(afterRace, "GameCount"), 1) << afterRace;

  ASSERT_TRUE(menu->Write("press Canvas/MainMenu/Play\nuntil Finish\nquit\n"));
  const Outcome open = menu->Finish();
  ASSERT_EQ(open.exitCode, 0) << open.err;

  const nlohmann::json saved = Saved();
  EXPECT_EQ(Int(saved, "GameCount"), 2) << "both races counted";
  EXPECT_EQ(Text(saved, "PurchasedStoreItems_Tshirt"), Token(2));
  const int gold = Int(saved, "PlayerGoldCount");
  EXPECT_GE(gold, afterShirt + raceGold) << "the menu's race adds its own gold";
  // The menu's line shows the file as written: the other run's gold and race with its own.
  const size_t line = open.out.find("saved: gold " + std::to_string(gold) + ",");
  ASSERT_NE(line, std::string::npos) << open.out;
  EXPECT_NE(open.out.find(", games played 2\n", line), std::string::npos) << open.out;
  // Both races kept a record time: the menu's save, the later one, keeps its records and says
  // so on the error stream.
  EXPECT_NE(open.err.find("runner-race menu: Prefs: \"MyRecords\" was changed by another run"),
            std::string::npos)
      << open.err;
}

}  // namespace
