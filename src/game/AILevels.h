// The saved AI difficulty level (10 to 100) that computer-driven racers are drawn around.
#pragma once

class AILevels {
 public:
  static constexpr int kMinLevel = 10;
  static constexpr int kMaxStoredLevel = 100;

  // Created on first use; stateless itself, every value lives in the saved preferences.
  static AILevels& Instance();

  // Reads are limited to 10..AIMaxValue, writes to 10..100.
  int CurrentAILevel() const;
  void SetCurrentAILevel(int value);

  int GetIncreaseAmount() const;
  void SetIncreaseAmount(int value);
  int GetDecreaseAmount() const;
  void SetDecreaseAmount(int value);
  bool IsStartValueTaken() const;
  void SetStartValueTaken(int value);

  // From the race director's set-up: start value, steps, and once per launch (after the first
  // game played) the per-launch drop.
  void SetUpForLaunch();
  // The player's place after an ordinary race; 1 means won.
  void ApplyAIRaceResult(int place);
};
