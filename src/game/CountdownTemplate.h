// The director's countdown as the race scene and the test scenes build it: a hidden picture
// and the sprites "3", "2", "1" and "GO" it shows in turn.
#pragma once

#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/GameManager.h"

inline void AddCountdown(engine::Scene& scene, GameManager& director) {
  engine::GameObject* image = scene.CreateGameObject("countdown");
  director.countDownImage = image->AddComponent<engine::SpriteRenderer>();
  image->SetActive(false);
  director.count3 = engine::MakeSprite("3");
  director.count2 = engine::MakeSprite("2");
  director.count1 = engine::MakeSprite("1");
  director.countGO = engine::MakeSprite("GO");
}
