// A pick-up on a level as the racer's contact routing sees it. The coins themselves live with
// the race flow (they credit the director's gold), so the racer only knows this face of them.
#pragma once

class ICollectible {
 public:
  virtual ~ICollectible() = default;
  // Taken by the player's runner: credits it and returns the pick-up to its pool.
  virtual void PoolCoin() = 0;
};
