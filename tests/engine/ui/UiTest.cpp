// The interface canvas: gates of the player actions, rectangles and layout groups, pointer hits
// through simulated input, rich text, the draw list and the immediate-mode pass.
#include <gtest/gtest.h>

#include <functional>

#include "UiTestScene.h"
#include "engine/core/Routine.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/TextMesh.h"

namespace engine {
namespace {

// Builds small canvases through the UiTestScene helpers and checks what the interface makes of
// them: which actions get through, where rectangles land, what is drawn and what typed text
// becomes. Layout tests step the scene or call ForceLayout before they read positions, pointer and
// typing tests queue simulated input that the next step handles, and drawing tests read
// BuildDrawList. Expected places are in layout units from the centre of the parent with y upwards,
// so an 800 x 600 parent spans -400 to 400 and -300 to 300.
class UiCanvasTest : public UiTestScene {};

TEST_F(UiCanvasTest, PressRunsHandlersOnlyWhenEveryGateIsOpen) {
  struct Case {
    const char* name;
    // Closes one gate on a freshly built panel; the lambdas below capture nothing, which lets them
    // convert to this plain function pointer.
    void (*close)(GameObject& panel, Button& button);
    bool pressed;
    bool panelOpen;  // the panel's other controls still take input
  };
  // The group's two flags shut out the whole panel, a flag on the button shuts out just the
  // button, and a group at alpha 0 stops nothing by itself: hiding a panel by fading leaves its
  // controls usable.
  const Case cases[] = {
      {"all open", [](GameObject&, Button&) {}, true, true},
      {"inactive parent", [](GameObject& p, Button&) { p.SetActive(false); }, false, false},
      {"disabled button", [](GameObject&, Button& b) { b.SetEnabled(false); }, false, true},
      {"not interactable", [](GameObject&, Button& b) { b.interactable = false; }, false, true},
      {"group not interactable",
       [](GameObject& p, Button&) { p.GetComponent<CanvasGroup>()->interactable = false; }, false,
       false},
      {"group not blocking",
       [](GameObject& p, Button&) { p.GetComponent<CanvasGroup>()->blocksRaycasts = false; }, false,
       false},
      {"group faded out only",
       [](GameObject& p, Button&) { p.GetComponent<CanvasGroup>()->alpha = 0; }, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row builds its own panel, so a gate closed in one row cannot leak into the next.
    GameObject* panel = Element("Panel", nullptr, {400, 400});
    panel->AddComponent<CanvasGroup>();
    Button* button = MakeButton("Play", &panel->GetTransform(), {100, 40});
    auto* toggle = Element("Sound", &panel->GetTransform(), {40, 40})->AddComponent<Toggle>();
    auto* field = Element("Name", &panel->GetTransform(), {200, 40})->AddComponent<InputField>();
    int clicks = 0;
    // The dash tells a handler that never ran from one that ran with an empty text.
    std::string ended = "-";
    button->onClick.AddListener([&] { ++clicks; });
    field->onEndEdit.AddListener([&](const std::string& s) { ended = s; });
    c.close(*panel, *button);

    EXPECT_EQ(UiSystem::Press(button), c.pressed);
    EXPECT_EQ(clicks, c.pressed ? 1 : 0);
    EXPECT_EQ(UiSystem::SetToggle(toggle, false), c.panelOpen);
    // The toggle starts on, so it is still on exactly when the panel refused the change.
    EXPECT_EQ(toggle->IsOn(), !c.panelOpen);
    EXPECT_EQ(UiSystem::EndEdit(field, "Ann"), c.panelOpen);
    EXPECT_EQ(ended, c.panelOpen ? "Ann" : "-");
    Destroy(panel);
    scene.Step();
  }
  EXPECT_FALSE(UiSystem::Press(nullptr));
}

TEST_F(UiCanvasTest, ShownMeansActiveEnabledAndNotFadedOut) {
  GameObject* panel = Element("Panel", nullptr, {400, 400});
  auto* group = panel->AddComponent<CanvasGroup>();
  auto* inner = Element("Inner", &panel->GetTransform(), {200, 200})->AddComponent<CanvasGroup>();
  auto* label = scene.CreateGameObject("Label", &inner->GetTransform())->AddComponent<Text>();
  label->SetText("Lap 1/3");
  EXPECT_TRUE(UiSystem::IsShown(label));
  group->alpha = 0.5f;
  inner->alpha = 0.5f;
  // Alphas multiply up the parents: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(UiSystem::GroupAlpha(label->GetGameObject()), 0.25f);
  EXPECT_TRUE(UiSystem::IsShown(label));
  label->color.a = 0;
  EXPECT_FALSE(UiSystem::IsShown(label));
  label->color.a = 1;
  group->alpha = 0;
  EXPECT_FALSE(UiSystem::IsShown(label));
  // The panel counts as hidden through the group on its own object, not just through groups above
  // it.
  EXPECT_FALSE(UiSystem::IsShown(panel));
  group->alpha = 1;
  label->SetEnabled(false);
  EXPECT_FALSE(UiSystem::IsShown(label));
}

// Rectangles in an 800 x 600 parent centred on the canvas (canvas world scale 0.01).
TEST_F(UiCanvasTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    Rect rect;         // local, relative to the pivot
    Vector2 localPos;  // pivot point in the parent, layout units
  };
  // Anchors are fractions of the parent. In the top-right row the anchor is at (400, 300), and the
  // anchored offset of -10 puts the pivot at (390, 290). Where the anchors are apart, sizeDelta is
  // added to the span between them: 800 - 20 = 780 for the stretched row.
  const Case cases[] = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {100, 50},
       {0, 0},
       {-50, -25, 100, 50},
       {0, 0}},
      {"bottom-left corner",
       {0, 0},
       {0, 0},
       {0, 0},
       {100, 50},
       {10, 20},
       {0, 0, 100, 50},
       {-390, -280}},
      {"top-right corner",
       {1, 1},
       {1, 1},
       {1, 1},
       {200, 100},
       {-10, -10},
       {-200, -100, 200, 100},
       {390, 290}},
      {"stretched, inset 10",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {-20, -20},
       {0, 0},
       {-390, -290, 780, 580},
       {0, 0}},
      {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 80}, {0, 0}, {-400, -80, 800, 80}, {0, 300}},
  };
  GameObject* parent = Element("Parent", nullptr, {800, 600});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& rt = EnsureRectTransform(*scene.CreateGameObject("Child", &parent->GetTransform()));
    rt.SetAnchors(c.anchorMin, c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetSizeDelta(c.sizeDelta);
    rt.SetAnchoredPosition(c.anchored);
    EXPECT_EQ(rt.GetRect(), c.rect);
    EXPECT_EQ(rt.GetTransform().LocalPosition(), Vector3(c.localPos.x, c.localPos.y, 0));
    // The canvas scale of 0.01 turns layout units into world units: a pivot at x -390 is at world
    // x -3.9.
    EXPECT_EQ(rt.GetTransform().Position(), Vector3(c.localPos.x * 0.01f, c.localPos.y * 0.01f, 0));
    const auto corners = rt.WorldCorners();
    // The first corner is the bottom-left one, so the rectangle's minimum is added to the pivot
    // before scaling.
    EXPECT_EQ(corners[0], Vector3((c.localPos.x + c.rect.xMin()) * 0.01f,
                                  (c.localPos.y + c.rect.yMin()) * 0.01f, 0));
    EXPECT_EQ(rt.AnchoredPosition(), c.anchored);
  }

  // Writing an offset moves one edge and keeps the other.
  auto& stretched = EnsureRectTransform(*scene.CreateGameObject("Inset", &parent->GetTransform()));
  stretched.SetAnchors({0, 0}, {1, 1});
  stretched.SetSizeDelta({-20, -20});
  stretched.SetAnchoredPosition({0, 0});
  EXPECT_EQ(stretched.OffsetMin(), Vector2(10, 10));
  EXPECT_EQ(stretched.OffsetMax(), Vector2(-10, -10));
  // The right edge goes to 400 - 30 = 370 while the left stays at -400 + 10 = -390, so size and
  // position both have to change.
  stretched.SetOffsetMax({-30, -10});
  const float left = stretched.GetTransform().LocalPosition().x + stretched.GetRect().xMin();
  const float right = stretched.GetTransform().LocalPosition().x + stretched.GetRect().xMax();
  EXPECT_FLOAT_EQ(left, -390);
  EXPECT_FLOAT_EQ(right, 370);
  stretched.SetOffsetMin({0, 10});
  EXPECT_FLOAT_EQ(stretched.GetTransform().LocalPosition().x + stretched.GetRect().xMin(), -400);
  EXPECT_FLOAT_EQ(stretched.GetTransform().LocalPosition().x + stretched.GetRect().xMax(), 370);

  // A parent that grows carries its corner-anchored children along at the layout pass.
  auto& corner = EnsureRectTransform(*scene.CreateGameObject("Corner", &parent->GetTransform()));
  corner.SetAnchors({1, 1}, {1, 1});
  corner.SetPivot({1, 1});
  corner.SetSizeDelta({200, 100});
  corner.SetAnchoredPosition({-10, -10});
  EnsureRectTransform(*parent).SetSizeDelta({1000, 600});
  UiSystem::Of(scene).ForceLayout();
  // The right edge of the parent is now at 500, so the pivot is at 500 - 10 = 490; the anchored
  // position itself has not changed.
  EXPECT_EQ(corner.GetTransform().LocalPosition(), Vector3(490, 290, 0));
  EXPECT_EQ(corner.AnchoredPosition(), Vector2(-10, -10));

  // Moving the Transform (a tween does) moves the anchored position with it.
  corner.GetTransform().SetLocalPosition({480, 290, 0});
  UiSystem::Of(scene).ForceLayout();
  // Worked back from the Transform: 480 - 500 = -20. Layout must take over the moved position
  // here, not put the old one back, or a tween on the Transform would be undone.
  EXPECT_EQ(corner.AnchoredPosition(), Vector2(-20, -10));
  EXPECT_EQ(corner.GetTransform().LocalPosition(), Vector3(480, 290, 0));
}

