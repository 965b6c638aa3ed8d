// The game's tunable values with their built-in defaults. Every value is a static field so any
// part of the game reads it at any time, with or without the component in the scene. It lives
// beside the racers because racer code reads it as well as the race director.
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Static.h"

class FirebaseController : public engine::Behaviour {
  ENGINE_COMPONENT(FirebaseController)
 public:
  // A start-table value: integers (booleans as 0/1) or texts.
  using ConfigValue = std::variant<int, std::string>;

  // Modes and counts.
  static engine::Static<bool> ClassicModeOn;  // fixedLap with 5 racers instead of battleRoyale
  static engine::Static<std::string> levelInfoJson;    // level list as JSON; empty by default
  static engine::Static<std::string> levelWinPoints;   // season thresholds, comma-separated
  static engine::Static<float> CameraDistance;         // race camera distance behind the racer
  static engine::Static<bool> CameraTween;             // camera fly-in at race start
  static engine::Static<bool> ShadowOnStatus;          // scene light casts soft shadows
  static engine::Static<bool> NewTheme;                // new theme style
  static engine::Static<int> BackgroundType;           // style handed to the theme switcher
  static engine::Static<int> BattleRoyalePlayerCount;  // racers in a battleRoyale race
  static engine::Static<bool> IndicatorOn;             // crown and skull over racers
  static engine::Static<int> AIStartValue;             // first AI difficulty level
  static engine::Static<int> AIIncreaseValue;          // AI level step after a win
  static engine::Static<int> AIDecreaseValue;          // AI level step after a loss
  static engine::Static<bool> ShowEliminatePlayer;     // elimination notice
  static engine::Static<bool> RandomMap;               // random maps instead of MapIDList order
  static engine::Static<std::string> MapIDList;        // map numbers from 1, comma-separated
  static engine::Static<bool> SeasonRewardedStatus;    // season-tied rewarded adverts
  static engine::Static<bool> InGameGold;              // coins in ordinary races
  static engine::Static<int> BonusModeFrequency;       // seasons between bonus levels
  static engine::Static<bool> ShowLapOnBR;             // lap counter in battleRoyale
  static engine::Static<int> LapCountOnBonus;          // laps in a bonus level
  static engine::Static<int> AISessionDecreaseValue;   // AI level drop per launch
  static engine::Static<int> AIMaxValue;               // upper bound of the AI level
  static engine::Static<bool> ShowRecordOnFinishUi;    // finish panel's record block
  static engine::Static<bool> RecordOn;                // main menu's world-record button
  static engine::Static<bool> ValueTaken;              // gate for applying AIStartValue

  // The start table, in insertion order; kept for inspection, read by nothing in the game.
  std::vector<std::pair<std::string, ConfigValue>> dictionarys;
  bool configReady = false;

  void Start() override;

  // Writes every value to the log (may be bound to a debug control).
  void DisplayData();
  void DisplayAllKeys() {}

 private:
  void BuildConfigDefaults();
  void LogConfigValues();
};
