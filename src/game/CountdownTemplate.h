// The director's countdown as the race scene and the test scenes build it: a hidden picture
// and the sprites "3", "2", "1" and "GO" it shows in turn.
#pragma once

#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/GameManager.h"

// Pixels at 100 a world unit: the countdown's words stand this high where the picture is.
inline constexpr engine::Vector2 kCountdownPictureSize{400, 400};

inline void AddCountdown(engine::Scene& scene, GameManager& director) {
  engine::GameObject* image = scene.CreateGameObject("countdown");
  director.countDownImage = image->AddComponent<engine::SpriteRenderer>();
  // The pictures stand for their words and show them alone, with no box of their own.
  director.countDownImage->color = engine::Color::Clear();
  image->SetActive(false);
  director.count3 = engine::MakeWordsSprite("3", "3", kCountdownPictureSize);
  director.count2 = engine::MakeWordsSprite("2", "2", kCountdownPictureSize);
  director.count1 = engine::MakeWordsSprite("1", "1", kCountdownPictureSize);
  director.countGO = engine::MakeWordsSprite("GO", "GO", kCountdownPictureSize);
}