// Left edge of a child in its parent's space.
float LeftEdge(const GameObject& go) {
  const auto* rt = go.GetComponent<RectTransform>();
  return go.GetTransform().LocalPosition().x + rt->GetRect().xMin();
}
// The same for the top edge; y points up, so the top is the rectangle's yMax.
float TopEdge(const GameObject& go) {
  const auto* rt = go.GetComponent<RectTransform>();
  return go.GetTransform().LocalPosition().y + rt->GetRect().yMax();
}

TEST_F(UiCanvasTest, HorizontalGroupPlacesActiveChildrenInSiblingOrder) {
  GameObject* row = Element("Row", nullptr, {800, 600});
  auto* group = row->AddComponent<HorizontalLayoutGroup>();
  // The first number insets the left edge and the third the top one: the row starts at -400 + 10 =
  // -390, and tops are at 300 - 5 = 295.
  group->padding = {10, 0, 5, 0};
  group->spacing = 4;
  GameObject* a = Element("A", &row->GetTransform(), {50, 20});
  GameObject* b = Element("B", &row->GetTransform(), {30, 20});
  GameObject* c = Element("C", &row->GetTransform(), {40, 20});
  EnsureRectTransform(*c).SetPivot({1, 0.5f});  // the pivot does not shift the slot
  b->SetActive(false);
  scene.Step();
  EXPECT_FLOAT_EQ(LeftEdge(*a), -390);
  // B is inactive and takes neither a slot nor a gap, so C follows A directly at -390 + 50 + 4 =
  // -336.
  EXPECT_FLOAT_EQ(LeftEdge(*c), -390 + 50 + 4);
  EXPECT_FLOAT_EQ(TopEdge(*a), 300 - 5);
  EXPECT_FLOAT_EQ(TopEdge(*c), 300 - 5);

  c->GetTransform().SetAsFirstSibling();
  scene.Step();
  EXPECT_FLOAT_EQ(LeftEdge(*c), -390);
  // With C first, A comes after C's width of 40 and one gap: -390 + 40 + 4 = -346.
  EXPECT_FLOAT_EQ(LeftEdge(*a), -390 + 40 + 4);

  // Switched off, the group leaves the children where they are.
  group->SetEnabled(false);
  // B would take a slot again if the group were still at work; A staying at -346 shows that it is
  // not.
  b->SetActive(true);
  scene.Step();
  EXPECT_FLOAT_EQ(LeftEdge(*a), -390 + 40 + 4);
}

