#include "engine/render/RenderFrame.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// A TextMesh with font size 0 uses the font's own size, taken as the size characterSize is for.
constexpr float kReferenceFontSize = 10.0f;
constexpr int kCapsuleSegments = 16;  // around the axis
constexpr int kCapRings = 6;          // per hemisphere
// The interface's labels are white unless told otherwise; so are the words of a sprite.
constexpr Color kSpriteWordsColor = Color::White();

struct NamedColor {
  std::string_view word;
  Color color;
};
constexpr std::array<NamedColor, 16> kColorWords = {{
    {"red", {0.86f, 0.16f, 0.16f, 1}},
    {"orange", {0.96f, 0.55f, 0.12f, 1}},
    {"yellow", {0.97f, 0.86f, 0.18f, 1}},
    {"lime", {0.6f, 0.9f, 0.2f, 1}},
    {"green", {0.2f, 0.7f, 0.3f, 1}},
    {"teal", {0.1f, 0.6f, 0.6f, 1}},
    {"cyan", {0.2f, 0.85f, 0.9f, 1}},
    {"blue", {0.2f, 0.4f, 0.9f, 1}},
    {"purple", {0.55f, 0.3f, 0.8f, 1}},
    {"pink", {0.95f, 0.5f, 0.7f, 1}},
    {"white", {0.95f, 0.95f, 0.95f, 1}},
    {"black", {0.12f, 0.12f, 0.12f, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"brown", {0.5f, 0.33f, 0.2f, 1}},
    {"sand", {0.86f, 0.78f, 0.55f, 1}},
}};

// A capsule of this radius and total height along Y, centred; cached by size.
MeshPtr CapsuleMesh(float radius, float height) {
  static std::map<std::pair<float, float>, MeshPtr> cache;
  auto& slot = cache[{radius, height}];
  if (slot) return slot;
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Capsule";
  const float half = std::max(0.0f, height * 0.5f - radius);
  // Rings from the bottom pole to the top pole; the two equator rings join through the body.
  std::vector<std::pair<float, float>> rings;  // (y, ring radius)
  for (int i = 0; i <= kCapRings; ++i) {
    const float a = -kPi * 0.5f + (kPi * 0.5f) * static_cast<float>(i) / kCapRings;
    rings.push_back({-half + radius * std::sin(a), radius * std::cos(a)});
  }
  for (int i = 0; i <= kCapRings; ++i) {
    const float a = (kPi * 0.5f) * static_cast<float>(i) / kCapRings;
    rings.push_back({half + radius * std::sin(a), radius * std::cos(a)});
  }
  for (const auto& [y, r] : rings) {
    const float centre = y < 0 ? -half : half;
    for (int s = 0; s <= kCapsuleSegments; ++s) {
      const float t = 2 * kPi * static_cast<float>(s) / kCapsuleSegments;
      const Vector3 p{r * std::cos(t), y, r * std::sin(t)};
      mesh->vertices.push_back(p);
      mesh->normals.push_back(Vector3(p.x, p.y - centre, p.z).Normalized());
    }
  }
  const int row = kCapsuleSegments + 1;
  for (int i = 0; i + 1 < static_cast<int>(rings.size()); ++i)
    for (int s = 0; s < kCapsuleSegments; ++s) {
      const int a = i * row + s, b = a + 1, c = a + row, d = c + 1;
      mesh->triangles.insert(mesh->triangles.end(), {a, c, b, b, c, d});
    }
  mesh->RecalculateBounds();
  slot = std::move(mesh);
  return slot;
}

Quaternion CapsuleAxis(CapsuleDirection d) {
  switch (d) {
    case CapsuleDirection::X:
      return Quaternion::Euler(0, 0, 90);
    case CapsuleDirection::Z:
      return Quaternion::Euler(90, 0, 0);
    default:
      return Quaternion();
  }
}

// The camera's pose inverted: view space with +Z ahead, x right and y up.
Matrix4x4 ViewMatrix(const Camera& camera) {
  const Transform& t = camera.GetTransform();
  return Matrix4x4::Rotate(Quaternion::Inverse(t.Rotation())) * Matrix4x4::Translate(-t.Position());
}

// Solids only as stand-ins for an object nobody drew; triggers whenever they are asked for.
void AddColliders(const GameObject& go, const RenderFrameSettings& settings, bool solids,
                  RenderFrame& out) {
  for (const Collider* c : go.GetComponents<Collider>()) {
    if (!c->Enabled()) continue;
    const bool trigger = c->IsTrigger();
    if (trigger ? !settings.showTriggers : !solids) continue;
    RenderItem item;
    item.object = &go;
    item.wireframe = trigger;
    const Matrix4x4 local = go.GetTransform().LocalToWorldMatrix();
    if (const auto* box = dynamic_cast<const BoxCollider*>(c)) {
      item.kind = RenderItemKind::Box;
      item.mesh = PrimitiveMesh(PrimitiveType::Cube);
      item.world = local * Matrix4x4::Translate(box->Center()) * Matrix4x4::Scale(box->Size());
      item.color = kColliderPalette.box;
    } else if (const auto* cap = dynamic_cast<const CapsuleCollider*>(c)) {
      item.kind = RenderItemKind::Capsule;
      item.mesh = CapsuleMesh(cap->Radius(), std::max(cap->Height(), 2 * cap->Radius()));
      item.world = local * Matrix4x4::Translate(cap->Center()) *
                   Matrix4x4::Rotate(CapsuleAxis(cap->Direction()));
      item.color = kColliderPalette.capsule;
    } else {
      continue;
    }
    if (trigger) {
      item.color = kColliderPalette.trigger;
    } else if (settings.colliderColor) {
      if (const std::optional<Color> chosen = settings.colliderColor(go)) item.color = *chosen;
    }
    out.items.push_back(std::move(item));
  }
}

// "red 2", "red 3", ...: copies of a colour texture that must not look the same. They go in
// turn darker and lighter, further each round; past the steps they repeat.
Color NumberedShade(std::string_view name, Color c) {
  const size_t space = name.find_last_of(' ');
  if (space == std::string_view::npos || space + 1 == name.size()) return c;
  int n = 0;
  for (size_t i = space + 1; i < name.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i])) || n > 1000) return c;
    n = n * 10 + (name[i] - '0');
  }
  if (n < 2) return c;
  constexpr std::array<float, 4> kSteps = {0.45f, 0.45f, 0.65f, 0.7f};
  const int k = (n - 2) % static_cast<int>(kSteps.size());
  const float step = kSteps[static_cast<size_t>(k)];
  const Color darker{c.r * (1 - step), c.g * (1 - step), c.b * (1 - step), c.a};
  // A colour near white has no lighter shade to give.
  if (k % 2 == 0 || std::min({c.r, c.g, c.b}) > 0.8f) return darker;
  return Color::Lerp(c, Color{1, 1, 1, c.a}, step);
}

