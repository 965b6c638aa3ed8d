// The interface of a scene: the layout pass, the pointer, and the ways code and tests act on and
// read the interface as a player would.
//
// Acting like a player: Press, SetToggle, EndEdit, SetSlider, PointerDown and Click return false
// and call nothing unless the element could take a tap: its object is active in the hierarchy,
// the element (its component) is enabled, a control is interactable, and every CanvasGroup on
// its object and above it is interactable and blocks raycasts. Otherwise they do what the tap
// (or typing) would do and return true.
//
//   UiSystem::Press(playButton);                // onClick ran, if the button could be tapped
//   UiSystem::EndEdit(nicknameField, "Ann");    // text set, onEndEdit("Ann") ran
//   UiSystem::IsShown(lapText)                  // active, enabled and not faded out
//
// The pointer: once a frame (after Update) the system reads Input's pointer (the first touch
// drives it) and hits the topmost raycast target under it: canvases by sortingOrder, then
// depth-first sibling order, later on top; elements under a group that does not block raycasts
// are passed through. The press goes to the nearest IPointerDownHandler at or above the hit;
// the click to the nearest IPointerClickHandler, only when press and release hit the same one.
// A press anywhere but on the text field being edited ends its edit first; then the frame's
// typing (Input::InputString, and Esc, which ends the edit) goes to the edited field.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RichText.h"

namespace engine {

class Button;
class Canvas;
class Component;
class Graphic;
class InputField;
class LayoutGroup;
class RectTransform;
class Slider;
class Text;
class Toggle;

// One shown text: where it is in the tree ("Canvas/Finish/Rank") and what it reads.
struct VisibleText {
  std::string path;
  std::string text;
};

// One thing to draw, in drawing order (later on top). Rectangles are canvas layout units with
// the origin at the canvas centre, y up. An image whose sprite has a texture is tinted by the
// colour the texture stands for (TextureColor), as meshes are; whatever lies on or under a
// control that is not interactable is drawn in kDisabledTint.
// The disabled look of a control (times the colours on it and below it): greyed and half seen.
inline constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

struct DrawItem {
  enum class Kind { Quad, Text };
  Kind kind = Kind::Quad;
  const Graphic* source = nullptr;
  Rect rect;                  // a filled image: the filled part only
  Color color;                // the element's colour, alpha times every group's alpha above it
  SpritePtr sprite;           // Quad: may be null (a plain rectangle)
  float fill = 1.0f;          // Quad: the share of the sprite's width shown, from the left
  std::vector<TextRun> runs;  // Text: run colours already times the group alpha; none = color
  FontAssetPtr font;
  float fontSize = 0.0f;  // Text: the glyph size as seen, the element's font size times `scale`
  Vector2 scale{1, 1};    // the product of the local scales from the element up to the canvas
};

class UiSystem : public SceneSystem, public SubtreeWatcher {
 public:
  explicit UiSystem(Scene& scene) : scene_(scene) {}
  static UiSystem& Of(Scene& scene) { return scene.System<UiSystem>(); }

  // --- Frame hooks ---
  void OnUpdate(float dt) override;  // the pointer
  void OnLayout() override;          // after LateUpdate, before end-of-frame routines
  void OnFrameEnd() override;        // lays out again what was shown after the layout pass
  void OnGuiBegin() override;
  void OnGuiEnd() override;
  void OnSceneTeardown() override;

  // Lays every canvas out now (tests, and code that reads positions within the frame).
  void ForceLayout();

  // Counts the changes in the canvases' trees and the trees given to WatchTree (see
  // SubtreeWatcher, and Text::SetText), less the layout pass's own placing: a reader of what is
  // shown may skip a frame in which it did not move. Public fields (colours, group alphas, a 3D
  // label's text) are not counted.
  uint64_t Changes() const { return changes_; }
  // Counts the changes in a tree of 3D labels too (a root object; for as long as it lives).
  void WatchTree(GameObject& root);
  void OnSubtreeChanged() override;

