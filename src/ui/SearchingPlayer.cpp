/*
 * Presents a racer on its slot by switching ready-made models on and off: SetPlayer passes the
 * name on and shows the model that matches the racer's character id.
 */
#include "ui/SearchingPlayer.h"

#include "engine/core/GameObject.h"
#include "race/CharacterBase.h"
#include "race/Controller.h"

namespace GameUI {

void SearchingPlayer::SetPlayer(const std::string& name) {
  if (playerName) playerName->text = name;
  // Without a racer just the label's text changes; models and name colour stay as they were.
  if (!playerMotor) return;
  playerMotor->SetPlayer(name);
  ShowCharacter(playerMotor->GetActiveCharacterId());
  if (playerName) playerName->color = playerMotor->isAIPlayer ? opponentNameColor : playerNameColor;
}

void SearchingPlayer::ResetPlayer() {
  for (CharacterBase* model : characters)
    if (model) model->GetGameObject().SetActive(false);
  if (playerName) playerName->text.clear();
}

// An id that no model has hides them all.
void SearchingPlayer::ShowCharacter(int characterId) {
  for (CharacterBase* model : characters)
    if (model) model->GetGameObject().SetActive(model->id == characterId);
}

}  // namespace GameUI
