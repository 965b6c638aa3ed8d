// Everything the render stand-ins offer, in one include. These are plain data that tests read
// and a viewer may draw later; nothing here draws.
//
//   Camera          projection, world/viewport/screen points, rays, frustum planes, Main()
//   Material        shared materials: main colour and texture, offsets, named properties
//   Texture/Sprite  named handles
//   Renderer        MeshFilter, MeshRenderer, SkinnedMeshRenderer, SpriteRenderer
//   LineRenderer    polylines;  TextMesh  3D text labels;  Light  lights and shadow modes
//   ParticleSystem  play, stop, is-alive, duration, stop actions (auto-destroy)
//   Mesh            vertex data and the primitive shapes (CreatePrimitive)
//   DebugDraw       debug lines with a lifetime
#pragma once

#include "engine/render/Camera.h"
#include "engine/core/DebugDraw.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
