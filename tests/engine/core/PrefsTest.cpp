#include "engine/core/Prefs.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& p, std::string_view text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

std::vector<std::string> FileNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A saved folder: the file and the lock file saves take turns on.
const std::vector<std::string> kSavedFolder{"prefs.json", "prefs.json.lock"};

// Each test gets its own empty folder; the store is detached from it before it is removed.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    root_ = templ;
    dir_ = root_ / "data";
    other_ = root_ / "other";
    engine::Log::SetEchoToStderr(false);  // expected errors; captures still see them
  }
  void TearDown() override {
    engine::Log::SetEchoToStderr(true);
    Prefs::UseMemoryOnly();
    fs::remove_all(root_);
  }
  fs::path File() const { return dir_ / "prefs.json"; }

  fs::path root_, dir_, other_;
};

TEST_F(PrefsTest, ValuesSurviveReopenWithTheirTypes) {
  const float floats[] = {0.1f,
                          -0.0f,
                          1e-45f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN(),
                          12.345678f};
  Prefs::Open(dir_);
  Prefs::SetInt("PlayerGoldCount", 1250);
  Prefs::SetInt("Min", std::numeric_limits<int>::min());
  Prefs::SetString("Season", "Winter \xE2\x9D\x84");
  Prefs::SetString("Empty", "");
  for (std::size_t i = 0; i < std::size(floats); ++i)
    Prefs::SetFloat("F" + std::to_string(i), floats[i]);
  Prefs::SetInt("Replaced", 3);
  Prefs::SetString("Replaced", "three");  // setting replaces the type too
  ASSERT_TRUE(Prefs::Save());

  Prefs::Open(other_);
  EXPECT_FALSE(Prefs::HasKey("PlayerGoldCount"));
  Prefs::Open(dir_);
  EXPECT_EQ(Prefs::GetInt("PlayerGoldCount"), 1250);
  EXPECT_EQ(Prefs::GetInt("Min"), std::numeric_limits<int>::min());
  EXPECT_EQ(Prefs::GetString("Season"), "Winter \xE2\x9D\x84");
  EXPECT_TRUE(Prefs::HasKey("Empty"));
  EXPECT_EQ(Prefs::GetString("Empty", "def"), "");
  for (std::size_t i = 0; i < std::size(floats); ++i) {
    const float back = Prefs::GetFloat("F" + std::to_string(i), 42.0f);
    if (std::isnan(floats[i])) {
      EXPECT_TRUE(std::isnan(back));
    } else {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(floats[i]))
          << floats[i];
    }
  }
  EXPECT_EQ(Prefs::GetString("Replaced"), "three");
  EXPECT_EQ(Prefs::GetInt("Replaced", -1), -1);

  // Reading as another type, or a missing key, gives the caller's default.
  EXPECT_EQ(Prefs::GetFloat("PlayerGoldCount", -1.5f), -1.5f);
  EXPECT_EQ(Prefs::GetString("PlayerGoldCount", "none"), "none");
  EXPECT_EQ(Prefs::GetInt("F0", 7), 7);
  EXPECT_EQ(Prefs::GetInt("Missing"), 0);
  EXPECT_EQ(Prefs::GetInt("Missing", 9), 9);
  EXPECT_EQ(Prefs::GetFloat("Missing"), 0.0f);
  EXPECT_EQ(Prefs::GetString("Missing"), "");
  EXPECT_EQ(Prefs::FilePath(), File());
}

TEST_F(PrefsTest, FileHasTheDocumentedLayout) {
  Prefs::Open(dir_);
  Prefs::SetInt("Gold", 5);
  Prefs::SetFloat("Time", 0.1f);
  Prefs::SetString("Name", "Ann");
  ASSERT_TRUE(Prefs::Save());
  const auto j = nlohmann::json::parse(ReadFile(File()));
  EXPECT_EQ(j, nlohmann::json::parse(R"({"version":1,"values":{
      "Gold":{"type":"int","value":5},
      "Time":{"type":"float","value":0.1},
      "Name":{"type":"string","value":"Ann"}}})"));
}

TEST_F(PrefsTest, UnsavedChangesAreWrittenWhenSwitchingFolderAndAtExit) {
  Prefs::Open(dir_);
  Prefs::SetInt("Season", 3);
  Prefs::Open(other_);
  EXPECT_TRUE(fs::exists(File()));

  // A child process changes a value and exits without calling Save.
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        Prefs::Open(dir_);
        Prefs::SetInt("Season", 4);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  Prefs::Open(dir_);
  EXPECT_EQ(Prefs::GetInt("Season"), 4);
}