// Adds one row to a list during Update and notes where its top edge is when the end-of-frame
// routines run, which shows whether layout came in between.
class AddsRowAtEndOfFrame : public Behaviour {
  ENGINE_COMPONENT(AddsRowAtEndOfFrame)
 public:
  Transform* list = nullptr;
  float seenTop = 0;
  bool added = false;
  void Update() override {
    // Update runs again in later frames; without this guard each of them would add another row.
    if (added) return;
    added = true;
    GameObject* row = GetScene().CreateGameObject("Row", list);
    EnsureRectTransform(*row).SetSizeDelta({100, 45});
    StartRoutine(SeeIt(row));
  }
  Routine SeeIt(GameObject* row) {
    co_await wait::EndOfFrame();
    seenTop = TopEdge(*row);
  }
};

TEST_F(UiCanvasTest, RowAddedInAFrameIsPlacedBeforeEndOfFrameRoutines) {
  GameObject* list = Element("List", nullptr, {400, 600});
  auto* group = list->AddComponent<VerticalLayoutGroup>();
  group->padding.top = 20;
  group->spacing = 10;
  Element("First", &list->GetTransform(), {100, 45});
  auto* adder = scene.CreateGameObject("Adder")->AddComponent<AddsRowAtEndOfFrame>();
  // Set before the step below, because the first Update already creates the row under this list.
  adder->list = &list->GetTransform();
  scene.Step();
  // Top padding 20, the first row's height 45 and one gap of 10 come off the top at 300, which
  // puts the new row at 225 within the frame that added it.
  EXPECT_FLOAT_EQ(adder->seenTop, 300 - 20 - 45 - 10);
}

