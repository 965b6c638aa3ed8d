/*
 * Prepares races and decides what the next one will be. InitGame turns the remote tunables into a
 * mode, win thresholds and a map list, and must run before StartSearching, which depends on them.
 * StartSearching then takes one of two paths: a bonus race loads and calls StartGame itself, while
 * a normal race fixes map, laps and racer count and raises StartSearchingEvent. Map choices and
 * bonus progress pass between races through Prefs. Gold is a cached copy of the saved count,
 * refreshed whenever the Prefs view version moves.
 */
#include "game/GameManager.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "game/AILevels.h"
#include "game/AnalyticsManager.h"
#include "game/Level.h"
#include "game/RaceInterfaceHooks.h"
#include "game/SeasonProgress.h"
#include "race/CameraFollower.h"
#include "race/Controller.h"
#include "race/PlayerStats.h"
#include "race/RacerHooks.h"

using engine::Log;
using engine::Prefs;
using engine::ToText;
using GameUI::PanelType;

namespace {
// These keys name data already saved on players' devices; a renamed key would find nothing stored
// and fall back to its default.
constexpr const char* kGoldKey = "PlayerGoldCount";
constexpr const char* kNicknameKey = "nickname";
constexpr const char* kLastPlayedBonusKey = "LastPlayedBonusLevelID";
constexpr const char* kLastBonusLevelKey = "LastBonusLevelID";
constexpr const char* kLastCompletedKey = "LastCompletedMapID";

const RaceInterfaceHooks& Ui() {
  return RaceInterfaceHooks::current.Value();
}

// The race camera sits on the main camera.
CameraFollower* RaceCamera() {
  engine::Camera* main = engine::Camera::Main();
  return main ? main->GetComponent<CameraFollower>() : nullptr;
}

// The result points into the caller's characters, so it must not outlive them.
std::string_view Trim(std::string_view s) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}
}  // namespace

engine::Singleton<GameManager> GameManager::Instance;
engine::Event<> GameManager::LoadingFinishedEvent;
engine::Event<int> GameManager::GoldCountChanged;

std::string_view GameModeName(GameMode mode) {
  return mode == GameMode::fixedLap ? "fixedLap" : "battleRoyale";
}

void GameManager::Awake() {
  // A duplicate leaves before registering, so the hooks and the director registration stay with
  // the first instance.
  if (Instance && Instance.Get() != this) {
    engine::Destroy(&GetGameObject());
    return;
  }
  Instance = this;
  IRaceDirector::Register(*this);
  // The player's racer reports its race result to the AI difficulty store and to analytics.
  RacerHooks& racer = RacerHooks::current.Mutable();
  racer.applyAIRaceResult = [](int place) { AILevels::Instance().ApplyAIRaceResult(place); };
  // The analytics manager is looked up when the race ends, not here, so it may appear later or be
  // absent.
  racer.gameWinEvent = [](int levelId) {
    if (AnalyticsManager* a = AnalyticsManager::instance.Get()) a->GameWinEvent(levelId);
  };
  racer.gameLoseEvent = [](int levelId) {
    if (AnalyticsManager* a = AnalyticsManager::instance.Get()) a->GameLoseEvent(levelId);
  };
  engine::Time::SetTargetFrameRate(kTargetFrameRate);
  // The cache begins at 0, so a stored 350 counts as a change and raises GoldCountChanged, while a
  // stored 0 raises nothing.
  SetGoldCount(Prefs::GetInt(kGoldKey, kDefaultGold, 0, std::numeric_limits<int>::max()));
}

void GameManager::Start() {
  SeasonProgress::GetInstance().ListenToRaceEvents();
  // Idempotent: a second start or a reloaded scene never applies a lap twice.
  Controller::LapFinishedEvent.Add(this, &GameManager::HandleLapFinished);
  customMapIndex = 0;
  mapIDLabel = "Map 1";
  NumberPlayers();
}

int GameManager::GoldCount() const {
  FollowSavedGold();
  return goldCount_;
}

