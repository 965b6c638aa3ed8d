// Texts compiled into the program, overrides in their place, and the captured output channel.
#include "engine/core/Resources.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// Text overrides last as long as the scene they were set under: a string replaces the built-in
// text, nullopt makes the lookup find nothing, and leaving the inner block destroys the scene and
// brings the built-in text back. The log test reads printed lines back through a capture object.
TEST(ResourcesTest, EmbeddedTextsAndOverridesThatGoAtSceneTeardown) {
  const auto lang = Resources::LoadText("LangTexts");
  ASSERT_TRUE(lang.has_value());
  EXPECT_TRUE(lang->starts_with("<?xml"));
  EXPECT_FALSE(Resources::LoadText("NoSuchText").has_value());
  {
    Scene scene;
    Resources::OverrideText("LangTexts", "<broken");
    EXPECT_EQ(Resources::LoadText("LangTexts"), "<broken");
    Resources::OverrideText("LangTexts", std::nullopt);
    EXPECT_FALSE(Resources::LoadText("LangTexts").has_value());
  }
  EXPECT_EQ(Resources::LoadText("LangTexts"), lang);
}

TEST(LogTest, PrintedLinesAreCapturedAsOutput) {
  LogCapture log;
  // The echo switch belongs to Log, not to the capture, so it is turned back on before the
  // assertion below can leave the test.
  Log::SetEchoToStdout(false);
  Log::Print("Couldnt Load Xml");
  Log::SetEchoToStdout(true);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Output);
  EXPECT_TRUE(log.Contains("Couldnt Load Xml"));
}

}  // namespace
}  // namespace engine
