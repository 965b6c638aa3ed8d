// Edges given as offsets from the anchors, with stretched and point anchors and off-centre pivots:
// the rectangle around the pivot and the anchored position that result.
#include "UiTestScene.h"

namespace engine {
namespace {

using RectOffsetsTest = UiTestScene;

TEST_F(RectOffsetsTest, OffsetsAndPivotGiveTheRectAndAnchoredPosition) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, offsetMin, offsetMax;
    Rect rect;  // relative to the pivot
    Vector2 anchored;
    Vector2 pivotInParent;
  };
  // The parent is 800 x 600 around its centre.
  const Case cases[] = {
      {"stretched, centred pivot",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {10, 20},
       {-30, -40},
       {-380, -270, 760, 540},
       {-10, -10},
       {-10, -10}},
      {"stretched, top-left pivot",
       {0, 0},
       {1, 1},
       {0, 1},
       {10, 20},
       {-30, -40},
       {0, -540, 760, 540},
       {10, -40},
       {-390, 260}},
      {"bar along the top",
       {0, 1},
       {1, 1},
       {0.5f, 1},
       {20, -100},
       {-20, 0},
       {-380, -100, 760, 100},
       {0, 0},
       {0, 300}},
      {"point anchor, bottom-right pivot",
       {0.25f, 0.75f},
       {0.25f, 0.75f},
       {1, 0},
       {-50, -10},
       {50, 30},
       {-100, 0, 100, 40},
       {50, -10},
       {-150, 140}},
  };
  GameObject* parent = Element("Parent", nullptr, {800, 600});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& rt = EnsureRectTransform(*scene.CreateGameObject("Child", &parent->GetTransform()));
    rt.SetAnchors(c.anchorMin, c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetOffsetMin(c.offsetMin);
    rt.SetOffsetMax(c.offsetMax);
    EXPECT_EQ(rt.GetRect(), c.rect);
    EXPECT_EQ(rt.AnchoredPosition(), c.anchored);
    EXPECT_EQ(rt.GetTransform().LocalPosition(), Vector3(c.pivotInParent.x, c.pivotInParent.y, 0));
    EXPECT_EQ(rt.OffsetMin(), c.offsetMin);
    EXPECT_EQ(rt.OffsetMax(), c.offsetMax);
  }
}

}  // namespace
}  // namespace engine