// A change undone before the save leaves nothing to write: no folder, lock or file is made.
TEST_F(PrefsTest, AChangeUndoneBeforeTheSaveTouchesNothing) {
  Prefs::Open(dir_);
  Prefs::SetInt("Season", 3);
  Prefs::DeleteKey("Season");
  EXPECT_TRUE(Prefs::Save());
  EXPECT_FALSE(fs::exists(dir_));
}

TEST_F(PrefsTest, SaveReplacesTheFileAtomically) {
  Prefs::Open(dir_);
  Prefs::SetInt("Gold", 1);
  ASSERT_TRUE(Prefs::Save());
  EXPECT_EQ(FileNames(dir_), kSavedFolder);  // no temp file left
  const std::string firstSave = ReadFile(File());

  // A save interrupted before its rename (here by a process that died) leaves a torn temp file
  // beside the intact old file; the next save clears it away.
  const fs::path torn = dir_ / "prefs.json.tmp-999999999-1";  // beyond any pid
  WriteFile(torn, R"({"version":1,"values":{"Gold":{"ty)");
  {
    engine::LogCapture log;
    Prefs::Open(dir_);
    EXPECT_TRUE(log.Lines().empty());
  }
  EXPECT_EQ(Prefs::GetInt("Gold"), 1);
  Prefs::SetInt("Gold", 2);
  ASSERT_TRUE(Prefs::Save());
  EXPECT_EQ(FileNames(dir_), kSavedFolder);
  EXPECT_TRUE(nlohmann::json::accept(ReadFile(File())));

  // A save that cannot complete reports failure, keeps the old file and retries later.
  const fs::path moved = root_ / "moved";
  fs::rename(dir_, moved);
  WriteFile(dir_, "not a folder");  // the folder cannot be written into
  Prefs::SetInt("Gold", 3);
  {
    engine::LogCapture log;
    EXPECT_FALSE(Prefs::Save());
    EXPECT_TRUE(log.ContainsSubstring("cannot save " + File().string()));
  }
  EXPECT_EQ(ReadFile(dir_), "not a folder");
  fs::remove(dir_);
  fs::rename(moved, dir_);
  ASSERT_TRUE(Prefs::Save());
  Prefs::Open(dir_);
  EXPECT_EQ(Prefs::GetInt("Gold"), 3);
  EXPECT_NE(firstSave, ReadFile(File()));
}