// Shows one hidden element in Update and another from an end-of-frame routine.
class ShowsLater : public Behaviour {
  ENGINE_COMPONENT(ShowsLater)
 public:
  GameObject* inUpdate = nullptr;
  GameObject* atFrameEnd = nullptr;
  void Update() override {
    // Once the element is shown this returns early, so the routine is started a single time.
    if (!inUpdate || inUpdate->ActiveSelf()) return;
    inUpdate->SetActive(true);
    StartRoutine(ShowAtFrameEnd());
  }
  Routine ShowAtFrameEnd() {
    co_await wait::EndOfFrame();
    atFrameEnd->SetActive(true);
  }
};

TEST_F(UiCanvasTest, ElementShownWithinAFrameIsDrawnAtItsPlaceForTheLayoutOfThatFrame) {
  GameObject* holder = Element("Holder", nullptr, {800, 600});
  // Makes a hidden 100 x 100 image tied to one corner of the holder; both anchors are the same
  // point, so its size does not follow the holder.
  auto corner = [&](std::string name, Vector2 anchor, Vector2 pos) {
    GameObject* go = Element(std::move(name), &holder->GetTransform(), {100, 100});
    RectTransform& rt = EnsureRectTransform(*go);
    rt.SetAnchors(anchor, anchor);
    rt.SetAnchoredPosition(pos);
    go->AddComponent<Image>();
    go->SetActive(false);
    return go;
  };
  GameObject* topRight = corner("TopRight", {1, 1}, {-50, -50});
  GameObject* bottomLeft = corner("BottomLeft", {0, 0}, {50, 50});
  scene.Step();
  // The holder grows while both are hidden: their places of before no longer hold.
  EnsureRectTransform(*holder).SetSizeDelta({1000, 800});
  scene.Step();
  auto* shower = scene.CreateGameObject("Shower")->AddComponent<ShowsLater>();
  shower->inUpdate = topRight;
  shower->atFrameEnd = bottomLeft;
  scene.Step();  // started at the frame's start, shows them in its first Update

  const auto items = UiSystem::BuildDrawList(*canvas);
  ASSERT_EQ(items.size(), 2u);
  // The holder is now 1000 x 800, so the top-right anchor is at (500, 400). Less 50 the centre is
  // (450, 350), and the rectangle starts at (400, 300). The holder's old size would have given
  // (300, 200).
  EXPECT_EQ(items[0].rect, Rect(400, 300, 100, 100));
  // Shown only at the end of the frame, after the other one, yet placed for the new size too: its
  // corner is that of the holder, at (-500, -400).
  EXPECT_EQ(items[1].rect, Rect(-500, -400, 100, 100));
}

// Adds pointer input to the scene. Down and up are simulated in separate frames, so a button sees
// a press that lasts from one step to the next, as with a real finger.
class UiPointerTest : public UiTestScene {
 protected:
  // Press at a canvas point in one frame, release at another in the next.
  void Tap(Vector2 down, Vector2 up) {
    Input::SimulatePointerDown(ScreenAt(down));
    scene.Step();
    Input::SimulatePointerUp(ScreenAt(up));
    scene.Step();
  }
};

TEST_F(UiPointerTest, TopmostOfOverlappingButtonsTakesTheClick) {
  int below = 0, above = 0;
  MakeButton("Below", nullptr, {200, 100})->onClick.AddListener([&] { ++below; });
  // Above spans x from 0 to 100 and Below from -100 to 100: a tap at 60 hits both, and the later
  // sibling wins; a tap at -80 hits just Below.
  MakeButton("Above", nullptr, {100, 100}, {50, 0})->onClick.AddListener([&] { ++above; });
  scene.Step();
  Tap({60, 0}, {60, 0});
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  Tap({-80, 0}, {-80, 0});
  EXPECT_EQ(below, 1);

  // A canvas with a higher sorting order is on top whatever the creation order.
  auto* front = scene.CreateGameObject("Front")->AddComponent<Canvas>();
  front->sortingOrder = 1;
  auto* over = scene.CreateGameObject("Over", &front->GetTransform())->AddComponent<Image>();
  // Covers the whole canvas, so the next tap ends at this image, which has no click handler, and
  // neither button counts it.
  over->GetRectTransform().SetSizeDelta({1920, 1080});
  scene.Step();
  Tap({60, 0}, {60, 0});
  EXPECT_EQ(above, 1);
  // Still drawn on top, but no longer hit, so the tap reaches Above again.
  over->raycastTarget = false;
  Tap({60, 0}, {60, 0});
  EXPECT_EQ(above, 2);
}

TEST_F(UiPointerTest, HiddenPanelThatDoesNotBlockLetsTapsThrough) {
  int clicks = 0;
  MakeButton("Play", nullptr, {200, 100})->onClick.AddListener([&] { ++clicks; });
  // Created after Play and so in front of it; the panel's Exit button covers Play completely.
  GameObject* panel = Element("Finish", nullptr, {1920, 1080});
  panel->AddComponent<Image>();
  auto* group = panel->AddComponent<CanvasGroup>();
  int panelClicks = 0;
  MakeButton("Exit", &panel->GetTransform(), {300, 300})->onClick.AddListener([&] {
    ++panelClicks;
  });
  scene.Step();
  Tap({0, 0}, {0, 0});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(panelClicks, 1);

  // The way a panel hides: faded out, no input, no hits.
  group->alpha = 0;
  group->interactable = false;
  group->blocksRaycasts = false;
  Tap({0, 0}, {0, 0});
  // The same tap now goes through to Play, and the hidden Exit button does not count it.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(panelClicks, 1);
}