  // Root canvases by sortingOrder, then by creation.
  std::vector<Canvas*> RootCanvases() const;
  void RootCanvases(std::vector<Canvas*>& out) const;  // into a caller's buffer
  void Register(Canvas* canvas);
  void Unregister(Canvas* canvas);
  void Register(LayoutGroup* group);
  void Unregister(LayoutGroup* group);

  // --- Acting like a player ---
  static bool Press(Button* button);
  static bool SetToggle(Toggle* toggle, bool on);
  static bool EndEdit(InputField* field, std::string_view text);
  static bool SetSlider(Slider* slider, float value);
  // The text field being edited (see InputField), or null; the fields tell the system.
  InputField* EditedField() const { return editing_.Get(); }
  void OnEditBegun(InputField* field);
  void OnEditEnded(InputField* field);
  // The pointer-down and click notifications of the object's handlers (PointerEventTrigger and
  // any IPointer*Handler component).
  static bool PointerDown(GameObject* target);
  static bool Click(GameObject* target);

  // --- Reading ---
  // Whether a tap could reach the component (see the top of this file).
  static bool CanInteract(const Component* element);
  // Active and enabled, and its colour alpha times the group alphas above it is above zero.
  static bool IsShown(const Graphic* graphic);
  // Active, and the group alphas above it are above zero.
  static bool IsShown(const GameObject* go);
  // The product of the alphas of every CanvasGroup on the object and above it.
  static float GroupAlpha(const GameObject& go);
  // Every shown text under root (itself included), depth first: interface texts and 3D labels.
  static std::vector<VisibleText> DumpVisibleTexts(const GameObject& root);
  static std::string FormatVisibleTexts(const std::vector<VisibleText>& texts);  // "path: text"
  // The shown graphics of a canvas tree in drawing order; elements at scale 0 are left out.
  static std::vector<DrawItem> BuildDrawList(const Canvas& canvas);

  // The topmost raycast target at a screen point, or null.
  Graphic* HitTest(Vector2 screen) const;

 private:
  // parent: the rectangle element above go (or null) and its size.
  // Places go's subtree; the frame's pass leaves inactive subtrees out (most of the interface
  // is hidden at any time), an explicit ForceLayout places them too.
  void LayoutTree(GameObject& go, const RectTransform* parent, Vector2 parentSize,
                  bool inactiveToo);
  void LayoutCanvases(bool inactiveToo);
  bool HasGroup(const GameObject& go) const;
  // Whether the last frame's pass changed nothing and nothing it reads changed since.
  bool Settled(const std::vector<Canvas*>& roots) const;
  uint64_t laidOutActivations_ = ~0ull;  // the scene's Activations() at the last frame's pass
  void ReadPointer();
  // The frame's typing into the edited field; its edit ends once the field cannot take a tap.
  void ReadTyping();
  Scene& scene_;
  Handle<InputField> editing_;
  std::vector<Handle<Canvas>> canvases_;
  std::vector<Handle<GameObject>> watchedTrees_;
  uint64_t changes_ = 0;
  bool placing_ = false;  // in the layout pass
  bool moved_ = false;    // the pass changed a placement
  // What the last pass read that no change is counted for, when it changed nothing.
  struct GroupSettings {
    RectOffset padding;
    float spacing = 0;
  };
  bool settled_ = false;
  uint64_t settledChanges_ = 0;
  std::vector<Canvas*> settledRoots_;
  std::vector<Canvas*> roots_;  // the frame's pass's, kept so that a pass allocates nothing
  std::vector<Vector2> settledSizes_;
  std::vector<GroupSettings> settledGroups_;  // of groups_, in order
  std::vector<LayoutGroup*> groups_;          // awake ones; the objects of the same index below
  std::vector<const GameObject*> groupObjects_;
  Handle<GameObject> pressDown_;   // took the press
  Handle<GameObject> pressClick_;  // would take the click
  bool pressing_ = false;
};

}  // namespace engine
