// The bundled text document: every key the interface asks for, in all eleven languages.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "ui/MultiLanguageControl.h"

namespace {

using GameUI::Language;
using GameUI::MultiLanguageControl;

// Every key the interface looks up; "newPersonelRecord" is spelled as the panels ask for it.
constexpr const char* kKeys[] = {"tapToStart",
                                 "newMapUnlocked",
                                 "ok",
                                 "collectCoins",
                                 "youEarned",
                                 "playAgain",
                                 "nextRace",
                                 "rateUs",
                                 "dontRate",
                                 "rate",
                                 "leaderboard",
                                 "raceAgain",
                                 "seasonCompleted",
                                 "nextGame",
                                 "exit",
                                 "waitingOthers",
                                 "finalLap",
                                 "loading",
                                 "bonus",
                                 "level",
                                 "lap",
                                 "passSeasonsTo",
                                 "worldRecord",
                                 "personalRecord",
                                 "percentile",
                                 "breakRecord",
                                 "finishTime",
                                 "newPersonelRecord",
                                 "newWorldRecord",
                                 "percentSentence",
                                 "eliminateText",
                                 "lastManTip1",
                                 "genericTip1",
                                 "genericTip2",
                                 "classicModeTip1",
                                 "lastManStanding",
                                 "classicMode",
                                 "use",
                                 "itemInUse"};

// The placeholders each template must keep; other texts must hold neither, or the panels'
// replacements would garble them.
struct Template {
  // Has to be spelled as in kKeys: the test looks rows up by key, so a row that matches no key
  // there is never used.
  const char* key;
  // True when the text must contain '*'; false means it must not.
  bool star;
  // The same rule for '#'.
  bool hash;
};
// Keys without a row here count as plain texts and must contain neither sign.
constexpr Template kTemplates[] = {{"percentSentence", true, true},
                                   {"eliminateText", true, false},
                                   {"classicModeTip1", true, false}};

// Runs the control alone in a bare scene and switches it through the languages, reading every key
// after each switch. The lookups go through the static table that the switch refills, so they must
// follow SetCurrentLanguage within the same round.
TEST(LangTextsTest, EveryKeyInEveryLanguageWithItsPlaceholders) {
  engine::Log::SetEchoToStderr(false);
  engine::Prefs::UseMemoryOnly();
  engine::Scene scene("race");
  auto* control = scene.CreateGameObject("lang")->AddComponent<MultiLanguageControl>();
  scene.Step();
  for (Language language : GameUI::kAllLanguages) {
    SCOPED_TRACE(std::string(GameUI::LanguageCode(language)));
    // Created anew for each language, so a load error logged for one is not blamed on the next.
    engine::LogCapture log;
    control->SetCurrentLanguage(language);
    EXPECT_FALSE(log.Contains("Couldnt Load Xml"));
    // Together with the lookups below this works both ways: each listed key must be found, and
    // equal counts leave no room for an entry the list does not know. A key listed twice in kKeys
    // would break the count.
    EXPECT_EQ(MultiLanguageControl::texts->size(), std::size(kKeys));
    for (const char* key : kKeys) {
      SCOPED_TRACE(key);
      const std::string text = MultiLanguageControl::GetText(key);
      // GetText reports a problem inside the string it returns, so a bad key shows up as wording
      // and has to be searched for.
      EXPECT_EQ(text.find("No Text"), std::string::npos) << text;
      EXPECT_EQ(text.find("multiple times"), std::string::npos) << text;
      bool star = false, hash = false;
      // Both flags start false for each key and change only if a template row matches.
      for (const Template& t : kTemplates)
        if (std::string_view(t.key) == key) star = t.star, hash = t.hash;
      // Compares presence with expectation in both directions. For "eliminateText", star is true
      // and hash false, so a translation fails if it loses its '*' and also if it gains a '#'.
      EXPECT_EQ(text.find('*') != std::string::npos, star) << text;
      EXPECT_EQ(text.find('#') != std::string::npos, hash) << text;
    }
  }
  // The echo setting is static and there is no fixture here to restore it. The checks above are
  // all EXPECTs, so a failed one does not skip this line.
  engine::Log::SetEchoToStderr(true);
}

}  // namespace
