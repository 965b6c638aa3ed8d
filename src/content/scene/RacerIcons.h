// The marks a runner's skin shows over its head: the leader's crown and the skull of the runner
// about to be eliminated, drawn shapes the side camera sees face-on. Hidden until the rank
// display shows them.
#pragma once

#include <string>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include "engine/render/Mesh.h"

namespace content {

// A yellow band with three points, over the head of `skin` (the runner's centre).
engine::GameObject* AddCrown(engine::Scene& s, engine::GameObject* skin);
// A white head and jaw with dark eyes, over the head of `skin`.
engine::GameObject* AddSkull(engine::Scene& s, engine::GameObject* skin);

// Convex outlines in the XY plane, counter-clockwise, each pushed out `depth` along Z into a
// closed prism with flat faces: a flat shape seen side-on.
engine::MeshPtr PrismMesh(std::string name, const std::vector<std::vector<engine::Vector2>>& shapes,
                          float depth);

}  // namespace content
