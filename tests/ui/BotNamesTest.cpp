// The bot nickname table: its size, the length limits, and its two doubled entries.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

#include "ui/BotNames.h"

namespace {

TEST(BotNames, TableHoldsItsShapeAndExactlyTwoDoubles) {
  std::map<std::string, int> counts;
  int plainLowerCase = 0;
  for (const char* entry : GameUI::kBotNames) {
    const std::string name = entry;
    EXPECT_GE(name.size(), 2u) << name;
    EXPECT_LE(name.size(), 19u) << name;
    ++counts[name];
    bool lower = true;
    // One capital, digit or other sign makes the whole name count as a handle. The cast is needed
    // because islower is undefined for negative char values.
    for (char ch : name) lower = lower && std::islower(static_cast<unsigned char>(ch));
    plainLowerCase += lower;
  }
  int doubled = 0;
  for (const auto& [name, n] : counts) {
    EXPECT_LE(n, 2) << name;
    // Names used three times are not counted here; the limit of two above reports them.
    doubled += n == 2;
  }
  EXPECT_EQ(doubled, 2);
  EXPECT_GT(plainLowerCase, GameUI::kBotNameCount / 2) << "mostly plain first names";
  EXPECT_LT(plainLowerCase, GameUI::kBotNameCount) << "and some handles";
}

}  // namespace
