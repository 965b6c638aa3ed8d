/*
 * Defines the game's tunables with the values they hold from program start, and separately fills a
 * table of defaults once the component starts. Start reopens the ValueTaken gate, builds the
 * table, raises configReady and logs the statics. Nothing here copies the table into the statics
 * or back, so a default changed in one place has to be changed in the other by hand where the two
 * should agree. DisplayData repeats the log on request.
 */
#include "race/FirebaseController.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

using engine::Static;

Static<bool> FirebaseController::ClassicModeOn{false};
Static<std::string> FirebaseController::levelInfoJson{std::string()};
// This text is repeated in the start table under "LevelWinPoints".
Static<std::string> FirebaseController::levelWinPoints{std::string("1,2,10000")};
Static<float> FirebaseController::CameraDistance{30.0f};
Static<bool> FirebaseController::CameraTween{true};
Static<bool> FirebaseController::ShadowOnStatus{true};
Static<bool> FirebaseController::NewTheme{true};
Static<int> FirebaseController::BackgroundType{0};
Static<int> FirebaseController::BattleRoyalePlayerCount{4};
Static<bool> FirebaseController::IndicatorOn{true};
Static<int> FirebaseController::AIStartValue{30};
Static<int> FirebaseController::AIIncreaseValue{5};
Static<int> FirebaseController::AIDecreaseValue{5};
Static<bool> FirebaseController::ShowEliminatePlayer{true};
Static<bool> FirebaseController::RandomMap{false};
Static<std::string> FirebaseController::MapIDList{
    std::string("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15")};
Static<bool> FirebaseController::SeasonRewardedStatus{true};
Static<bool> FirebaseController::InGameGold{false};
Static<int> FirebaseController::BonusModeFrequency{2};
Static<bool> FirebaseController::ShowLapOnBR{true};
Static<int> FirebaseController::LapCountOnBonus{1};
Static<int> FirebaseController::AISessionDecreaseValue{10};
Static<int> FirebaseController::AIMaxValue{90};
Static<bool> FirebaseController::ShowRecordOnFinishUi{true};
Static<bool> FirebaseController::RecordOn{false};
Static<bool> FirebaseController::ValueTaken{false};

void FirebaseController::Start() {
  // The flag is static and outlives the component, so it has to be cleared at each start for
  // AIStartValue to be applied again.
  ValueTaken = false;
  BuildConfigDefaults();
}

void FirebaseController::DisplayData() {
  LogConfigValues();
}

void FirebaseController::BuildConfigDefaults() {
  // The table a remote source would be seeded with. Its "IndicatorOn" and "ShowLapOnBR" entries
  // (0) differ from the statics on purpose: the statics are what the game reads.
  const std::string mapIds = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15";
  // Assigning the whole list replaces earlier contents, so a second Start leaves no duplicate
  // keys. ConfigValue has no float or bool alternative: the camera distance is the integer 30 here
  // but 30.0 in its static, and flags are 0 or 1.
  dictionarys = {
      {"ClassicModeOn", 0},
      {"LevelInfo", std::string()},
      {"LevelWinPoints", std::string("1,2,10000")},
      {"CameraDistance", 30},
      {"CameraTween", 1},
      {"ShadowOn", 1},
      {"NewTheme", 1},
      {"BackgroundType", 0},
      {"IndicatorOn", 0},
      {"AIStartValue", 30},
      {"AIIncreaseValue", 5},
      {"AIDecreaseValue", 5},
      {"ShowEliminatePlayer", 1},
      {"InterstitialCooldown", 30},
      {"RandomMap", 0},
      {"MapIDList", mapIds},
      {"BR_PlayerCount", 4},
      {"SeasonRewardedStatus", 1},
      {"InGameGold", 0},
      {"BonusModeFrequency", 2},
      {"ShowLapOnBR", 0},
      {"LapCountOnBonus", 1},
      {"AISessionDecreaseValue", 10},
      {"AIMaxValue", 90},
      {"ShowRecordOnFinishUi", 1},
      {"RecordOn", 0},
  };
  engine::Log::Info("RemoteConfig configured and ready!");
  // Raised only after the table is filled, so whoever sees true also finds the entries.
  configReady = true;
  LogConfigValues();
}

void FirebaseController::LogConfigValues() {
  using engine::Log;
  using engine::ToText;
  RecordOn = false;
  // The values come from the statics, not from dictionarys, so the log shows what the game reads.
  Log::Info("ClassicModeOn: " + ToText(ClassicModeOn.Value()));
  Log::Info("LevelInfo: " + levelInfoJson.Value());
  Log::Info("LevelWinPoints: " + levelWinPoints.Value());
  Log::Info("ShadowOn: " + ToText(ShadowOnStatus.Value()));
  Log::Info("Background Type: " + ToText(BackgroundType.Value()));
  Log::Info("NewTheme: " + ToText(NewTheme.Value()));
  Log::Info("level win points: " + levelWinPoints.Value());
  Log::Info("random map: " + ToText(RandomMap.Value()));
  Log::Info("map id list: " + MapIDList.Value());
  Log::Info("InGameGold: " + ToText(InGameGold.Value()));
  Log::Info("BonusModeFrequency: " + ToText(BonusModeFrequency.Value()));
  Log::Info("AISessionDecreaseValue: " + ToText(AISessionDecreaseValue.Value()));
  Log::Info("AIMaxValue: " + ToText(AIMaxValue.Value()));
}