// Even a plain read of the gold can raise GoldCountChanged through this method. The version is
// noted before the event, so a listener that reads GoldCount returns at the first test instead of
// recursing.
void GameManager::FollowSavedGold() const {
  if (goldViewVersion_ == Prefs::ViewVersion()) return;
  goldViewVersion_ = Prefs::ViewVersion();
  const int saved = Prefs::GetInt(kGoldKey, kDefaultGold, 0, std::numeric_limits<int>::max());
  if (saved == goldCount_) return;
  goldCount_ = saved;
  if (GoldCountChanged.HasSubscribers()) GoldCountChanged.Raise(saved);
}

void GameManager::SetGoldCount(int value) {
  // Catching up first makes the comparison run against the stored count. With 350 cached, 500
  // stored and 600 requested, listeners hear 500 and then 600.
  FollowSavedGold();
  if (value == goldCount_) return;
  goldCount_ = value;
  Prefs::SetCount(kGoldKey, value, kDefaultGold);
  if (GoldCountChanged.HasSubscribers()) GoldCountChanged.Raise(value);
}

namespace {
// The name without control characters (line breaks, NUL, escapes, C1 codes): it is printed in
// lines of the program's output and drawn on the boards.
std::string PrintableName(std::string_view name) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7f) continue;
    if (c == 0xc2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(name[i + 1]) <= 0x9f) {
      ++i;
      continue;
    }
    out += name[i];
  }
  return out;
}
}  // namespace

// The filter runs on reading too, so a stored name that is empty or holds only control characters
// comes back as the default.
std::string GameManager::GetPlayerName() const {
  std::string name = PrintableName(Prefs::GetString(kNicknameKey, kDefaultNickname));
  return name.empty() ? std::string(kDefaultNickname) : name;
}

void GameManager::SavePlayerName(std::string_view name) {
  Prefs::SetString(kNicknameKey, PrintableName(name));
}

void GameManager::LoadingFinished() {
  // Set-up comes before the event so that listeners already see the mode and map list.
  InitGame();
  if (LoadingFinishedEvent.HasSubscribers()) LoadingFinishedEvent.Raise();
}

void GameManager::InitGame() {
  if (FirebaseController::ClassicModeOn) {
    gameMode = GameMode::fixedLap;
    activePlayerCount = kClassicSetUpPlayerCount;
  } else {
    gameMode = GameMode::battleRoyale;
    activePlayerCount = FirebaseController::BattleRoyalePlayerCount;
  }
  if (MapRecordDebugBuild) {
    gameMode = GameMode::fixedLap;
    FirebaseController::ShowRecordOnFinishUi = true;
  }
  // Taken after the debug override. StartSearching restores the mode from here, because a bonus
  // race leaves gameMode at fixedLap.
  defaultGameMode = gameMode;
  if (lightSource)
    lightSource->shadows = FirebaseController::ShadowOnStatus ? engine::LightShadows::Soft
                                                              : engine::LightShadows::None;

  lapCount = kRaceLapCount;
  Log::Info("lap count: " + ToText(lapCount) + " --- " + std::string(GameModeName(gameMode)));

  if (auto* camera = RaceCamera()) camera->ChangeZDistance(FirebaseController::CameraDistance);

  // An empty text would parse to no entries, so the defaults are put into the tunables before
  // either list is read.
  if (FirebaseController::levelWinPoints->empty())
    FirebaseController::levelWinPoints = std::string(kDefaultWinPoints);
  if (FirebaseController::MapIDList->empty())
    FirebaseController::MapIDList = std::string(kDefaultMapIds);

  const std::string& json = FirebaseController::levelInfoJson.Value();
  Log::Info("****************** " + json);
  // Empty is the tunable's default: no level list, not a broken one.
  levelPlayerInfo = json.empty() ? std::nullopt : engine::FromJson<LevelPlayerInfo>(json);
  if (!levelPlayerInfo && !json.empty()) Log::Warning("json failed: " + json);

  levelWinPoints = ParseIntList(FirebaseController::levelWinPoints.Value(), "level win point", 1);
  mapList.clear();
  const int levelCount = static_cast<int>(levels.size());
  // The default list names every map the full game has; a build with fewer levels skips the
  // rest quietly. A list set on purpose is told about each map it names that is missing.
  const bool defaultMapList = FirebaseController::MapIDList.Value() == kDefaultMapIds;
  for (int n : ParseIntList(FirebaseController::MapIDList.Value(), "map id", 1)) {
    // Map numbers start at 1, so with 10 levels number 10 is kept and 11 is dropped.
    if (n > levelCount) {
      if (!defaultMapList) Log::Info("map id limit exceeded: " + ToText(n));
      continue;
    }
    mapList.push_back(n);
  }

  // Players who reached a season before completed maps were recorded get the earlier maps.
  if (!PlayerStats::IsOldUserMigrationDone()) {
    const int season = SeasonProgress::GetInstance().GetCurrentSeason();
    // In season 4 the first three entries are recorded, each less one because completed maps are
    // stored as indices. The flag set afterwards keeps this from running again.
    for (int i = 0; i < season - 1 && i < static_cast<int>(mapList.size()); ++i)
      AddCompletedMapIDsToPrefs(mapList[i] - 1);
    PlayerStats::SetOldUserMigrationDone();
  }

  AILevels::Instance().SetUpForLaunch();

  if (Ui().changeBackgroundType) Ui().changeBackgroundType(FirebaseController::BackgroundType);
  if (Ui().checkForBonusLevel) Ui().checkForBonusLevel();
}

