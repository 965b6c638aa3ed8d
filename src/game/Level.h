// One map of the race: the root component of a level object built from a template. It holds the
// start point and direction, the finish point the ranking measures to, the ranking component,
// the props and the two coin paths, and asks for a re-ranking every frame while the race runs.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

class Controller;
class NavMeshManager;
enum class GameMode;

enum class GoldType { None = 0, Normal = 1, Bonus = 2 };

class Level : public engine::Behaviour {
  ENGINE_COMPONENT(Level)
 public:
  // --- Settings (level template data) ---
  engine::GameObject* startPosition = nullptr;   // where every racer is placed
  engine::Transform* finishPosition = nullptr;   // the ranking measures the remaining path to it
  engine::Vector3 startDirection{1, 0, 0};       // the racers' first direction of travel
  NavMeshManager* navMesh = nullptr;             // this level's path-distance ranking
  engine::GameObject* props = nullptr;           // decorative, hidden unless the debug panel asks
  engine::GameObject* normalGoldPath = nullptr;  // ordinary coin paths; may be absent
  engine::GameObject* bonusGoldPath = nullptr;   // the bonus level's coin paths; may be absent

  // --- State ---
  std::vector<Controller*> players;  // the racers taking part from the level's start on
  bool isGamePlaying = false;        // false until the race starts

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // World position of startPosition (the level's own position when it has none).
  engine::Vector3 GetStartPosition() const;
  // Shows the coin paths of the type and hides the other; None hides both.
  void SetGoldType(GoldType type);
  void RefreshRanks();
  void MarkPlaying(Level* level);
  void MarkNotPlaying(GameMode mode, int place);
};
