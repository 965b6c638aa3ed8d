/*
 * Checks that records, lists and numbers survive being written as JSON and read back, and that
 * unfit input is refused with a reason. The three records share the work: Lane nests inside
 * LevelInfo to exercise lists and error paths, and Small has narrow number types for range checks.
 * ToJson gives text; FromJson gives an optional, empty on failure, and fills an error string if
 * one is passed. Several field defaults are deliberately distinct from zero, so a kept default can
 * be told from a zeroed field.
 */
#include "engine/core/Json.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace jsontest {

struct Lane {
  int index = -1;
  float offset = 0.5f;
  std::vector<std::string> tags;
};
// The order of the names here is the order of the keys in the written text, which a test below
// compares literally.
ENGINE_JSON_RECORD(Lane, index, offset, tags)

struct LevelInfo {
  int mapID = 7;
  int playerCount = 4;
  bool night = false;
  double seed = 0.25;
  std::string title = "Untitled";
  std::vector<Lane> lanes;
  std::vector<std::vector<int>> grid;
  Lane bonus;
};
ENGINE_JSON_RECORD(LevelInfo, mapID, playerCount, night, seed, title, lanes, grid, bonus)

struct Small {
  // An int8_t is a character type in C++, yet it must be read as a number: -128 comes back as
  // -128.
  std::int8_t tiny = 0;
  unsigned count = 0;
  float speed = 0;
};
ENGINE_JSON_RECORD(Small, tiny, count, speed)

TEST(JsonTest, NestedRecordsAndListsRoundTrip) {
  LevelInfo in;
  in.mapID = 12;
  // Zero differs from the default of 4, so a writer that dropped zeros would be noticed.
  in.playerCount = 0;
  in.night = true;
  // Needs 17 significant digits, 0.30000000000000004, to come back as the same double.
  in.seed = 0.1 + 0.2;
  in.title = "Quai \"7\" \xC3\xA9t\xC3\xA9";
  in.lanes = {{0, -1.25f, {"start", "wide"}}, {3, 0.1f, {}}};
  // The empty inner list must keep its place between the other two.
  in.grid = {{1, 2}, {}, {-3}};
  in.bonus = {9, 2.5f, {"gold"}};

  const std::string text = engine::ToJson(in);
  std::string error;
  const auto out = engine::FromJson<LevelInfo>(text, &error);
  ASSERT_TRUE(out) << error;
  EXPECT_EQ(out->mapID, 12);
  EXPECT_EQ(out->playerCount, 0);
  EXPECT_TRUE(out->night);
  EXPECT_EQ(out->seed, 0.1 + 0.2);
  EXPECT_EQ(out->title, in.title);
  ASSERT_EQ(out->lanes.size(), 2u);
  EXPECT_EQ(out->lanes[0].offset, -1.25f);
  EXPECT_EQ(out->lanes[0].tags, (std::vector<std::string>{"start", "wide"}));
  EXPECT_EQ(out->lanes[1].index, 3);
  EXPECT_EQ(out->lanes[1].offset, 0.1f);
  EXPECT_EQ(out->grid, in.grid);
  EXPECT_EQ(out->bonus.tags, std::vector<std::string>{"gold"});
  // Writing the result again also covers the fields not compared one by one above, such as the
  // first lane's index.
  EXPECT_EQ(engine::ToJson(*out), text);
}

TEST(JsonTest, WritesCompactInDeclarationOrderWithShortFloats) {
  const Lane lane{2, 0.1f, {"a"}};
  EXPECT_EQ(engine::ToJson(lane), R"({"index":2,"offset":0.1,"tags":["a"]})");
  // Whole floats keep a ".0", so 1.0f is written as 1.0 and not as 1.
  EXPECT_EQ(engine::ToJson(std::vector<float>{1.0f, 0.02f, -3.5f}), "[1.0,0.02,-3.5]");
}

TEST(JsonTest, FloatsReadBackBitIdentical) {
  const float cases[] = {0.1f,
                         1.0f / 3.0f,
                         -0.0f,
                         16777217.0f,
                         1e-45f,  // smallest denormal
                         std::numeric_limits<float>::min(),
                         std::numeric_limits<float>::max(),
                         -std::numeric_limits<float>::max(),
                         std::nextafter(1.0f, 2.0f),
                         123456.79f};
  for (float f : cases) {
    const auto back = engine::FromJson<std::vector<float>>(engine::ToJson(std::vector<float>{f}));
    ASSERT_TRUE(back) << f;
    // Compares bits because == holds between -0.0f and 0.0f and would miss a lost sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back->at(0)), std::bit_cast<std::uint32_t>(f)) << f;
  }
  const double d = 0.1 + 0.2;
  // An empty optional never equals a value, so a failed read fails here too.
  EXPECT_EQ(engine::FromJson<double>(engine::ToJson(d)), d);
}