TEST_F(UiPointerTest, ClickNeedsPressAndReleaseOnTheSameElement) {
  int a = 0, b = 0, downs = 0, ups = 0;
  Button* buttonA = MakeButton("A", nullptr, {100, 100}, {-200, 0});
  buttonA->onClick.AddListener([&] { ++a; });
  MakeButton("B", nullptr, {100, 100}, {200, 0})->onClick.AddListener([&] { ++b; });
  auto* trigger = buttonA->GetGameObject().AddComponent<PointerEventTrigger>();
  trigger->onPointerDown.AddListener([&] { ++downs; });
  trigger->onPointerUp.AddListener([&] { ++ups; });
  // A label on the button takes the hit; the click goes to the button above it.
  auto* label = scene.CreateGameObject("Label", &buttonA->GetTransform())->AddComponent<Text>();
  label->GetRectTransform().SetSizeDelta({100, 100});
  scene.Step();

  // Pressed on A and released on B: neither is clicked. The trigger on A gets the release all the
  // same, because it goes to the element that was pressed.
  Tap({-200, 0}, {200, 0});
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  // A spans x from -250 to -150, so a pointer that slips by 10 units is still on it and the click
  // counts.
  Tap({-200, 0}, {-190, 10});
  EXPECT_EQ(a, 1);
  Tap({0, 0}, {-200, 0});  // pressed on nothing
  EXPECT_EQ(a, 1);
  buttonA->interactable = false;
  Tap({-200, 0}, {-200, 0});
  EXPECT_EQ(a, 1);
  // The return value tells whether anything on the object took the click, not whether the button
  // ran; the button's own count stays at 1.
  EXPECT_EQ(UiSystem::Click(&buttonA->GetGameObject()), true);  // the trigger still takes it
  EXPECT_EQ(a, 1);
}

