// The display query: a display after the main one counts only while active.
#include "ui/MultiDisplayUtils.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Screen.h"

namespace {

TEST(MultiDisplayTest, ASecondDisplayCountsOnlyWhenActive) {
  struct Case {
    const char* what;
    std::vector<bool> extra;  // active flags of displays after the main one
    bool multi;
  };
  const Case cases[] = {
      {"main display only", {}, false},
      {"second display not active", {false}, false},
      {"second display active", {true}, true},
      {"third active, second not", {false, true}, true},
  };
  for (const Case& c : cases) {
    engine::Screen::Reset();
    for (bool active : c.extra) {
      engine::Display d;
      d.active = active;
      engine::Display::AddDisplay(d);
    }
    EXPECT_EQ(GameUI::MultiDisplayUtils::IsMultiDisplay(), c.multi) << c.what;
  }
  engine::Screen::Reset();
}

}  // namespace