TEST(JsonTest, MissingFieldsKeepDefaultsAndUnknownKeysAreIgnored) {
  const auto info = engine::FromJson<LevelInfo>(
      R"({"playerCount":2,"future":{"x":[1,2]},"lanes":[{"tags":["x"]}],"bonus":{"index":5}})");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->mapID, 7);
  EXPECT_EQ(info->playerCount, 2);
  EXPECT_EQ(info->title, "Untitled");
  EXPECT_EQ(info->seed, 0.25);
  ASSERT_EQ(info->lanes.size(), 1u);
  // List elements start from Lane's own defaults, so a lane that gives only tags still has index
  // -1 and offset 0.5.
  EXPECT_EQ(info->lanes[0].index, -1);
  EXPECT_EQ(info->lanes[0].offset, 0.5f);
  EXPECT_EQ(info->bonus.index, 5);
  EXPECT_EQ(info->bonus.offset, 0.5f);

  const auto empty = engine::FromJson<LevelInfo>("{}");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->mapID, 7);
  EXPECT_TRUE(empty->lanes.empty());
}

TEST(JsonTest, BadInputGivesNulloptWithReason) {
  struct Case {
    const char* text;
    // Only a part of the message is matched. For a wrong value it starts with the path to it,
    // counting from zero: lanes[1].offset is in the second lane.
    const char* errorPart;
  };
  const Case cases[] = {
      {"", "parse error"},
      {"{\"mapID\":", "parse error"},
      {"{\"mapID\":1,}", "parse error"},
      {"{\"mapID\":1} trailing", "parse error"},
      {"{\"mapID\":1e999}", "overflow"},
      {"[1,2]", "(root): expected object, got array"},
      {"{\"mapID\":\"12\"}", "mapID: expected integer, got string"},
      {"{\"mapID\":2.5}", "mapID: expected integer, got float"},
      {"{\"mapID\":true}", "mapID: expected integer, got boolean"},
      {"{\"mapID\":3000000000}", "mapID: integer out of range"},
      {"{\"mapID\":null}", "mapID: expected integer, got null"},
      {"{\"night\":1}", "night: expected bool, got integer"},
      {"{\"title\":5}", "title: expected string, got integer"},
      {"{\"lanes\":{}}", "lanes: expected array, got object"},
      {"{\"lanes\":[{},{\"offset\":\"x\"}]}", "lanes[1].offset: expected number, got string"},
      {"{\"grid\":[[1],[2,\"3\"]]}", "grid[1][1]: expected integer, got string"},
      {"{\"bonus\":[]}", "bonus: expected object, got array"},
      {"{\"bonus\":{\"tags\":[1]}}", "bonus.tags[0]: expected string, got integer"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(engine::FromJson<LevelInfo>(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.text << " -> " << error;
    // The error pointer is optional, and leaving it out must not change the result.
    EXPECT_FALSE(engine::FromJson<LevelInfo>(c.text)) << c.text;  // no error sink: still fine
  }
}

TEST(JsonTest, NumbersMustFitTheFieldType) {
  struct Case {
    const char* text;
    bool ok;
  };
  // Limits are tried on both sides: 4294967295 is the largest 32-bit unsigned value and one more
  // is refused, as are 128 and -129 for the 8-bit field. Nothing is clamped or wrapped, and one
  // unfit field fails the whole record.
  const Case cases[] = {
      {R"({"tiny":-128,"count":4294967295})", true},
      {R"({"tiny":127.0})", true},  // integral float from a double-only writer
      {R"({"tiny":128})", false},
      {R"({"tiny":-129})", false},
      {R"({"count":-1})", false},
      {R"({"count":4294967296})", false},
      {R"({"count":1e300})", false},
      {R"({"speed":3.4028235e38})", true},  // FLT_MAX's shortest text, a hair above it
      {R"({"speed":3.5e38})", false},
      {R"({"speed":7})", true},
  };
  for (const Case& c : cases) {
    const auto small = engine::FromJson<Small>(c.text);
    EXPECT_EQ(small.has_value(), c.ok) << c.text;
  }
  // The accepted text must land on the largest float itself, not on infinity.
  EXPECT_EQ(engine::FromJson<Small>(R"({"speed":3.4028235e38})")->speed,
            std::numeric_limits<float>::max());
  EXPECT_EQ(engine::FromJson<Small>(R"({"tiny":-128})")->tiny, -128);
}

TEST(JsonTest, InvalidUtf8IsReplacedRatherThanThrown) {
  Lane lane;
  // The byte FF never occurs in valid UTF-8.
  lane.tags = {"ok\xFF"};
  std::string text;
  ASSERT_NO_THROW(text = engine::ToJson(lane));
  const auto back = engine::FromJson<Lane>(text);
  ASSERT_TRUE(back);
  // The one bad byte becomes U+FFFD, which takes three bytes, and the text before it is kept.
  EXPECT_EQ(back->tags[0], "ok\xEF\xBF\xBD");
}

}  // namespace jsontest
