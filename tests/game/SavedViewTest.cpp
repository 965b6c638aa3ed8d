// What a run keeps read from the saved data follows it once a save took in another run's values.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "game/RecordKeeper.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;

TEST(SavedView, RecordsAnotherRunSavedAreReadAgainOnceASaveTookThemIn) {
  std::string folder = (fs::temp_directory_path() / "saved-view-XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  engine::Log::SetEchoToStderr(false);
  Prefs::Open(folder);
  RecordKeeper& keeper = RecordKeeper::Instance();
  keeper.records.reset();
  EXPECT_EQ(keeper.GetRecords().mapData.size(), 0u);  // read now, held from here on

  const pid_t other = ::fork();
  if (other == 0) {
    Prefs::Open(folder);
    Prefs::SetString(RecordKeeper::kPrefKey, R"({"mapData":[{"mapID":2,"time":59.5}]})");
    ::_exit(Prefs::Save() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(other, &status, 0), other);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  Prefs::SetInt("GameCount", 1);
  ASSERT_TRUE(Prefs::Save());

  // The next best time is added to the other run's records, not to the ones held before.
  EXPECT_FLOAT_EQ(keeper.GetRecords().GetBestTime(2), 59.5f);

  keeper.records.reset();
  Prefs::UseMemoryOnly();
  engine::Log::SetEchoToStderr(true);
  fs::remove_all(folder);
}

}  // namespace