TEST_F(UiCanvasTest, RichTextKeepsRawPlainAndColouredRuns) {
  auto* t = scene.CreateGameObject("Line", &CanvasTf())->AddComponent<Text>();
  t->SetText("<color=#FF0000>Ann</color> is out");
  EXPECT_EQ(t->text(), "<color=#FF0000>Ann</color> is out");
  EXPECT_EQ(t->PlainText(), "Ann is out");
  ASSERT_EQ(t->Runs().size(), 2u);
  EXPECT_EQ(t->Runs()[0].text, "Ann");
  EXPECT_EQ(t->Runs()[0].color, Color::Red());
  EXPECT_EQ(t->Runs()[1].text, " is out");
  // A run outside any tag carries no colour, which keeps it distinct from one tagged with the
  // text's own colour.
  EXPECT_FALSE(t->Runs()[1].color.has_value());

  struct Case {
    const char* raw;
    const char* plain;
    size_t runs;
  };
  // A tag that cannot be read stays in the text as typed. Closing a nested tag returns to the
  // colour around it, so the nested row has three runs: red a, blue b and red c. An empty text has
  // no runs.
  const Case cases[] = {
      {"<color=#00FF0080>half</color>", "half", 1},
      {"<color=#GG0000>x</color>", "<color=#GG0000>x</color>", 1},  // bad colour: literal
      {"a</color>b", "a</color>b", 1},                              // stray close: literal
      {"<color=#FF0000>open", "open", 1},                           // colours to the end
      {"<color=#FF0000>a<color=#0000FF>b</color>c</color>", "abc", 3},
      {"<color=#FF00>x", "<color=#FF00>x", 1},
      {"", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    const RichText r = ParseRichText(c.raw);
    EXPECT_EQ(r.plain, c.plain);
    EXPECT_EQ(r.runs.size(), c.runs);
  }
  // The last two hex digits are the alpha: 80 is 128 of 255.
  EXPECT_FLOAT_EQ(ParseRichText("<color=#00FF0080>half</color>").runs[0].color->a, 128.0f / 255.0f);
}

TEST_F(UiCanvasTest, DrawListFollowsDrawingOrderWithFillAndMultipliedAlphas) {
  GameObject* panel = Element("Panel", nullptr, {800, 600});
  panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
  auto* bar = Element("Bar", &panel->GetTransform(), {200, 20}, {0, 100})->AddComponent<Image>();
  bar->type = ImageType::Filled;
  bar->fillAmount = 0.5f;
  bar->color = Color{1, 0.5f, 0, 0.8f};
  bar->sprite = MakeSprite("ProgressBarPart");
  auto* name = Element("Name", &panel->GetTransform(), {300, 50})->AddComponent<Text>();
  name->SetText("<color=#FF0000>Ann</color> is out");
  auto* hidden = Element("Hidden", &panel->GetTransform(), {10, 10})->AddComponent<Image>();
  hidden->color.a = 0;
  scene.Step();

  const auto items = UiSystem::BuildDrawList(*canvas);
  // Three elements carry a graphic, but the one with alpha 0 is left out of the list; the panel
  // has none of its own.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].source, bar);
  // The bar is 200 wide around x 0 and 20 high around y 100. Filled to one half it keeps its left
  // edge at -100 and is 100 wide, from y 90 up.
  EXPECT_EQ(items[0].rect, Rect(-100, 90, 100, 20));  // the left half
  EXPECT_FLOAT_EQ(items[0].fill, 0.5f);
  // The image's 0.8 times the group's 0.5.
  EXPECT_FLOAT_EQ(items[0].color.a, 0.4f);
  EXPECT_EQ(items[0].sprite->name, "ProgressBarPart");
  EXPECT_EQ(items[1].kind, DrawItem::Kind::Text);
  ASSERT_EQ(items[1].runs.size(), 2u);
  // A coloured run has a colour of its own, so the group's alpha must be multiplied into it as
  // well, or the run would stay opaque while the rest of the text fades.
  EXPECT_FLOAT_EQ(items[1].runs[0].color->a, 0.5f);
  EXPECT_FLOAT_EQ(items[1].color.a, 0.5f);

  const auto texts = UiSystem::DumpVisibleTexts(canvas->GetGameObject());
  ASSERT_EQ(texts.size(), 1u);
  // The path starts at the canvas object, and the text comes without its colour tags.
  EXPECT_EQ(texts[0].path, "Canvas/Panel/Name");
  EXPECT_EQ(texts[0].text, "Ann is out");
  EXPECT_EQ(UiSystem::FormatVisibleTexts(texts), "Canvas/Panel/Name: Ann is out\n");
}

// Every kind of control that cannot be used is drawn in the disabled tint, with what is on it
// and the coloured runs of its texts; usable again, or with the control switched off, it is
// drawn as it is. Its neighbours never are.
TEST_F(UiCanvasTest, ControlsThatCannotBeUsedAreDrawnDimmedWithWhatIsOnThem) {
  const Color base{0.2f, 0.9f, 0.4f, 1};
  // The tint multiplies each channel; the base alpha is 1, so the result has the alpha of the
  // tint.
  const Color dim{base.r * kDisabledTint.r, base.g * kDisabledTint.g, base.b * kDisabledTint.b,
                  kDisabledTint.a};
  struct Case {
    const char* kind;
    // Adds one kind of control and returns it as the shared base type, so a single loop body can
    // check them all.
    Selectable* (*add)(GameObject&);
  };
  const Case cases[] = {
      {"button", [](GameObject& go) -> Selectable* { return go.AddComponent<Button>(); }},
      {"toggle", [](GameObject& go) -> Selectable* { return go.AddComponent<Toggle>(); }},
      {"slider", [](GameObject& go) -> Selectable* { return go.AddComponent<Slider>(); }},
      {"text field", [](GameObject& go) -> Selectable* { return go.AddComponent<InputField>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    GameObject* go = Element(c.kind, nullptr, {200, 80});
    auto* face = go->AddComponent<Image>();
    face->color = base;
    Selectable* control = c.add(*go);
    auto* label = Element("Label", &go->GetTransform(), {200, 40})->AddComponent<Text>();
    label->color = base;
    label->SetText("<color=#FFFFFF>Buy</color>");
    auto* beside = Element("Beside", nullptr, {50, 50}, {300, 0})->AddComponent<Image>();
    beside->color = base;
    scene.Step();
    // Builds the draw list anew on each call, so a change to the control shows up without a step.
    // A graphic that is missing from the list records a failure and yields an empty item, and the
    // test goes on.
    const auto drawn = [&](const Graphic* g) -> DrawItem {
      for (const DrawItem& item : UiSystem::BuildDrawList(*canvas))
        if (item.source == g) return item;
      ADD_FAILURE() << "not drawn";
      return {};
    };
    control->interactable = false;
    EXPECT_EQ(drawn(face).color, dim);
    EXPECT_EQ(drawn(label).color, dim);
    ASSERT_EQ(drawn(label).runs.size(), 1u);
    // The tag's colour is white, so multiplying leaves exactly the tint.
    EXPECT_EQ(*drawn(label).runs[0].color, kDisabledTint);
    EXPECT_EQ(drawn(beside).color, base);
    // The control is still not interactable here, yet it is drawn plain: the dimming depends on
    // the control being enabled too.
    control->SetEnabled(false);
    EXPECT_EQ(drawn(face).color, base) << "a control switched off has no look of its own";
    control->SetEnabled(true);
    control->interactable = true;
    EXPECT_EQ(drawn(face).color, base);
    EXPECT_EQ(*drawn(label).runs[0].color, Color::White());
    Destroy(go);
    Destroy(&beside->GetGameObject());
    scene.Step();
  }
}

// Sprites have no pixels: a sprite cut from a texture is drawn in the colour the texture's name
// stands for, times the image's; one without a texture in the image's colour alone.
TEST_F(UiCanvasTest, AnImageIsTintedByTheColourOfItsSpritesTexture) {
  const Color base{0.5f, 1, 1, 1};
  auto* image = Element("Card", nullptr, {100, 100})->AddComponent<Image>();
  image->color = base;
  scene.Step();
  // at(0) throws on an empty list, so an image that is not drawn fails the test rather than being
  // read out of bounds.
  const auto drawn = [&] { return UiSystem::BuildDrawList(*canvas).at(0).color; };
  image->sprite = MakeSprite("card");
  EXPECT_EQ(drawn(), base);
  for (const char* texture : {"card red", "card red 2", "card blue"}) {
    SCOPED_TRACE(texture);
    image->sprite = MakeSprite("card", MakeTexture(texture));
    const Color t = TextureColor(texture);
    // The image's red of 0.5 tells a product from a plain replacement: only the product halves the
    // texture's red.
    EXPECT_EQ(drawn(), (Color{base.r * t.r, base.g * t.g, base.b * t.b, 1}));
  }
}

// Draws three items in each interface pass and counts how often its button reports a press. The
// button is declared afresh in each pass, and its return value is the one sign of a click.
class DebugPanel : public Behaviour {
  ENGINE_COMPONENT(DebugPanel)
 public:
  int presses = 0;
  void OnGui() override {
    Gui::Box({10, 10, 300, 200}, "Settings");
    Gui::Label({20, 20, 100, 20}, "Players");
    if (Gui::Button({20, 40, 120, 30}, "One player")) ++presses;
  }
};

TEST_F(UiCanvasTest, GuiButtonIsTrueOnlyInThePassAfterASimulatedClick) {
  auto* panel = scene.CreateGameObject("Debug")->AddComponent<DebugPanel>();
  scene.Step();
  ASSERT_EQ(Gui::Items().size(), 3u);
  EXPECT_EQ(Gui::Items()[2].kind, GuiItem::Kind::Button);
  EXPECT_EQ(Gui::Items()[2].text, "One player");
  Gui::SimulateClick("One player");
  Gui::SimulateClick("Nobody has this label");
  // A simulated click is just remembered; nothing is pressed until the next pass asks the button
  // with that label.
  EXPECT_EQ(panel->presses, 0);
  scene.Step();
  EXPECT_EQ(panel->presses, 1);
  scene.Step();
  // The pass before used the click up, so another frame does not count it again.
  EXPECT_EQ(panel->presses, 1);
  EXPECT_FALSE(Gui::Button({0, 0, 1, 1}, "One player"));  // outside the pass: nothing
  // A call outside the pass does not add an item to the list either.
  EXPECT_EQ(Gui::Items().size(), 3u);
}

// --- Typing into a text field ---

class UiTypingTest : public UiPointerTest {
 protected:
  // Puts the field at y 200 and the button at y -200, far enough apart that a tap on one never
  // touches the other. Each end of an edit is appended to a list, so a repeated report shows up as
  // an extra entry.
  UiTypingTest() {
    GameObject* go = Element("Name", nullptr, {400, 80}, {0, 200});
    go->AddComponent<Image>();
    field = go->AddComponent<InputField>();
    field->textComponent =
        scene.CreateGameObject("Text", &go->GetTransform())->AddComponent<Text>();
    field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
    other = MakeButton("Play", nullptr, {200, 100}, {0, -200});
    scene.Step();
  }
  // Simulated text takes effect in the next step, so one call is one frame's worth of typing.
  void Type(std::string_view text) {
    Input::SimulateTextInput(text);
    scene.Step();
  }
  InputField* field = nullptr;
  Button* other = nullptr;
  std::vector<std::string> ended;
};

TEST_F(UiTypingTest, AClickStartsTheEditAndEachWayOfEndingItEndsItOnce) {
  struct Case {
    const char* name;
    std::function<void()> end;
  };
  const Case cases[] = {{"Enter", [this] { Type("\n"); }},
                        {"Esc",
                         [this] {
                           Input::SimulateKeyDown(KeyCode::Escape);
                           scene.Step();
                           // Let go again so that the key is not still held in the rows that
                           // follow.
                           Input::SimulateKeyUp(KeyCode::Escape);
                         }},
                        {"a press elsewhere",
                         [this] {
                           Tap({0, -200}, {0, -200});
                         }},
                        {"the field hidden", [this] {
                           field->GetGameObject().SetActive(false);
                           // A frame passes while the field is hidden; it is shown again
                           // afterwards because the rest of the row types into it.
                           scene.Step();
                           field->GetGameObject().SetActive(true);
                         }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The field is shared between the rows, so its text and the recorded ends are cleared before
    // each one.
    field->SetText("");
    ended.clear();
    Type("lost");  // nothing is typed before a click
    EXPECT_EQ(field->text(), "");
    Tap({0, 200}, {0, 200});
    ASSERT_TRUE(field->IsEditing());
    EXPECT_TRUE(Input::TextFieldEditing());
    Type("Zo");
    Type("e\bë");  // a Backspace, then a letter of two bytes
    EXPECT_EQ(field->text(), "Zoë");
    EXPECT_EQ(field->textComponent->text(), "Zoë|");  // the caret while editing
    EXPECT_TRUE(ended.empty());                       // saved only when the edit ends
    c.end();
    EXPECT_FALSE(field->IsEditing());
    EXPECT_FALSE(Input::TextFieldEditing());
    EXPECT_EQ(ended, std::vector<std::string>{"Zoë"});
    EXPECT_EQ(field->textComponent->text(), "Zoë");
    Type("x");
    EXPECT_EQ(field->text(), "Zoë");
    // One more frame gives a second report the chance to appear; the list must still hold a single
    // entry.
    scene.Step();
    EXPECT_EQ(ended.size(), 1u);
  }
  // A field that could not take a tap starts no edit.
  field->interactable = false;
  field->ActivateInputField();
  EXPECT_FALSE(field->IsEditing());
  field->interactable = true;
  // A press on the field itself keeps the edit going.
  Tap({0, 200}, {0, 200});
  // The field is 400 wide around x 0, so 150 is still on it and the press does not count as one
  // elsewhere.
  Tap({150, 200}, {150, 200});
  EXPECT_TRUE(field->IsEditing());
  // Enter ends the edit: what follows it in the same frame is not typed.
  Type("!\nmore");
  EXPECT_EQ(field->text(), "Zoë!");
  // Nothing cleared the list since the last row, so the newest entry is the one that belongs to
  // this edit.
  EXPECT_EQ(ended.back(), "Zoë!");
}

TEST_F(UiTypingTest, TypingKeepsToTheFieldsLimitsAndWholeCharacters) {
  struct Case {
    const char* name;
    // Counted in characters, not bytes; 0 means no limit.
    int limit;
    InputField::ContentType type;
    const char* start;
    const char* typed;
    const char* text;
  };
  using CT = InputField::ContentType;
  // In the second row the field is full, so d is refused, the Backspace removes c and X fits: abX.
  // In the integer row the first minus is kept, while the second minus and the letter are dropped:
  // -123. For broken UTF-8 the damaged bytes go and the readable characters around them stay.
  const Case cases[] = {
      {"limit in characters", 4, CT::Standard, "", "ağaçlar", "ağaç"},
      {"limit reached, Backspace makes room", 3, CT::Standard, "abc", "d\bX", "abX"},
      {"Backspace takes a whole character", 0, CT::Standard, "Zoë", "\b", "Zo"},
      {"Backspace on an empty field", 0, CT::Standard, "", "\b\ba", "a"},
      {"Backspace takes a four-byte character", 0, CT::Standard, "a\xF0\x9F\x98\x80", "\b", "a"},
      {"control characters dropped", 0, CT::Standard, "",
       "a\tb\x1b\x7F"
       "c",
       "abc"},
      {"broken UTF-8 dropped", 0, CT::Standard, "", "a\xC3(b\xE2\x82", "a(b"},
      {"overlong and surrogate forms dropped", 0, CT::Standard, "",
       "\xC0\xAF\xE0\x80\xAF\xF0\x80\x80\xAF\xED\xA0\x80z", "z"},
      {"alphanumeric", 0, CT::Alphanumeric, "", "Bo b_9ü", "Bob9"},
      {"integer: a minus only first", 0, CT::IntegerNumber, "", "-1-2a3", "-123"},
      {"integer: no minus after digits", 0, CT::IntegerNumber, "7", "-8", "78"},
  };
  // One tap opens a single edit for all rows; the check in the loop makes sure that setting the
  // text does not end it.
  Tap({0, 200}, {0, 200});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    field->characterLimit = c.limit;
    field->contentType = c.type;
    // Set after the limit and the type, so the typing below starts from this text under the row's
    // own rules.
    field->SetText(c.start);
    ASSERT_TRUE(field->IsEditing());
    Type(c.typed);
    EXPECT_EQ(field->text(), c.text);
  }
  // Text set by code is cut to the limit at a character's edge too.
  field->characterLimit = 2;
  field->SetText("çöp");
  // Two characters but four bytes: a cut by bytes would have kept one letter less.
  EXPECT_EQ(field->text(), "çö");
}

}  // namespace
}  // namespace engine
