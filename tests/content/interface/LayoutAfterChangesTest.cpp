// The frame's layout pass is skipped while nothing it reads changes: after each kind of change a
// script makes to the real menu, the next frame has every shown element where a pass over every
// element places it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "InterfaceFixture.h"
#include "engine/input/Screen.h"
#include "engine/ui/Ui.h"
#include "ui/MainMenuUi.h"
#include "ui/ProgressBarScript.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::UiSystem;
using engine::Vector2;

using Placements = std::vector<std::pair<std::string, RectTransform::Placement>>;

// Every shown element's placement, by its path.
void Collect(const GameObject& go, const std::string& path, Placements& out) {
  // An inactive object ends the walk for its whole subtree. Hiding a part therefore shortens the
  // list, which the test counts as a change.
  if (!go.ActiveSelf()) return;
  const std::string here = path + "/" + go.Name();
  if (const auto* rt = go.GetComponent<RectTransform>()) out.emplace_back(here, rt->GetPlacement());
  for (const Transform* child : go.GetTransform().Children())
    Collect(child->GetGameObject(), here, out);
}

// Now() copies the placements in hierarchy order, so two snapshots of an unchanged tree can be
// compared index by index. The other helpers look their objects up afresh at each call.
struct LayoutAfterChanges : interface_test::FullHdMenu {
  Placements Now() const {
    Placements out;
    Collect(ui->canvas->GetGameObject(), "", out);
    return out;
  }
  GameUI::ProgressBarScript& Bar() const { return *ui->mainMenuUi->progressBarScript; }
  RectTransform& EmptyRow() const { return *Bar().emptyBarParent; }
  // The index is the child's present place in the row, not the number in its name, so it may mean
  // another part once one has been moved.
  RectTransform& EmptyPart(int k) const {
    return engine::EnsureRectTransform(EmptyRow().GetTransform().GetChild(k)->GetGameObject());
  }
  engine::HorizontalLayoutGroup& EmptyGroup() const {
    return *EmptyRow().GetComponent<engine::HorizontalLayoutGroup>();
  }
};

// All changes run in order on one scene and are not undone, so each starts from the layout the
// earlier ones left. Every round takes three snapshots: before the change, one frame after it, and
// after a forced full pass.
TEST_F(LayoutAfterChanges, EachChangeIsPlacedInTheNextFrameAsAFullPassPlacesIt) {
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const Change changes[] = {
      {"a text added to a row and sized to its words",
       [&] {
         GameObject* go = scene->CreateGameObject("Words", &EmptyRow().GetTransform());
         auto* text = go->AddComponent<engine::Text>();
         text->SetText("a longer line than before");
         text->GetRectTransform().SetSizeDelta({text->fontSize * 12, 40});
       }},
      {"a part's width in its row",
       [&] {
         EmptyPart(0).SetSizeDelta({150, 40});
       }},
      {"a part moved to the other row",
       [&] {
         EmptyPart(1).GetTransform().SetParent(&Bar().filledBarParent->GetTransform(), false);
       }},
      {"a part made the last of its row", [&] { EmptyPart(0).GetTransform().SetAsLastSibling(); }},
      {"a part hidden", [&] { EmptyPart(0).GetGameObject().SetActive(false); }},
      {"the row's spacing", [&] { EmptyGroup().spacing += 7; }},
      {"the row's padding", [&] { EmptyGroup().padding.left += 11; }},
      {"the row's pivot",
       [&] {
         EmptyRow().SetPivot({0, 0.5f});
       }},
      {"the bar's anchors stretched across the menu",
       [&] {
         // With the anchors at 0 and 1 across, the bar's width depends on its parent's width as
         // well as on its own size.
         engine::EnsureRectTransform(Bar().GetGameObject()).SetAnchors({0, 0.5f}, {1, 0.5f});
       }},
      {"the screen's size", [&] { engine::Screen::SetResolution(1280, 1024, false); }},
      {"the canvas's reference size",
       [&] {
         ui->canvas->referenceResolution = {1600, 1200};
       }},
  };
  // The menu's season bar row, with three parts in it.
  for (int k = 0; k < 3; ++k) {
    GameObject* part =
        scene->CreateGameObject("Part" + std::to_string(k), &EmptyRow().GetTransform());
    // The widths come to 60, 70 and 80, so a new order also changes where the neighbouring parts
    // begin and end.
    engine::EnsureRectTransform(*part).SetSizeDelta({60.0f + 10.0f * k, 40});
    part->AddComponent<engine::Image>();
  }
  UiSystem& system = UiSystem::Of(*scene);
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    // Lets the previous round's change settle before the idle counter is read.
    for (int i = 0; i < 3; ++i) scene->Step();
    const uint64_t idle = system.Changes();
    scene->Step();
    // A precondition for the round: if passes ran while nothing changed, a correct result below
    // would not show that the change itself woke the layout.
    ASSERT_EQ(system.Changes(), idle) << "the menu idles: its passes are skipped";
    const Placements before = Now();
    change.make();
    // Exactly one frame, so a layout that catches up a frame late fails.
    scene->Step();
    const Placements after = Now();
    // Must follow the second snapshot, since this pass places the elements itself and would hide a
    // stale position.
    system.ForceLayout();
    const Placements full = Now();
    // Guards against an empty proof: a change that moves nothing would match the full pass even if
    // the layout had been skipped.
    EXPECT_FALSE(after == before) << "the change moves something";
    // The loop below indexes both lists by the same k, so unequal lengths must stop the test here.
    ASSERT_EQ(after.size(), full.size());
    for (size_t k = 0; k < after.size(); ++k)
      EXPECT_TRUE(after[k].second == full[k].second) << after[k].first;
  }
}

}  // namespace
