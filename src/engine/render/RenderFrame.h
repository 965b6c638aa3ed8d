// What one camera sees, as plain data: a window draws it, a test reads it. Nothing here touches
// a graphics device.
//
//   RenderFrame frame = BuildRenderFrame(scene, *Camera::Main());
//   for (const RenderItem& item : frame.items) ...   // meshes, boxes and capsules
//
// Objects with a MeshRenderer and a MeshFilter draw their mesh in the material's main colour
// (times the colour their main texture stands for, see TextureColor), or in the background
// shader's gradient. An object with no MeshRenderer on it or below it shows its solid colliders
// instead (a level piece that carries its look on a child shows only the look): a box collider
// as a box, a capsule collider as a capsule, in the colour its kind has in kColliderPalette.
// A skinned model below an object is its own look, which the frame cannot draw: its colliders
// stand in for it while it shows, whatever meshes hang beside it (a runner's crown), and show
// nothing while it is hidden (a runner left out of the race). Triggers show only when asked
// for, as wireframes, whether or not a look is drawn for them. A SpriteRenderer draws a quad in
// its colour facing the camera; a sprite that stands for words (Sprite::words) shows them as a
// label in its place.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector.h"
#include "engine/render/Font.h"
#include "engine/render/Mesh.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"

namespace engine {

class Camera;
class GameObject;
class Material;
class Scene;

enum class RenderItemKind { Mesh, Box, Capsule };

// The colour properties of the background shader that draw a vertical gradient.
inline constexpr std::string_view kGradientTopProperty = "_GradientTopColor";
inline constexpr std::string_view kGradientBottomProperty = "_GradientBottomColor";

// Colours of collider stand-ins by kind (an object with no renderer of its own).
struct ColliderPalette {
  Color box{0.55f, 0.62f, 0.5f, 1.0f};      // floors, walls, blocks
  Color capsule{0.85f, 0.85f, 0.9f, 1.0f};  // bodies
  Color trigger{1.0f, 0.85f, 0.2f, 1.0f};   // trigger volumes, when shown
};
inline constexpr ColliderPalette kColliderPalette{};

struct RenderItem {
  RenderItemKind kind = RenderItemKind::Mesh;
  const GameObject* object = nullptr;
  MeshPtr mesh;     // the mesh to draw, in the item's local space
  Matrix4x4 world;  // local to world, the collider's size and centre included
  Color color;      // flat colour; with a gradient, the colour at the top
  // Background materials (kGradientTopProperty and kGradientBottomProperty set): the colour at
  // the bottom of the mesh, blended up to `color` at its top.
  std::optional<Color> gradientBottom;
  bool wireframe = false;  // trigger volumes
  // Drawn over the bodies around it (RenderFrameSettings::inFront): no other capsule covers it.
  bool inFront = false;
};

// A 3D label projected to the screen.
struct RenderText {
  std::string text;
  FontAssetPtr font;
  Color color;
  Vector2 screen;   // pixels, origin bottom-left: the label's anchor point
  float pixelSize;  // character height on screen, pixels
  TextAnchor anchor = TextAnchor::UpperLeft;
};

struct RenderLine {
  std::vector<Vector3> points;  // world space, the loop's closing point included
  float startWidth = 1, endWidth = 1;
  Color startColor, endColor;
};

struct RenderLight {
  Vector3 direction{0.3f, -1.0f, 0.4f};  // the way the light travels, normalised
  Color color = Color::White();
  float intensity = 1.0f;
  float ambient = 0.5f;  // share of the colour seen on faces turned away
};

struct RenderFrame {
  std::vector<RenderItem> items;
  std::vector<RenderText> texts;
  std::vector<RenderLine> lines;
  // View space looks down +Z, the way Camera::ProjectionMatrix expects, so that
  // projection * view * world maps what the camera sees into clip space [-1, 1].
  Matrix4x4 view;
  Matrix4x4 projection;
  Color background;
  RenderLight light;          // the first enabled directional light; a default without one
  int width = 0, height = 0;  // the screen the camera draws to, pixels
};

struct RenderFrameSettings {
  bool showTriggers = false;
  // Called once as a frame is built, before any call below: what the per-object calls share is
  // worked out there once, not once per object.
  std::function<void()> beforeFrame;
  // A colour chosen by the game for an object's collider stand-in (a runner's skin colour);
  // none keeps the palette's.
  std::function<std::optional<Color>(const GameObject&)> colliderColor;
  // The same for an object drawn by its mesh renderer; none keeps its material's colour.
  std::function<std::optional<Color>(const GameObject&)> meshColor;
  // Objects seen in front of a pack (the player's runner and what hangs on it): their items and
  // labels come after all others, and no other body's capsule covers their items.
  std::function<bool(const GameObject&)> inFront;
  // When set, an object it turns down draws nothing (no mesh, collider, label or line), as if
  // the camera's culling mask left it out; none draws everything.
  std::function<bool(const GameObject&)> drawn;
};

RenderFrame BuildRenderFrame(const Scene& scene, const Camera& camera,
                             const RenderFrameSettings& settings = {});

// The flat colour a texture stands for, since handles have no pixels: colour words in its name
// ("red", "skin_blue") give that colour, any other name a fixed hue hashed from it. A number
// after the colour word ("red 2", "red 3") gives a darker or lighter shade of it.
Color TextureColor(std::string_view textureName);
// A material's drawn colour: its main colour times its main texture's colour.
Color FlatColor(const Material& material);

}  // namespace engine