// Pixels on screen of a height in world units at a point `screen` (WorldToScreenPoint) shows.
float PixelHeight(const Camera& camera, const Vector3& screen, float worldHeight) {
  const float viewHeight = camera.orthographic
                               ? 2 * camera.orthographicSize
                               : 2 * screen.z * std::tan(camera.fieldOfView * kDeg2Rad * 0.5f);
  return viewHeight > 0 ? worldHeight / viewHeight * camera.PixelRect().height : 0;
}

void AddText(const GameObject& go, const TextMesh& label, const Camera& camera, RenderFrame& out) {
  if (label.text.empty() || label.color.a <= 0) return;
  const Transform& t = go.GetTransform();
  const Vector3 screen = camera.WorldToScreenPoint(t.Position());
  if (!camera.orthographic && screen.z <= camera.nearClipPlane) return;
  const float size = label.fontSize > 0 ? static_cast<float>(label.fontSize) : kReferenceFontSize;
  const float worldHeight = label.characterSize * size / kReferenceFontSize * t.LossyScale().y;
  RenderText text;
  text.text = label.text;
  text.font = label.font;
  text.color = label.color;
  text.screen = {screen.x, screen.y};
  text.pixelSize = PixelHeight(camera, screen, worldHeight);
  text.anchor = label.anchor;
  out.texts.push_back(std::move(text));
}