TEST_F(PrefsTest, TwoProcessesSavingInOneFolderKeepEachOthersChanges) {
  constexpr int kSaves = 150;
  Prefs::Open(dir_);
  Prefs::SetInt("Gold", 0);
  Prefs::SetString("Name", "first");
  ASSERT_TRUE(Prefs::Save());
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  int failures = 0;
  for (int i = 1; i <= kSaves; ++i) {
    Prefs::SetInt(child == 0 ? "Child" : "Parent", i);
    Prefs::SetCount("Gold", Prefs::GetInt("Gold") + (child == 0 ? 1 : 10));
    Prefs::SetString("Name", "first");  // the value it read: no change
    if (!Prefs::Save()) ++failures;
  }
  if (child == 0) {
    Prefs::UseMemoryOnly();
    ::_exit(failures);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "saves that failed in the child";
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(FileNames(dir_), kSavedFolder);
  Prefs::Open(dir_);
  EXPECT_EQ(Prefs::GetInt("Child"), kSaves);
  EXPECT_EQ(Prefs::GetInt("Parent"), kSaves);
  EXPECT_EQ(Prefs::GetInt("Gold"), kSaves * 11) << "every change of the count, from both";
  EXPECT_EQ(Prefs::GetString("Name"), "first");
}

// Another process's save, between this one's load and save, seen the way a second run sees it.
TEST_F(PrefsTest, ASaveAppliesOnlyItsOwnChangesOverWhatAnotherRunSaved) {
  Prefs::Open(dir_);
  Prefs::SetInt("Season", 1);
  Prefs::SetCount("Gold", 100);
  Prefs::SetString("Shirts", "");
  Prefs::SetString("Old", "x");
  ASSERT_TRUE(Prefs::Save());
  const auto otherRun = [&](const std::function<void()>& change) {
    const pid_t child = ::fork();
    if (child == 0) {
      Prefs::Open(dir_);
      change();
      ::_exit(Prefs::Save() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  // This run (loaded above) buys a character and moves on a season; the other run, in between,
  // buys a shirt, deletes a key and also changes the season.
  ASSERT_EQ(otherRun([] {
              Prefs::SetCount("Gold", Prefs::GetInt("Gold") - 30);
              Prefs::SetString("Shirts", "|3");
              Prefs::SetInt("Season", 5);
              Prefs::DeleteKey("Old");
            }),
            0);
  Prefs::SetCount("Gold", 100 - 50);
  Prefs::SetString("Characters", "|7");
  Prefs::SetInt("Season", 2);
  Prefs::SetString("Old", "x");  // the value it read: no change
  {
    engine::LogCapture log;
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.ContainsSubstring("\"Season\" was changed by another run"));
  }
  Prefs::Open(dir_);
  EXPECT_EQ(Prefs::GetInt("Gold"), 20) << "both payments";
  EXPECT_EQ(Prefs::GetString("Shirts"), "|3");
  EXPECT_EQ(Prefs::GetString("Characters"), "|7");
  EXPECT_EQ(Prefs::GetInt("Season"), 2) << "the later save";
  EXPECT_FALSE(Prefs::HasKey("Old")) << "the other run's deletion";

  // A count both changed never wraps: it stops at the end of the int range.
  Prefs::SetCount("Gold", 20 + 2147483600);
  ASSERT_EQ(otherRun([] { Prefs::SetCount("Gold", 2147483600); }), 0);
  ASSERT_TRUE(Prefs::Save());
  Prefs::Open(dir_);
  EXPECT_EQ(Prefs::GetInt("Gold"), std::numeric_limits<int>::max());
}

// A change made under the lock sees what another run saved, with this run's unsaved changes
// over it, and is in the file before the lock is let go.
TEST_F(PrefsTest, AnUpdateWorksOnTheFileAsItIsAndSavesBeforeLettingGo) {
  Prefs::Open(dir_);
  Prefs::SetCount("Gold", 100);
  Prefs::SetInt("Season", 1);
  Prefs::SetString("Shirts", "a");
  ASSERT_TRUE(Prefs::Save());
  const pid_t child = ::fork();
  if (child == 0) {
    Prefs::Open(dir_);
    Prefs::SetCount("Gold", 70);
    Prefs::SetInt("Season", 5);
    Prefs::SetString("Shirts", "ab");
    Prefs::SetInt("Theirs", 1);
    ::_exit(Prefs::Save() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  Prefs::SetInt("Season", 2);  // not saved yet
  const auto concat = [](const std::string& stored, const std::string& loaded,
                         const std::string& mine) { return stored + "+" + loaded + "+" + mine; };
  const std::uint64_t view = Prefs::ViewVersion();
  engine::LogCapture log;
  ASSERT_TRUE(Prefs::Update([&] {
    EXPECT_EQ(Prefs::GetInt("Gold"), 70) << "the stored count";
    EXPECT_EQ(Prefs::GetInt("Season"), 2) << "this run's change over the file";
    EXPECT_EQ(Prefs::GetInt("Theirs"), 1);
    Prefs::SetCount("Gold", Prefs::GetInt("Gold") - 20);
    EXPECT_TRUE(Prefs::Save()) << "left to the update";
    return true;
  }));
  EXPECT_NE(Prefs::ViewVersion(), view) << "another run's values came in";
  EXPECT_TRUE(log.Lines().empty()) << "the conflict is told by the next save";
  {
    const auto saved = nlohmann::json::parse(ReadFile(File()))["values"];
    EXPECT_EQ(saved["Gold"]["value"], 50);
    EXPECT_EQ(saved["Season"]["value"], 2);
    EXPECT_EQ(saved["Theirs"]["value"], 1);
  }
  ASSERT_TRUE(Prefs::Save());
  EXPECT_EQ(log.Count("Prefs: \"Season\" was changed by another run since this one loaded it; "
                      "keeping this run's value"),
            1);

  // Refused: nothing is written. Alone on the folder: the view stays as it was.
  const std::string before = ReadFile(File());
  const std::uint64_t alone = Prefs::ViewVersion();
  EXPECT_TRUE(Prefs::Update([] {
    Prefs::SetInt("Season", 9);
    return false;
  }));
  EXPECT_EQ(ReadFile(File()), before);
  EXPECT_EQ(Prefs::ViewVersion(), alone);

  // A text both changed, set with a merge, is saved as the merge says.
  Prefs::SetInt("Season", 2);
  Prefs::SetMergedString("Shirts", "abc", concat);
  const pid_t other = ::fork();
  if (other == 0) {
    Prefs::Open(dir_);
    Prefs::SetString("Shirts", "abd");
    ::_exit(Prefs::Save() ? 0 : 1);
  }
  ASSERT_EQ(::waitpid(other, &status, 0), other);
  ASSERT_TRUE(Prefs::Save());
  Prefs::Open(dir_);
  EXPECT_EQ(Prefs::GetString("Shirts"), "abd+ab+abc");
}

// A key another run changed again before this run's save told the first conflict: one warning.
TEST_F(PrefsTest, AKeyMetChangedByAnotherRunTwiceBeforeASaveIsToldOnce) {
  Prefs::Open(dir_);
  Prefs::SetInt("Season", 1);
  ASSERT_TRUE(Prefs::Save());
  const auto otherRunSets = [&](int season) {
    const pid_t child = ::fork();
    if (child == 0) {
      Prefs::Open(dir_);
      Prefs::SetInt("Season", season);
      ::_exit(Prefs::Save() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  ASSERT_TRUE(otherRunSets(5));
  Prefs::SetInt("Season", 2);
  EXPECT_TRUE(Prefs::Update([] { return false; }));  // meets the first change, writes nothing
  ASSERT_TRUE(otherRunSets(6));
  engine::LogCapture log;
  ASSERT_TRUE(Prefs::Save());
  EXPECT_EQ(log.Count("Prefs: \"Season\" was changed by another run since this one loaded it; "
                      "keeping this run's value"),
            1);
  Prefs::Open(dir_);
  EXPECT_EQ(Prefs::GetInt("Season"), 2);
}

TEST_F(PrefsTest, ALinkedFileStaysALinkAndIsWrittenThrough) {
  const fs::path real = root_ / "real" / "saved.json";
  fs::create_directories(real.parent_path());
  fs::create_directories(dir_);
  fs::create_symlink("../real/saved.json", File());  // dangling until the first save
  Prefs::Open(dir_);
  Prefs::SetInt("Gold", 7);
  ASSERT_TRUE(Prefs::Save());
  EXPECT_TRUE(fs::is_symlink(File()));
  // The lock is the linked file's, so every folder linked to it takes the same one.
  EXPECT_EQ(FileNames(real.parent_path()),
            (std::vector<std::string>{"saved.json", "saved.json.lock"}));
  EXPECT_EQ(FileNames(dir_), std::vector<std::string>{"prefs.json"});
  Prefs::Open(dir_);
  EXPECT_EQ(Prefs::GetInt("Gold"), 7);
  Prefs::SetInt("Gold", 8);
  ASSERT_TRUE(Prefs::Save());
  EXPECT_TRUE(fs::is_symlink(File()));
  EXPECT_NE(ReadFile(real).find("8"), std::string::npos);
}

TEST_F(PrefsTest, UnreadableFileIsMovedAsideAndDefaultsUsed) {
  const char* bad[] = {
      "",
      "{\"version\":1,\"values\":{\"Gold\":",
      "gold=5",
      "[]",
      R"({"values":{}})",
      R"({"version":2,"values":{}})",
      R"({"version":1})",
  };
  for (const char* text : bad) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    WriteFile(File(), text);
    engine::LogCapture log;
    Prefs::Open(dir_);
    EXPECT_FALSE(Prefs::HasKey("Gold")) << text;
    ASSERT_EQ(log.Lines().size(), 1u) << text;
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find(File().string()), std::string::npos);
    EXPECT_EQ(FileNames(dir_), std::vector<std::string>{"prefs.json.corrupt-1"}) << text;
    EXPECT_EQ(ReadFile(dir_ / "prefs.json.corrupt-1"), text);
  }

  // A second bad file does not overwrite the first one kept aside, and saving starts afresh.
  WriteFile(File(), "{{");
  Prefs::Open(dir_);
  EXPECT_EQ(FileNames(dir_),
            (std::vector<std::string>{"prefs.json.corrupt-1", "prefs.json.corrupt-2"}));
  Prefs::SetInt("Gold", 8);
  ASSERT_TRUE(Prefs::Save());
  Prefs::Open(dir_);
  EXPECT_EQ(Prefs::GetInt("Gold"), 8);

  // A folder in the file's place is reported as such, not as an empty file.
  fs::remove(File());
  fs::create_directories(File() / "inside");
  engine::LogCapture log;
  Prefs::Open(dir_);
  EXPECT_TRUE(log.ContainsSubstring("it is a folder")) << log.Lines().at(0).text;
  EXPECT_TRUE(fs::is_directory(dir_ / "prefs.json.corrupt-3" / "inside"));
}

// A file spoilt while this run holds it is moved aside, and this run's whole view is written in
// its place: by a save, and after an update that wrote nothing (a purchase that no longer fits)
// or whose write failed.
TEST_F(PrefsTest, AFileSpoiltWhileRunningIsReplacedByThisRunsWholeView) {
  enum class Then { Save, RefusedUpdate, UpdateWhoseWriteFails };
  for (const Then then : {Then::Save, Then::RefusedUpdate, Then::UpdateWhoseWriteFails}) {
    SCOPED_TRACE(static_cast<int>(then));
    fs::remove_all(dir_);
    Prefs::Open(dir_);
    Prefs::SetCount("Gold", 100);
    Prefs::SetInt("Season", 3);
    ASSERT_TRUE(Prefs::Save());
    WriteFile(File(), "{ spoilt");
    engine::LogCapture log;
    if (then == Then::Save) {
      Prefs::SetInt("Stage", 1);
    } else if (then == Then::RefusedUpdate) {
      EXPECT_TRUE(Prefs::Update([] { return false; }));
    } else {
      // A folder where the new file must go makes the write fail.
      EXPECT_FALSE(Prefs::Update([this] {
        fs::create_directories(dir_ / "prefs.json" / "in-the-way");
        Prefs::SetInt("Stage", 1);
        return true;
      }));
      fs::remove_all(dir_ / "prefs.json");
    }
    ASSERT_TRUE(Prefs::Save());
    Prefs::UseMemoryOnly();
    Prefs::Open(dir_);
    EXPECT_EQ(Prefs::GetInt("Gold"), 100);
    EXPECT_EQ(Prefs::GetInt("Season"), 3);
    EXPECT_EQ(Prefs::GetInt("Stage"), then == Then::RefusedUpdate ? 0 : 1);
    EXPECT_EQ(ReadFile(dir_ / "prefs.json.corrupt-1"), "{ spoilt");
  }
}

TEST_F(PrefsTest, ABadEntryTakesItsDefaultAndEveryOtherEntryIsKept) {
  const char* bad[] = {
      R"("Gold":5)",
      R"("Gold":{"type":"int"})",
      R"("Gold":{"type":"int","value":"5"})",
      R"("Gold":{"type":"int","value":9999999999})",
      R"("Gold":{"type":"float","value":"fast"})",
      R"("Gold":{"type":"long","value":5})",
  };
  for (const char* entry : bad) {
    SCOPED_TRACE(entry);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::string text =
        std::string(R"({"version":1,"values":{"Aim":{"type":"int","value":3},)") + entry +
        R"(,"Name":{"type":"string","value":"Ann"}}})";
    WriteFile(File(), text);
    engine::LogCapture log;
    Prefs::Open(dir_);
    EXPECT_FALSE(Prefs::HasKey("Gold"));
    EXPECT_EQ(Prefs::GetInt("Gold", 350), 350);
    EXPECT_EQ(Prefs::GetInt("Aim"), 3);
    EXPECT_EQ(Prefs::GetString("Name"), "Ann");
    EXPECT_TRUE(log.ContainsSubstring("\"Gold\""));
    EXPECT_TRUE(log.ContainsSubstring((dir_ / "prefs.json.corrupt-1").string()));
    // The original stays intact beside the first save over it.
    EXPECT_EQ(ReadFile(dir_ / "prefs.json.corrupt-1"), text);
    Prefs::SetInt("Aim", 4);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(ReadFile(dir_ / "prefs.json.corrupt-1"), text);
    Prefs::Open(dir_);
    EXPECT_EQ(Prefs::GetInt("Aim"), 4);
    EXPECT_EQ(Prefs::GetString("Name"), "Ann");
  }
}

TEST_F(PrefsTest, UnusableStoredValuesAreReportedOnceWithTheValueUsed) {
  Prefs::UseMemoryOnly();
  Prefs::SetString("Gold", "lots");
  Prefs::SetInt("Stage", -5);
  Prefs::SetInt("Level", 1000);
  Prefs::SetInt("Season", 4);
  engine::LogCapture log;
  for (int read = 0; read < 3; ++read) {
    EXPECT_EQ(Prefs::GetInt("Gold", 350, 0, INT32_MAX), 350);
    EXPECT_EQ(Prefs::GetInt("Stage", 0, 0, INT32_MAX), 0);
    EXPECT_EQ(Prefs::GetInt("Level", 10, 10, 100), 100);
    EXPECT_EQ(Prefs::GetInt("Season", 1, 1, INT32_MAX), 4);
  }
  const std::vector<std::string> expected = {
      R"(Prefs: "Gold" holds the text "lots" (a string, not an int); using 350)",
      R"(Prefs: "Stage" holds -5, out of 0..2147483647; using 0)",
      R"(Prefs: "Level" holds 1000, out of 10..100; using 100)",
  };
  ASSERT_EQ(log.Lines().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(log.Lines()[i].text, expected[i]);
    EXPECT_EQ(log.Lines()[i].level, engine::LogLevel::Warning);
  }
  // Set again, a key is reported afresh when its new value is unusable too.
  Prefs::SetInt("Stage", -6);
  EXPECT_EQ(Prefs::GetInt("Stage", 0, 0, INT32_MAX), 0);
  EXPECT_TRUE(log.ContainsSubstring("holds -6"));
}

TEST_F(PrefsTest, KeysWithPathCharactersAreJustKeys) {
  const char* keys[] = {"../x",
                        "a/b",
                        "/etc/passwd",
                        "..",
                        "",
                        "C:\\x",
                        "prefs.json",
                        "PurchasedStoreItems_Tshirt",
                        "with \"quotes\"\n"};
  Prefs::Open(dir_);
  int n = 0;
  for (const char* key : keys) Prefs::SetInt(key, ++n);
  ASSERT_TRUE(Prefs::Save());
  EXPECT_EQ(FileNames(dir_), kSavedFolder);
  EXPECT_EQ(FileNames(root_), std::vector<std::string>{"data"});
  Prefs::Open(dir_);
  n = 0;
  for (const char* key : keys) EXPECT_EQ(Prefs::GetInt(key), ++n) << key;
  EXPECT_FALSE(Prefs::HasKey("x"));
  EXPECT_FALSE(Prefs::HasKey("b"));
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllPersist) {
  Prefs::Open(dir_);
  Prefs::SetInt("Gold", 5);
  Prefs::SetString("Name", "Ann");
  EXPECT_TRUE(Prefs::HasKey("Gold"));
  Prefs::DeleteKey("Gold");
  Prefs::DeleteKey("NeverSet");
  EXPECT_FALSE(Prefs::HasKey("Gold"));
  EXPECT_EQ(Prefs::GetInt("Gold", -1), -1);
  ASSERT_TRUE(Prefs::Save());
  Prefs::Open(dir_);
  EXPECT_FALSE(Prefs::HasKey("Gold"));
  EXPECT_TRUE(Prefs::HasKey("Name"));
  Prefs::DeleteAll();
  ASSERT_TRUE(Prefs::Save());
  Prefs::Open(dir_);
  EXPECT_FALSE(Prefs::HasKey("Name"));
}

TEST_F(PrefsTest, MemoryOnlyNeverTouchesDisk) {
  Prefs::Open(dir_);
  Prefs::UseMemoryOnly();
  Prefs::SetInt("Gold", 5);
  EXPECT_TRUE(Prefs::Save());
  EXPECT_EQ(Prefs::GetInt("Gold"), 5);
  EXPECT_TRUE(Prefs::FilePath().empty());
  EXPECT_FALSE(fs::exists(dir_));
}

// Restores one environment variable on scope exit.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PrefsDirectoryTest, DefaultDirectoryFollowsEnvironment) {
  ScopedEnv home("HOME", "/home/ann");
  {
    ScopedEnv data("RR_DATA_DIR", "/srv/rr");
    ScopedEnv xdg("XDG_DATA_HOME", "/xdg");
    EXPECT_EQ(Prefs::DefaultDirectory(), fs::path("/srv/rr"));
  }
  ScopedEnv data("RR_DATA_DIR", nullptr);
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/xdg");
    EXPECT_EQ(Prefs::DefaultDirectory(), fs::path("/xdg/runner-race"));
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(Prefs::DefaultDirectory(), fs::path("/home/ann/.local/share/runner-race"));
  }
  ScopedEnv xdg("XDG_DATA_HOME", "");
  EXPECT_EQ(Prefs::DefaultDirectory(), fs::path("/home/ann/.local/share/runner-race"));
}

}  // namespace
