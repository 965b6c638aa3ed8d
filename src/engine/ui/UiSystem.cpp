/*
 * Runs a scene's interface: OnUpdate reads pointer and typing, OnLayout places the canvas trees,
 * and OnFrameEnd places them again if the activation count has moved since. A layout pass is
 * skipped while its inputs match those saved from a pass that moved nothing; changes_ counts
 * registrations and reported subtree changes for that test. Pointer input goes from the hit
 * graphic up to the nearest object with a handler, while Press, SetToggle and their like act on a
 * control directly, behind the same CanInteract gate. The remaining functions read the tree out as
 * visible texts or a draw list.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Gui.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Every group on the object and above it lets input through.
bool GroupsPassInput(const GameObject& go) {
  for (const Transform* t = &go.GetTransform(); t; t = t->Parent())
    for (const CanvasGroup* g : t->GetGameObject().GetComponents<CanvasGroup>())
      if (!g->interactable || !g->blocksRaycasts) return false;
  return true;
}

// Ignores interactable, unlike GroupsPassInput: an element in a group that is merely not
// interactable is still hit and covers what lies behind it, and CanInteract then refuses its
// handlers.
bool GroupsBlockRaycasts(const GameObject& go) {
  for (const Transform* t = &go.GetTransform(); t; t = t->Parent())
    for (const CanvasGroup* g : t->GetGameObject().GetComponents<CanvasGroup>())
      if (!g->blocksRaycasts) return false;
  return true;
}

// The handlers of interface I on one object.
template <class I>
std::vector<I*> HandlersOn(const GameObject& go) {
  std::vector<I*> out;
  for (const auto& c : go.Components())
    if (auto* h = dynamic_cast<I*>(c.get())) out.push_back(h);
  return out;
}

// Calls every handler of the object that could take a tap; false when none could.
template <class I, class F>
bool CallHandlers(GameObject* target, F&& call) {
  if (!target) return false;
  bool any = false;
  for (I* h : HandlersOn<I>(*target)) {
    // Asked again before each call, so a handler that disables a control or a group keeps the
    // later ones from running. The interface type is not a Component, hence the cast across the
    // object.
    if (!UiSystem::CanInteract(dynamic_cast<Component*>(h))) continue;
    any = true;
    call(*h);
  }
  return any;
}

// The nearest object at or above go that carries a handler of interface I.
template <class I>
GameObject* NearestWith(GameObject* go) {
  // Stops at the first carrier even when it cannot interact, so a disabled handler absorbs the
  // press instead of passing it to an object further up.
  for (Transform* t = go ? &go->GetTransform() : nullptr; t; t = t->Parent())
    if (!HandlersOn<I>(t->GetGameObject()).empty()) return &t->GetGameObject();
  return nullptr;
}

// Depth first in drawing order over the active part of a tree.
template <class F>
void WalkActive(const GameObject& go, F&& f) {
  // An inactive object ends the walk for its whole subtree.
  if (!go.ActiveInHierarchy()) return;
  f(go);
  for (const Transform* child : go.GetTransform().Children()) WalkActive(child->GetGameObject(), f);
}

// Joins the names from root down to go: a Play object in a Panel under the root Menu gives
// "Menu/Panel/Play". For the root itself the loop does not run and the path is its own name.
std::string PathFrom(const GameObject& root, const GameObject& go) {
  std::string path = go.Name();
  for (const Transform* t = go.GetTransform().Parent(); t && &go != &root; t = t->Parent()) {
    path = t->GetGameObject().Name() + "/" + path;
    if (&t->GetGameObject() == &root) break;
  }
  return path;
}

struct PointerSample {
  bool down = false;
  bool up = false;
  Vector2 position;
};

PointerSample SamplePointer() {
  PointerSample p;
  // The first touch is the pointer unless touches are already being turned into mouse input;
  // reading the mouse then covers both.
  if (!Input::SimulateMouseWithTouches() && Input::TouchCount() > 0) {
    const Touch t = Input::GetTouch(0);
    p.down = t.phase == TouchPhase::Began;
    // A cancelled touch counts as a release, so the press it began is still closed in ReadPointer.
    p.up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    p.position = t.position;
    return p;
  }
  p.down = Input::GetMouseButtonDown(0);
  p.up = Input::GetMouseButtonUp(0);
  const Vector3 m = Input::MousePosition();
  p.position = {m.x, m.y};
  return p;
}

}  // namespace

// --- Canvases and layout ---

void UiSystem::Register(Canvas* canvas) {
  // A canvas that registers again keeps its one entry and its place in the list.
  if (std::find(canvases_.begin(), canvases_.end(), Handle<Canvas>(canvas)) == canvases_.end())
    canvases_.emplace_back(canvas);
  canvas->GetTransform().SetSubtreeWatcher(this);
  ++changes_;
}

void UiSystem::Unregister(Canvas* canvas) {
  // Handles whose canvas is gone are swept out in the same step.
  std::erase_if(canvases_, [canvas](const Handle<Canvas>& h) { return !h || h.Get() == canvas; });
  canvas->GetTransform().SetSubtreeWatcher(nullptr);
  ++changes_;
}

void UiSystem::WatchTree(GameObject& root) {
  // Changes in this tree now count for Settled as well. The handle is kept so that teardown can
  // take the watcher off again.
  root.GetTransform().SetSubtreeWatcher(this);
  watchedTrees_.emplace_back(&root);
  ++changes_;
}

void UiSystem::OnSubtreeChanged() {
  if (!placing_) ++changes_;
}

void UiSystem::Register(LayoutGroup* group) {
  if (std::find(groups_.begin(), groups_.end(), group) != groups_.end()) return;
  // The two lists run in parallel, one index for one group, and must be changed together; HasGroup
  // searches the second by object.
  groups_.push_back(group);
  groupObjects_.push_back(&group->GetGameObject());
  ++changes_;
}

void UiSystem::Unregister(LayoutGroup* group) {
  const auto it = std::find(groups_.begin(), groups_.end(), group);
  if (it == groups_.end()) return;
  // Erased by index and not by object: an object with two groups is listed twice and must keep the
  // other entry. The index has to be worked out before groups_.erase invalidates the iterator.
  groupObjects_.erase(groupObjects_.begin() + (it - groups_.begin()));
  groups_.erase(it);
  ++changes_;
}

bool UiSystem::HasGroup(const GameObject& go) const {
  return std::find(groupObjects_.begin(), groupObjects_.end(), &go) != groupObjects_.end();
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
  std::vector<Canvas*> out;
  RootCanvases(out);
  return out;
}

void UiSystem::RootCanvases(std::vector<Canvas*>& out) const {
  out.clear();
  for (const Handle<Canvas>& h : canvases_)
    if (h && !h->IsDestroyed() && h->IsRoot()) out.push_back(h.Get());
  // The sort is stable, so canvases with equal sortingOrder keep their registration order from
  // frame to frame; Settled compares this list and HitTest relies on its order.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
}

// Works top-down: the element is placed, its groups arrange the children, and then the walk enters
// them, so a child's PlaceIn already sees the anchors and size its group gave it. An object
// without a rectangle hands on null and a zero size, and its children are placed like roots.
void UiSystem::LayoutTree(GameObject& go, const RectTransform* parent, Vector2 parentSize,
                          bool inactiveToo) {
  if (go.IsDestroyed() || (!inactiveToo && !go.ActiveSelf())) return;
  RectTransform* rt = go.GetComponent<RectTransform>();
  if (rt) moved_ |= rt->PlaceIn(parent, parentSize);
  // A group arranges only its children, so this size holds for the whole subtree's pass.
  const Vector2 size = rt ? rt->RectSizeIn(parentSize) : Vector2{};
  // The groups of sleeping (inactive) objects are not listed: the explicit pass asks them all.
  if (inactiveToo || HasGroup(go))
    for (const auto& c : go.Components())
      if (auto* group = ComponentAs<LayoutGroup>(c.get()); group && group->Enabled())
        moved_ |= group->ArrangeIn(rt, size);
  for (Transform* child : go.GetTransform().Children())
    LayoutTree(child->GetGameObject(), rt, size, inactiveToo);
}

// Bypasses the Settled shortcut, for a caller that needs positions before the frame's own pass or
// for elements that are still inactive.
void UiSystem::ForceLayout() {
  LayoutCanvases(true);
}

namespace {
bool SameBits(float a, float b) {
  return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}
bool SameBits(Vector2 a, Vector2 b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y);
}
}  // namespace

bool UiSystem::Settled(const std::vector<Canvas*>& roots) const {
  // Equal root lists also ensure that settledSizes_ has an entry for every index used below, as
  // both were saved by the same pass.
  if (!settled_ || changes_ != settledChanges_ || roots != settledRoots_) return false;
  // A root canvas whose Transform has a parent is never settled: its placement depends on that
  // parent, which lies outside the canvas's own subtree.
  for (size_t i = 0; i < roots.size(); ++i)
    if (roots[i]->GetTransform().Parent() || !SameBits(roots[i]->CanvasSize(), settledSizes_[i]))
      return false;
  if (groups_.size() != settledGroups_.size()) return false;
  for (size_t i = 0; i < groups_.size(); ++i) {
    // Padding and spacing are plain fields, and writing them raises no change count, so their
    // values are compared with those of the last pass.
    const RectOffset& p = groups_[i]->padding;
    const GroupSettings& was = settledGroups_[i];
    if (p.left != was.padding.left || p.right != was.padding.right || p.top != was.padding.top ||
        p.bottom != was.padding.bottom || !SameBits(groups_[i]->spacing, was.spacing))
      return false;
  }
  return true;
}

void UiSystem::LayoutCanvases(bool inactiveToo) {
  RootCanvases(roots_);
  const std::vector<Canvas*>& roots = roots_;
  // Nothing the pass reads changed since a pass that changed nothing: this one would not either.
  if (!inactiveToo && Settled(roots)) return;
  // The pass only places: what it moves is not counted as a change.
  placing_ = true;
  moved_ = false;
  settledSizes_.clear();
  for (Canvas* canvas : roots) {
    RectTransform& rt = canvas->GetRectTransform();
    // A root canvas is pinned to the centre at its CanvasSize on every full pass, overriding other
    // values set on it. Comparing the whole placement before and after keeps moved_ from reacting
    // to writes that change nothing.
    const RectTransform::Placement before = rt.GetPlacement();
    constexpr Vector2 kCentre{0.5f, 0.5f};
    rt.SetAnchors(kCentre, kCentre);
    rt.SetPivot(kCentre);
    settledSizes_.push_back(canvas->CanvasSize());
    rt.SetSizeDelta(settledSizes_.back());
    moved_ |= !(rt.GetPlacement() == before);
    const RectTransform* parent = rt.ParentRect();
    LayoutTree(canvas->GetGameObject(), parent, parent ? parent->RectSize() : Vector2{},
               inactiveToo);
  }
  placing_ = false;
  // The explicit pass places sleeping elements too; the frame's next pass runs in any case.
  settled_ = !inactiveToo && !moved_;
  settledChanges_ = changes_;
  settledRoots_ = roots;
  settledGroups_.clear();
  for (const LayoutGroup* g : groups_) settledGroups_.push_back({g->padding, g->spacing});
}

void UiSystem::OnLayout() {
  LayoutCanvases(false);
  // Remembered so that OnFrameEnd can tell whether anything was activated after this layout.
  laidOutActivations_ = scene_.Activations();
}

void UiSystem::OnFrameEnd() {
  // Shown by an end-of-frame call: laid out before it is drawn.
  if (scene_.Activations() == laidOutActivations_) return;
  LayoutCanvases(false);
  laidOutActivations_ = scene_.Activations();
}

void UiSystem::OnGuiBegin() {
  Gui::BeginPass();
}
void UiSystem::OnGuiEnd() {
  Gui::EndPass();
}

void UiSystem::OnSceneTeardown() {
  // The watchers point at this system, so they are taken off the canvases and trees still alive
  // before the lists are dropped.
  for (const Handle<Canvas>& h : canvases_)
    if (h) h->GetTransform().SetSubtreeWatcher(nullptr);
  for (const Handle<GameObject>& h : watchedTrees_)
    if (h) h->GetTransform().SetSubtreeWatcher(nullptr);
  watchedTrees_.clear();
  canvases_.clear();
  settled_ = false;
  settledRoots_.clear();
  groups_.clear();
  groupObjects_.clear();
  // The editing flag lives in Input, outside the scene, and would otherwise stay set after the
  // teardown.
  if (editing_) Input::SetTextFieldEditing(false);
  editing_.Reset();
  Gui::Reset();
}

// --- Pointer ---

Graphic* UiSystem::HitTest(Vector2 screen) const {
  // The last match wins: canvases come in sorting order and each tree is walked in drawing order,
  // so the last graphic that contains the point is the topmost. Null means the point hit nothing.
  Graphic* top = nullptr;
  for (Canvas* canvas : RootCanvases()) {
    if (!canvas->IsActiveAndEnabled()) continue;
    const Vector2 point = canvas->ScreenToCanvas(screen);
    const Transform& root = canvas->GetTransform();
    WalkActive(canvas->GetGameObject(), [&](const GameObject& go) {
      for (Graphic* g : go.GetComponents<Graphic>()) {
        if (!g->raycastTarget || !g->Enabled() || !GroupsBlockRaycasts(go)) continue;
        // Closed on every edge: a tap on the border of a button counts.
        const Rect r = g->GetRectTransform().RectIn(root);
        if (point.x >= r.xMin() && point.x <= r.xMax() && point.y >= r.yMin() &&
            point.y <= r.yMax())
          top = g;
      }
    });
  }
  return top;
}

void UiSystem::OnUpdate(float) {
  // The pointer goes first, so a press outside the edited field can end the edit before this
  // frame's typed text is handed out.
  ReadPointer();
  ReadTyping();
}

void UiSystem::OnEditBegun(InputField* field) {
  // One field is edited at a time. The old one is closed while editing_ still names it, since
  // OnEditEnded ignores any other field; the flag is then set after that, so a clear on the way
  // does not stick.
  if (InputField* was = editing_.Get(); was && was != field) was->DeactivateInputField();
  editing_ = Handle<InputField>(field);
  Input::SetTextFieldEditing(true);
}

void UiSystem::OnEditEnded(InputField* field) {
  // A late end from a field that has already been replaced must not close the edit of its
  // successor.
  if (editing_.Get() != field) return;
  editing_.Reset();
  Input::SetTextFieldEditing(false);
}

void UiSystem::ReadTyping() {
  InputField* field = editing_.Get();
  if (!field) {
    if (Input::TextFieldEditing()) Input::SetTextFieldEditing(false);  // destroyed while edited
    return;
  }
  // A field that is disabled, hidden or locked by a group in the middle of an edit is closed and
  // gets none of this frame's text.
  if (!CanInteract(field)) {
    field->DeactivateInputField();
    return;
  }
  if (const std::string& typed = Input::InputString(); !typed.empty()) field->Type(typed);
  // IsEditing is asked again because taking the typed text may already have ended the edit.
  if (field->IsEditing() && Input::GetKeyDown(KeyCode::Escape)) field->DeactivateInputField();
}

void UiSystem::ReadPointer() {
  if (canvases_.empty()) return;
  const PointerSample p = SamplePointer();
  if (p.down) {
    Graphic* hit = HitTest(p.position);
    GameObject* target = hit ? &hit->GetGameObject() : nullptr;
    // A press anywhere but on the edited field or its descendants closes the field, before any
    // press handler runs.
    if (InputField* field = editing_.Get();
        field && !(target && target->GetTransform().IsChildOf(field->GetTransform())))
      field->DeactivateInputField();
    // The two targets are looked up separately, as the nearest object may differ per interface.
    // Both are stored before PointerDown runs, so its handlers cannot change which object the
    // click is matched against.
    pressDown_ = NearestWith<IPointerDownHandler>(target);
    pressClick_ = NearestWith<IPointerClickHandler>(target);
    pressing_ = true;
    PointerDown(pressDown_.Get());
  }
  // Tested after the press, so a press and release within one frame still make a click. A release
  // without a recorded press is ignored.
  if (p.up && pressing_) {
    pressing_ = false;
    // The release goes to the object that took the press, wherever the pointer is now. The hit
    // test for the click comes afterwards and sees whatever these handlers changed.
    CallHandlers<IPointerUpHandler>(pressDown_.Get(),
                                    [](IPointerUpHandler& h) { h.OnPointerUp(); });
    Graphic* hit = HitTest(p.position);
    GameObject* releaseClick =
        NearestWith<IPointerClickHandler>(hit ? &hit->GetGameObject() : nullptr);
    // Objects are compared, not graphics: pressing a button's label and releasing on its
    // background still clicks, because both lead up to the same object.
    if (releaseClick && pressClick_ && releaseClick == pressClick_.Get()) Click(releaseClick);
    pressDown_.Reset();
    pressClick_.Reset();
  }
}

// --- Acting like a player ---

bool UiSystem::CanInteract(const Component* element) {
  if (!element || element->IsDestroyed() || !element->Enabled()) return false;
  const GameObject& go = element->GetGameObject();
  if (!go.ActiveInHierarchy()) return false;
  // The interactable flag belongs to Selectable controls; other handlers, such as a
  // PointerEventTrigger, are judged by the remaining tests alone.
  if (const auto* s = dynamic_cast<const Selectable*>(element); s && !s->interactable) return false;
  return GroupsPassInput(go);
}

bool UiSystem::Press(Button* button) {
  if (!CanInteract(button)) return false;
  // Raised directly, with no hit test and no pointer handlers, so a button covered by another
  // element can be pressed too.
  button->onClick.Invoke();
  return true;
}

bool UiSystem::SetToggle(Toggle* toggle, bool on) {
  if (!CanInteract(toggle)) return false;
  toggle->SetIsOn(on);
  return true;
}

bool UiSystem::EndEdit(InputField* field, std::string_view text) {
  if (!CanInteract(field)) return false;
  field->SetText(std::string(text));
  // onEndEdit is raised here just for a field that is not being edited; one in the middle of an
  // edit is closed instead. The listeners get the field's own text, as SetText left it.
  if (field->IsEditing())
    field->DeactivateInputField();
  else
    field->onEndEdit.Invoke(field->text());
  return true;
}

bool UiSystem::SetSlider(Slider* slider, float value) {
  if (!CanInteract(slider)) return false;
  slider->SetValue(value);
  return true;
}

bool UiSystem::PointerDown(GameObject* target) {
  return CallHandlers<IPointerDownHandler>(target,
                                           [](IPointerDownHandler& h) { h.OnPointerDown(); });
}

bool UiSystem::Click(GameObject* target) {
  return CallHandlers<IPointerClickHandler>(target,
                                            [](IPointerClickHandler& h) { h.OnPointerClick(); });
}

// --- Reading ---

float UiSystem::GroupAlpha(const GameObject& go) {
  // Alphas multiply all the way up: a group at 0.5 inside another at 0.5 gives 0.25, and a single
  // 0 hides everything below it.
  float alpha = 1.0f;
  for (const Transform* t = &go.GetTransform(); t; t = t->Parent())
    for (const CanvasGroup* g : t->GetGameObject().GetComponents<CanvasGroup>()) alpha *= g->alpha;
  return alpha;
}

bool UiSystem::IsShown(const Graphic* graphic) {
  if (!graphic || !graphic->IsActiveAndEnabled()) return false;
  return GroupAlpha(graphic->GetGameObject()) * graphic->color.a > 0.0f;
}

bool UiSystem::IsShown(const GameObject* go) {
  // Judges the object by its groups alone; the colours of its graphics play no part, unlike in the
  // overload for a graphic.
  return go && !go->IsDestroyed() && go->ActiveInHierarchy() && GroupAlpha(*go) > 0.0f;
}

std::vector<VisibleText> UiSystem::DumpVisibleTexts(const GameObject& root) {
  std::vector<VisibleText> out;
  WalkActive(root, [&](const GameObject& go) {
    for (const Text* t : go.GetComponents<Text>())
      if (IsShown(t) && !t->PlainText().empty())
        out.push_back({PathFrom(root, go), t->PlainText()});
    // Mesh texts are filtered here by the same rules as interface texts: enabled, alpha above zero
    // after the groups, and something left once the tags are out.
    for (const TextMesh* m : go.GetComponents<TextMesh>()) {
      if (!m->Enabled() || m->color.a * GroupAlpha(go) <= 0.0f) continue;
      std::string plain = ParseRichText(m->text).plain;
      if (!plain.empty()) out.push_back({PathFrom(root, go), std::move(plain)});
    }
  });
  return out;
}

std::string UiSystem::FormatVisibleTexts(const std::vector<VisibleText>& texts) {
  std::string out;
  for (const VisibleText& t : texts) out += t.path + ": " + t.text + "\n";
  return out;
}

namespace {
// The scale an element is seen at on the canvas, and whether it is on or under an enabled
// control that is not interactable: one walk up to the canvas.
struct SeenOnCanvas {
  Vector2 scale{1, 1};
  bool disabled = false;
};

SeenOnCanvas SeenOn(const GameObject& go, const Transform& canvas) {
  SeenOnCanvas seen;
  for (const Transform* t = &go.GetTransform(); t; t = t->Parent()) {
    // Runs before the stop at the canvas, so a control on the canvas object counts, while the
    // canvas's own scale is left out, as in RectIn. An element at scale 0.5 in a panel at scale 2
    // is seen at 1.
    if (!seen.disabled)
      for (const Selectable* s : t->GetGameObject().GetComponents<Selectable>())
        if (s->Enabled() && !s->interactable) seen.disabled = true;
    if (t == &canvas) break;
    seen.scale = Vector2{seen.scale.x * t->LocalScale().x, seen.scale.y * t->LocalScale().y};
  }
  return seen;
}

// Texture names are few and their colours fixed: each is worked out once.
Color CachedTextureColor(const std::string& name) {
  // Each thread has its own map, so no lock is needed.
  thread_local std::unordered_map<std::string, Color> known;
  const auto it = known.find(name);
  if (it != known.end()) return it->second;
  return known.emplace(name, TextureColor(name)).first->second;
}

Color Times(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
}  // namespace

std::vector<DrawItem> UiSystem::BuildDrawList(const Canvas& canvas) {
  std::vector<DrawItem> out;
  WalkActive(canvas.GetGameObject(), [&](const GameObject& go) {
    const float groupAlpha = GroupAlpha(go);
    const SeenOnCanvas seen = SeenOn(go, canvas.GetTransform());
    const bool disabled = seen.disabled;
    // Holds every factor up to the canvas, so the children of an object at scale 0 are still
    // visited but fail the same test themselves.
    const Vector2 scale = seen.scale;
    // A pop-in at scale 0 is not drawn at all.
    if (scale.x == 0.0f || scale.y == 0.0f) return;
    for (const Graphic* g : go.GetComponents<Graphic>()) {
      if (!g->Enabled() || groupAlpha * g->color.a <= 0.0f) continue;
      DrawItem item;
      item.source = g;
      item.scale = scale;
      Color color = g->color;
      const auto* image = dynamic_cast<const Image*>(g);
      if (image && image->sprite && image->sprite->texture)
        color = Times(color, CachedTextureColor(image->sprite->texture->name));
      if (disabled) color = Times(color, kDisabledTint);
      // An untinted colour with alpha 0.8 under a group alpha of 0.5 is drawn at 0.4.
      item.color = color.WithAlpha(color.a * groupAlpha);
      item.rect = g->GetRectTransform().RectIn(canvas.GetTransform());
      if (image) {
        item.sprite = image->sprite;
        if (image->type == ImageType::Filled) {
          // The left edge stays and the width shrinks: 200 wide at a fillAmount of 0.25 is drawn
          // 50 wide. The clamp keeps the bar within its own rectangle.
          item.fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
          item.rect.width *= item.fill;
        }
      } else if (const auto* text = dynamic_cast<const Text*>(g)) {
        item.kind = DrawItem::Kind::Text;
        item.font = text->font;
        // The smaller scale decides, so a size of 20 at scale (2, 1) stays 20; the absolute values
        // keep a mirrored element's font size from turning negative.
        item.fontSize = text->fontSize * std::min(std::fabs(scale.x), std::fabs(scale.y));
        // Copied on purpose, since the run is recoloured and moved out. A run without a colour is
        // passed on without one.
        for (TextRun run : text->Runs()) {
          if (run.color) {
            Color c = *run.color;
            // The tint's alpha is set to 1 here because item.color.a, multiplied in next, already
            // contains it together with the group alpha; otherwise it would count twice.
            if (disabled) c = Times(c, kDisabledTint.WithAlpha(1));
            run.color = c.WithAlpha(c.a * item.color.a);
          }
          item.runs.push_back(std::move(run));
        }
      }
      out.push_back(std::move(item));
    }
  });
  return out;
}

}  // namespace engine