// A sprite has no pixels: a flat quad of its size in the renderer's colour, turned to the
// camera, and the words of one that stands for words, as high as the quad. A clear renderer
// shows the words alone, as the interface's picture titles do.
void AddSprite(const GameObject& go, const SpriteRenderer& renderer, const Camera& camera,
               RenderFrame& out) {
  const Sprite* sprite = renderer.sprite.get();
  if (!sprite) return;
  const Transform& t = go.GetTransform();
  const Vector3 scale = t.LossyScale();
  const float perUnit = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.0f;
  const float width = sprite->rect.width / perUnit * std::fabs(scale.x);
  const float height = sprite->rect.height / perUnit * std::fabs(scale.y);
  if (!(width > 0 && height > 0)) return;
  const Quaternion facing = camera.GetTransform().Rotation();
  // The pivot sits on the object's position.
  const Vector3 centre = t.Position() + facing * Vector3((0.5f - sprite->pivot.x) * width,
                                                         (0.5f - sprite->pivot.y) * height, 0);
  if (renderer.color.a > 0) {
    RenderItem item;
    item.object = &go;
    item.mesh = PrimitiveMesh(PrimitiveType::Quad);
    item.world = Matrix4x4::TRS(centre, facing, {width, height, 1});
    item.color = renderer.color;
    out.items.push_back(std::move(item));
  }
  if (sprite->words.empty()) return;
  const Vector3 screen = camera.WorldToScreenPoint(centre);
  if (!camera.orthographic && screen.z <= camera.nearClipPlane) return;
  RenderText text;
  text.text = sprite->words;
  text.color = kSpriteWordsColor;
  text.screen = {screen.x, screen.y};
  text.pixelSize = PixelHeight(camera, screen, height);
  text.anchor = TextAnchor::MiddleCenter;
  out.texts.push_back(std::move(text));
}

// Whether an object's colliders stand in for its look: its look is a skinned model (never
// drawn) that shows, whatever meshes hang beside it; or it has none and no drawn mesh on it or
// below it. A skinned model all hidden hides its stand-in too (a runner left out of a race).
// What the looks below an object are, gathered in one walk (hidden objects included).
struct LooksBelow {
  bool shownSkin = false;   // a skinned model that shows
  bool hiddenSkin = false;  // a skinned model hidden with the object it is on
  bool shownMesh = false;   // a mesh renderer that shows
};

void GatherLooks(const GameObject& go, bool shown, LooksBelow& looks) {
  for (const auto& c : go.Components()) {
    if (ComponentAs<SkinnedMeshRenderer>(c.get())) {
      (shown ? looks.shownSkin : looks.hiddenSkin) = true;
      if (shown) return;  // nothing else matters then
    } else if (shown && ComponentAs<MeshRenderer>(c.get())) {
      looks.shownMesh = true;
    }
  }
  for (const Transform* child : go.GetTransform().Children()) {
    const GameObject& below = child->GetGameObject();
    GatherLooks(below, shown && below.ActiveSelf(), looks);
    if (looks.shownSkin) return;
  }
}

bool CollidersStandIn(const GameObject& go) {
  if (!go.GetComponent<Collider>()) return false;
  LooksBelow looks;
  GatherLooks(go, go.ActiveInHierarchy(), looks);
  if (looks.shownSkin) return true;
  if (looks.hiddenSkin) return false;
  return !looks.shownMesh;
}

void AddLine(const GameObject& go, const LineRenderer& line, RenderFrame& out) {
  if (line.PositionCount() < 2) return;
  RenderLine l;
  const Matrix4x4 local = go.GetTransform().LocalToWorldMatrix();
  for (const Vector3& p : line.Positions())
    l.points.push_back(line.useWorldSpace ? p : local.MultiplyPoint3x4(p));
  if (line.loop) l.points.push_back(l.points.front());
  l.startWidth = line.startWidth;
  l.endWidth = line.endWidth;
  l.startColor = line.startColor;
  l.endColor = line.endColor;
  out.lines.push_back(std::move(l));
}

}  // namespace

