// One slot of the opponent search's stand: the runner model of a racer with its name above it.
// The name a slot gets is the racer's name for the whole race.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/TextMesh.h"

class CharacterBase;
class Controller;

namespace GameUI {

class SearchingPlayer : public engine::Behaviour {
  ENGINE_COMPONENT(SearchingPlayer)
 public:
  engine::TextMesh* playerName = nullptr;  // shown above the slot
  Controller* playerMotor = nullptr;       // the racer the slot presents
  std::vector<CharacterBase*> characters;  // the slot's models, one per character id
  engine::Color playerNameColor = engine::Color::White();
  engine::Color opponentNameColor = engine::Color::White();

  // Names the slot and its racer, and shows the racer's character.
  void SetPlayer(const std::string& name);
  // No model, no name.
  void ResetPlayer();
  void ShowCharacter(int characterId);
};

}  // namespace GameUI
