// The on-screen ranking list as the race scene and the test scenes build it: a canvas of its own
// holding a RankingManager with RankingManager::kRowCount rows, each with its name field and
// markers, in a column one row under the other at the left of the screen, below the lap count.
#pragma once

#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/RankingManager.h"

namespace ranking_list {
// Reference pixels of the 1920 x 1080 canvas, origin at its centre: the column's top row.
inline constexpr engine::Vector2 kTopRow{-730, 330};
inline constexpr engine::Vector2 kRowSize{400, 60};
inline constexpr float kRowStep = 68;  // one row's top to the next's
inline constexpr float kFontSize = 40;
inline constexpr float kOutlineWidth = 5;
inline constexpr float kMarkerSize = 44;
inline constexpr engine::Color kRowColor{0, 0, 0, 0.45f};
// The player's row is outlined in yellow, its black name on the yellow.
inline constexpr engine::Color kOutlineColor{1, 0.84f, 0.2f, 1};
inline constexpr engine::Color kEliminatedColor{0.85f, 0.12f, 0.12f, 0.9f};
inline constexpr engine::Color kLastColor = engine::Color::White();  // as the skull

inline engine::GameObject* Element(engine::Scene& scene, const std::string& name,
                                   engine::GameObject* parent, engine::Vector2 position,
                                   engine::Vector2 size) {
  engine::GameObject* go = scene.CreateGameObject(name, parent ? &parent->GetTransform() : nullptr);
  go->SetLayer(engine::kUILayer);
  engine::RectTransform& rect = engine::EnsureRectTransform(*go);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return go;
}

inline engine::Image* Plate(engine::Scene& scene, const std::string& name,
                            engine::GameObject* parent, engine::Vector2 position,
                            engine::Vector2 size, engine::Color color) {
  auto* image = Element(scene, name, parent, position, size)->AddComponent<engine::Image>();
  image->color = color;
  image->raycastTarget = false;  // taps reach the runner
  return image;
}
}  // namespace ranking_list

// Rows are named "rank row 1" ... in list order, under the canvas "RankingList".
inline RankingManager* BuildRankingList(engine::Scene& scene) {
  namespace l = ranking_list;
  engine::GameObject* canvas = scene.CreateGameObject("RankingList");
  canvas->SetLayer(engine::kUILayer);
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
  auto* list = canvas->AddComponent<RankingManager>();
  for (int i = 0; i < RankingManager::kRowCount; ++i) {
    const engine::Vector2 at{l::kTopRow.x, l::kTopRow.y - l::kRowStep * static_cast<float>(i)};
    engine::Image* row =
        l::Plate(scene, "rank row " + std::to_string(i + 1), canvas, at, l::kRowSize, l::kRowColor);
    engine::GameObject* go = &row->GetGameObject();
    auto* item = go->AddComponent<RankItem>();
    // Drawn in this order: the outline under the markers, the name over them all.
    const engine::Vector2 outline = l::kRowSize + engine::Vector2{2, 2} * l::kOutlineWidth;
    item->outlineGo =
        &l::Plate(scene, "outline", go, {0, 0}, outline, l::kOutlineColor)->GetGameObject();
    item->eliminatedRed =
        &l::Plate(scene, "eliminated", go, {0, 0}, l::kRowSize, l::kEliminatedColor)
             ->GetGameObject();
    const float markerX = 0.5f * (l::kRowSize.x - l::kRowSize.y);
    item->lastPlayerImage =
        &l::Plate(scene, "last", go, {markerX, 0}, {l::kMarkerSize, l::kMarkerSize}, l::kLastColor)
             ->GetGameObject();
    const engine::Vector2 nameSize{l::kRowSize.x - l::kRowSize.y - 10, l::kRowSize.y};
    auto* name = l::Element(scene, "Name", go, {-0.5f * l::kRowSize.y + 5, 0}, nameSize)
                     ->AddComponent<engine::Text>();
    name->fontSize = l::kFontSize;
    name->alignment = engine::TextAnchor::MiddleLeft;
    name->raycastTarget = false;
    item->playerName = name;
    list->rankItems.push_back(item);
  }
  return list;
}
