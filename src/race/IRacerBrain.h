// The computer-driven racer's brain as the racer sees it. The brain itself lives with the race
// flow (it reads levels and the director), so the racer only knows this face of it.
#pragma once

class IRacerBrain {
 public:
  virtual ~IRacerBrain() = default;
  // Once per frame, after the tap test and the state update.
  virtual void MyUpdate() = 0;
  // Skill of the brain for this race, 0 (weakest) to 100 (strongest).
  virtual void SetAIHardnessLevel(int level) = 0;
};