Color TextureColor(std::string_view name) {
  std::string lower(name);
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (const NamedColor& w : kColorWords)
    if (lower.find(w.word) != std::string::npos) return NumberedShade(lower, w.color);
  // FNV-1a: the same name gives the same hue on every run and machine.
  uint32_t h = 2166136261u;
  for (char ch : lower) h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
  return Color::HSVToRGB(static_cast<float>(h % 360u) / 360.0f, 0.55f, 0.85f);
}

Color FlatColor(const Material& material) {
  Color c = material.GetColor();
  if (const TexturePtr tex = material.MainTexture()) {
    const Color t = TextureColor(tex->name);
    c = Color{c.r * t.r, c.g * t.g, c.b * t.b, c.a};
  }
  return c;
}

RenderFrame BuildRenderFrame(const Scene& scene, const Camera& camera,
                             const RenderFrameSettings& settings) {
  if (settings.beforeFrame) settings.beforeFrame();
  RenderFrame out;
  out.view = ViewMatrix(camera);
  out.projection = camera.ProjectionMatrix();
  out.background = camera.backgroundColor;
  const Rect pixels = camera.PixelRect();
  out.width = static_cast<int>(pixels.width);
  out.height = static_cast<int>(pixels.height);
  bool lit = false;
  // What is seen in front of the rest, gathered apart and put last.
  RenderFrame front;
  for (const GameObject* go : scene.Objects()) {
    if (go->IsDestroyed() || !go->ActiveInHierarchy()) continue;
    if (((camera.cullingMask >> go->Layer()) & 1) == 0) continue;
    if (settings.drawn && !settings.drawn(*go)) continue;
    const bool inFront = settings.inFront && settings.inFront(*go);
    RenderFrame& to = inFront ? front : out;
    const auto* renderer = go->GetComponent<MeshRenderer>();
    const auto* filter = go->GetComponent<MeshFilter>();
    const bool drawn = renderer && renderer->Enabled() && filter && filter->sharedMesh;
    if (drawn) {
      RenderItem item;
      item.object = go;
      item.mesh = filter->sharedMesh;
      item.world = go->GetTransform().LocalToWorldMatrix();
      const Material& m =
          renderer->SharedMaterial() ? *renderer->SharedMaterial() : *Material::Default();
      item.color = FlatColor(m);
      if (m.HasColor(kGradientTopProperty) && m.HasColor(kGradientBottomProperty)) {
        item.color = m.GetColor(kGradientTopProperty);
        item.gradientBottom = m.GetColor(kGradientBottomProperty);
      } else if (settings.meshColor) {
        if (const std::optional<Color> chosen = settings.meshColor(*go)) item.color = *chosen;
      }
      to.items.push_back(std::move(item));
    }
    // A drawn look (the object's own or a child's) hides the solid stand-ins, not the triggers.
    const bool standIn = !drawn && CollidersStandIn(*go);
    if (standIn || settings.showTriggers) AddColliders(*go, settings, standIn, to);
    if (const auto* sprite = go->GetComponent<SpriteRenderer>(); sprite && sprite->Enabled())
      AddSprite(*go, *sprite, camera, to);
    for (const TextMesh* label : go->GetComponents<TextMesh>())
      if (label->Enabled()) AddText(*go, *label, camera, to);
    for (const LineRenderer* line : go->GetComponents<LineRenderer>())
      if (line->Enabled()) AddLine(*go, *line, to);
    if (!lit)
      if (const Light* light = go->GetComponent<Light>();
          light && light->Enabled() && light->type == LightType::Directional) {
        out.light.direction = light->GetTransform().Forward().Normalized();
        out.light.color = light->color;
        out.light.intensity = light->intensity;
        lit = true;
      }
  }
  for (RenderItem& item : front.items) {
    item.inFront = true;
    out.items.push_back(std::move(item));
  }
  for (RenderText& text : front.texts) out.texts.push_back(std::move(text));
  for (RenderLine& line : front.lines) out.lines.push_back(std::move(line));
  return out;
}

}  // namespace engine