void GameManager::StartSearching() {
  if (levels.empty()) {
    Log::Error("start request refused: the race director has no levels");
    return;
  }
  recordMode = false;
  NumberPlayers();
  const int season = SeasonProgress::GetInstance().GetCurrentSeason();
  Log::Info("current season: " + ToText(season));

  if (ShouldGoBonusMode()) {
    Log::Info("go to bonus mode");
    // Set before SelectRaceMap, which reads it to choose the saved bonus map. This path ends in
    // StartGame through the callback and never raises StartSearchingEvent.
    bonusMode = true;
    SelectRaceMap();
    activePlayerCount = 1;
    if (Ui().showPanel) Ui().showPanel(PanelType::Empty);
    if (Ui().startBonusLoading) Ui().startBonusLoading([this] { OnBonusLoadingFinished(); });
    return;
  }

  // With no listener the mode, map and lap count stay as they were.
  if (!StartSearchingEvent.HasSubscribers()) return;
  Log::Info("go to normal mode");
  bonusMode = false;
  gameMode = defaultGameMode;
  SelectRaceMap();

  int racers;
  const auto debug = Ui().Debug();
  if (debug && debug->isOnePlayer) {
    racers = 1;
  } else if (gameMode == GameMode::fixedLap) {
    racers = kFixedLapPlayerCount;
  } else {
    // The per-map counts are keyed by map number, hence the index plus one.
    racers = GetPlayerCountOnBattleRoyale(currentMapIndex + 1);
  }
  // Never ask for more racers than the scene holds.
  if (!players.empty()) racers = std::clamp(racers, 1, static_cast<int>(players.size()));
  // A bonus race may have changed the lap count. It and the racer count must be set before the
  // event, since listeners may read them at once.
  lapCount = kRaceLapCount;
  activePlayerCount = racers;
  StartSearchingEvent.Raise();
}

bool GameManager::ShouldGoBonusMode() const {
  const SeasonProgress& progress = SeasonProgress::GetInstance();
  const int season = progress.GetCurrentSeason();
  // With a frequency of 5, seasons 1, 6 and 11 pass.
  if (PositiveModulo(season - 1, BonusFrequency()) != 0) return false;
  if (progress.GetCurrentStage() != 0) return false;
  // In season 6 the stored value must be below 5; playing stores 5, which blocks the bonus until
  // season 11. With nothing stored season 1 fails, as 0 is not below 0. A replay skips this test
  // but not the two above.
  return bonusReplay || Prefs::GetInt(kLastPlayedBonusKey, 0) < season - 1;
}

