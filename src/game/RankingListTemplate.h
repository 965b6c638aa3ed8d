// The on-screen ranking list as the race scene and the test scenes build it: a RankingManager
// with RankingManager::kRowCount rows, each with its name field and markers.
#pragma once

#include <string>

#include "engine/core/Scene.h"
#include "engine/render/TextMesh.h"
#include "game/RankingManager.h"

// Rows are named "rank row 1" ... in list order.
inline RankingManager* BuildRankingList(engine::Scene& scene) {
  auto* list = scene.CreateGameObject("ranking")->AddComponent<RankingManager>();
  for (int i = 0; i < RankingManager::kRowCount; ++i) {
    engine::GameObject* row = scene.CreateGameObject("rank row " + std::to_string(i + 1));
    auto* item = row->AddComponent<RankItem>();
    item->playerName = row->AddComponent<engine::TextMesh>();
    item->lastPlayerImage = scene.CreateGameObject("last", &row->GetTransform());
    item->eliminatedRed = scene.CreateGameObject("eliminated", &row->GetTransform());
    item->outlineGo = scene.CreateGameObject("outline", &row->GetTransform());
    list->rankItems.push_back(item);
  }
  return list;
}
