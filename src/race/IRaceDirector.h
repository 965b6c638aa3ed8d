// The race director as the racers see it. The director runs the race flow above the racers, so
// it implements this face and registers itself when it is created; racers reach it through
// Current(), which reads empty while no director exists (tests, tools) or once it is destroyed.
// The director's static race events live here too, so racers can listen to them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Static.h"
#include "engine/math/Vector.h"
#include "race/GameMode.h"

class Level;

class IRaceDirector {
 public:
  virtual ~IRaceDirector() = default;

  virtual GameMode GetCurrentGameMode() const = 0;
  virtual int GetLivePlayerCount() const = 0;  // runners still racing
  virtual bool IsInBonusMode() const = 0;
  virtual bool IsInRecordMode() const = 0;
  virtual int GetCurrentLevelID() const = 0;  // map index from 0
  virtual int GetRaceLapCount() const = 0;    // laps of the current race
  // The racers' first direction of travel on the level.
  virtual engine::Vector3 GetLevelStartDirection(const Level& level) const = 0;

  // --- The director's static race events ---
  static engine::Event<> StartSearchingEvent;
  static engine::Event<Level*> LevelCreatedEvent;
  static engine::Event<Level*> GameStartedEvent;
  static engine::Event<GameMode, int> GameFinishedEvent;  // mode, player's place (1 = won)

  static IRaceDirector* Current();
  // `owner` is the director's own component, which must implement this interface.
  static void Register(engine::Component& owner);

 private:
  static engine::Singleton<engine::Component> current_;
};
