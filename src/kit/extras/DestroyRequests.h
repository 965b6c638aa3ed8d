// Destruction of a scene object runs at the end of the frame, so a picked-up object would touch
// the player again in the frame's later physics steps. Pickups destroyed through here are marked
// at once, and the kit's contact handlers skip marked objects.
#pragma once

namespace engine {
class GameObject;
}

namespace kit {

void RequestDestroy(engine::GameObject& go);
bool DestroyRequested(const engine::GameObject& go);

}  // namespace kit