void GameManager::OnBonusLoadingFinished() {
  gameMode = GameMode::fixedLap;
  const int bonusLaps = FirebaseController::LapCountOnBonus;
  lapCount = bonusLaps < 1 ? kBonusLapFallback : bonusLaps;
  // Stored before the race begins, so the bonus level counts as played whatever its result.
  Prefs::SetInt(kLastPlayedBonusKey, SeasonProgress::GetInstance().GetCurrentSeason() - 1);
  if (Ui().hideBonusLoading) Ui().hideBonusLoading();
  if (Ui().showPanel) Ui().showPanel(PanelType::GamePlay);
  // The index matters only on a record run; here the level comes from currentMapIndex.
  StartGame(0, false);
}

void GameManager::RestartBonusLevel() {
  // Without this flag the search would find the season's bonus already played and start a normal
  // race.
  bonusReplay = true;
  if (Ui().hideBonusFinish) Ui().hideBonusFinish();
  StartSearching();
}

void GameManager::ExitOnBonus() {
  bonusReplay = false;
  const int season = SeasonProgress::GetInstance().GetCurrentSeason();
  showMapPopup = FirebaseController::RandomMap ? false : season < static_cast<int>(mapList.size());
  if (Ui().hideBonusFinish) Ui().hideBonusFinish();
  if (Ui().showPanel) Ui().showPanel(PanelType::MainMenu);
}

// Empty slots still use up their number: with players[1] null, players[2] gets ID 2 and rank 3.
void GameManager::NumberPlayers() {
  for (size_t i = 0; i < players.size(); ++i) {
    if (!players[i]) continue;
    players[i]->playerID = static_cast<int>(i);
    players[i]->SetPlayerRank(static_cast<int>(i) + 1);
  }
}

void GameManager::SelectRaceMap() {
  const int levelCount = static_cast<int>(levels.size());
  const auto debug = Ui().Debug();
  // Both debug choices return before the save at the end, so they never change the map a later
  // bonus race uses.
  if (debug && debug->useCustomMap) {
    currentMapIndex = customMapIndex;
    return;
  }
  if (debug && debug->useMarketingMaps) {
    // Counts from the end of the list: with 20 levels, 5 of them marketing, ID 0 gives index 15.
    currentMapIndex = customMapIndex =
        levelCount + debug->marketingMapID - debug->marketingLevelCount;
    return;
  }
  if (bonusMode) {
    // This is the index the last normal selection saved. It may come from a longer level list, so
    // it is checked against the present one.
    const int saved = Prefs::GetInt(kLastBonusLevelKey, 0);
    Log::Info("LastBonusLevelID: " + ToText(saved));
    currentMapIndex = saved;
    if (saved < 0 || saved >= levelCount) {
      Log::Warning("bonus level index out of range: " + ToText(saved));
      currentMapIndex = 0;
    }
    return;
  }

  int index = 0;
  if (FirebaseController::RandomMap) {
    // A player with no games yet gets index 0 instead of a random map.
    if (PlayerStats::GetGameCount() > 0 && levelCount > 0)
      index = engine::Random::Range(0, levelCount);
  } else {
    const std::vector<int> completed = PlayerStats::GetCompletedMapIds();
    bool found = false;
    for (int n : mapList) {
      // The list holds numbers and the completed set holds indices. With maps 1, 2, 3 and indices
      // 0 and 1 completed, entry 3 gives index 2.
      if (std::find(completed.begin(), completed.end(), n - 1) == completed.end()) {
        index = n - 1;
        found = true;
        break;
      }
    }
    if (!found) {
      // Every map completed: any entry but the first, unless the list is too short for that.
      const int entries = static_cast<int>(mapList.size());
      // The draw excludes its upper end, so starting at 1 needs at least two entries.
      if (entries >= 2) {
        index = mapList[engine::Random::Range(1, entries)] - 1;
      } else if (entries == 1) {
        index = mapList[0] - 1;
      } else {
        Log::Warning("map list is empty; racing on map index 0");
      }
    }
  }
  currentMapIndex = index;
  Prefs::SetInt(kLastBonusLevelKey, index);
}

int GameManager::LastCompletedMapID() const {
  return Prefs::GetInt(kLastCompletedKey, 0);
}
void GameManager::SetLastCompletedMapID(int mapIndex) {
  Prefs::SetInt(kLastCompletedKey, mapIndex);
}

void GameManager::AddCompletedMapIDsToPrefs(int mapIndex) {
  // Updated even for a map completed before; only the list below refuses duplicates.
  SetLastCompletedMapID(mapIndex);
  const std::vector<int> completed = PlayerStats::GetCompletedMapIds();
  if (std::find(completed.begin(), completed.end(), mapIndex) != completed.end()) return;
  PlayerStats::SetCompletedMapIdsText(PlayerStats::GetCompletedMapIdsText() + "_" +
                                      ToText(mapIndex));
}

int GameManager::GetPlayerCountOnBattleRoyale(int mapNumber) const {
  int count = FirebaseController::BattleRoyalePlayerCount;
  if (levelPlayerInfo) {
    for (const LevelInfo& info : levelPlayerInfo->levelInfos) {
      if (info.mapID == mapNumber) {
        count = info.playerCount;
        break;
      }
    }
  }
  // An empty racer list still gives 1, which keeps the clamp's bounds in order. A count of 8 with
  // 6 racers becomes 6.
  const int present = std::max(1, static_cast<int>(players.size()));
  if (count < 1 || count > present) {
    Log::Warning("player count " + ToText(count) + " for map " + ToText(mapNumber) +
                 " limited to 1.." + ToText(present));
    count = std::clamp(count, 1, present);
  }
  return count;
}

engine::Vector3 GameManager::GetLevelStartDirection(const Level& level) const {
  return level.startDirection;
}

std::vector<Controller*> GameManager::GetActivePlayers() const {
  std::vector<Controller*> out;
  for (Controller* c : players)
    if (c && c->PlayerIsActive()) out.push_back(c);
  return out;
}

int GameManager::GetLivePlayerCount() const {
  return static_cast<int>(std::count_if(players.begin(), players.end(),
                                        [](Controller* c) { return c && c->IsPlayerAlive(); }));
}

std::vector<int> GameManager::ParseIntList(std::string_view text, std::string_view what,
                                           int minimum) {
  std::vector<int> out;
  size_t begin = 0;
  // Equality lets the empty entry after a trailing comma be seen and logged; the next step then
  // passes the end and stops the loop.
  while (begin <= text.size()) {
    size_t end = text.find(',', begin);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view entry = Trim(text.substr(begin, end - begin));
    // Moved on before the checks, because their continue statements would otherwise repeat the
    // same entry forever.
    begin = end + 1;
    int value = 0;
    const auto [ptr, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), value);
    // Parsing stops at the first character that does not fit, so "12x" yields 12 but is refused
    // for its leftover. A number too large for int is refused through the error code.
    if (entry.empty() || ec != std::errc() || ptr != entry.data() + entry.size()) {
      Log::Warning(std::string(what) + " is not an integer: " + std::string(entry));
      continue;
    }
    if (value < minimum) {
      Log::Warning(std::string(what) + " below " + ToText(minimum) + ": " + ToText(value));
      continue;
    }
    out.push_back(value);
  }
  return out;
}

// Takes the first threshold not below the season, so the list must ascend. With 1,2,10000, season
// 1 needs one win, season 2 two, and seasons 3 to 10000 three.
int GameManager::WinCountFor(const std::vector<int>& points, int season) {
  for (size_t i = 0; i < points.size(); ++i)
    if (points[i] >= season) return static_cast<int>(i) + 1;
  return kWinCountFallback;
}

// Must search exactly as WinCountFor does. With the default list season 3 gives 10000.
int GameManager::LastSeasonWithWinCountOf(const std::vector<int>& points, int season) {
  for (int point : points)
    if (point >= season) return point;
  return std::numeric_limits<int>::max();
}

int GameManager::BonusFrequency() {
  // The floor of 1 also keeps a zero divisor out of PositiveModulo.
  return std::max(1, FirebaseController::BonusModeFrequency.Value());
}

int GameManager::PositiveModulo(int value, int divisor) {
  // In C++ the remainder takes the sign of the dividend: season 0 with frequency 5 gives -1 % 5 =
  // -1, which becomes 4. The divisor must be positive.
  const int r = value % divisor;
  return r < 0 ? r + divisor : r;
}
