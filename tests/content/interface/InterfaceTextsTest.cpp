// The complete interface scene hands every one of the localisation's interface texts a text of
// its own, and each shows its key's text in the device language.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "InterfaceFixture.h"
#include "engine/services/Platform.h"
#include "engine/ui/Graphic.h"
#include "ui/MultiLanguageControl.h"

namespace {

using GameUI::MultiLanguageControl;

// Walks a table that pairs each text reference of MultiLanguageControl with the key whose words it
// must show. The fixture makes the device language Turkish and only then lets the base fixture
// build the scene, so the control has to pick the language up by itself. The test reads every
// reference through its member pointer and compares the text on screen with what GetText returns
// for the key.
struct TextRef {
  engine::Text* MultiLanguageControl::*member;
  const char* name;
  const char* key;
};

// Stringizing the member gives each row a readable name next to its pointer, so a failure trace
// names the field and not just a row number.
#define REF(member, key) \
  { &MultiLanguageControl::member, #member, key }
const TextRef kRefs[] = {
    REF(tapToStartText, "tapToStart"),
    REF(newMapUnlockedText, "newMapUnlocked"),
    REF(newMapOkText, "ok"),
    REF(bonusTipText, "collectCoins"),
    REF(earnedBonusTitle, "youEarned"),
    REF(bonusRaceAgainText, "playAgain"),
    REF(bonusNextRaceText, "nextRace"),
    REF(rateUsTitle, "rateUs"),
    REF(dontRateButtonText, "dontRate"),
    REF(rateButtonText, "rate"),
    REF(leaderboardText, "leaderboard"),
    REF(tryAgainWithVideoText, "raceAgain"),
    REF(tryAgainText, "raceAgain"),
    REF(seasonCompletedText, "seasonCompleted"),
    REF(nextRaceText, "nextGame"),
    REF(returnToMainMenuText, "exit"),
    REF(waitingForOthersText, "waitingOthers"),
    REF(finalLapTextUnderlay, "finalLap"),
    REF(finalLapText, "finalLap"),
    REF(loadingBonusText, "loading"),
    REF(loadingBonusTitleUnderlay, "bonus"),
    REF(loadingBonusTitle, "bonus"),
    REF(loadingBonusLevelTextUnderlay, "level"),
    REF(loadingBonusLevelText, "level"),
    REF(bonusFinishTitleUnderlay, "bonus"),
    REF(bonusFinishTitle, "bonus"),
    REF(bonusFinishLevelTextUnderlay, "level"),
    REF(bonusFinishLevelText, "level"),
    REF(mainMenuBonusTextUnderlay, "bonus"),
    REF(mainMenuBonusText, "bonus"),
    REF(mainMenuBonusLevelTextUnderlay, "level"),
    REF(mainMenuBonusLevelText, "level"),
    REF(finishUiWorldRecordText, "worldRecord"),
    REF(finishUiPersonalRecordText, "personalRecord"),
    REF(selectedMapWorldRecordText, "worldRecord"),
    REF(selectedMapPersonalRecordText, "personalRecord"),
    REF(selectedMapPercentileText, "percentile"),
    REF(selectedMapBreakRecordText, "breakRecord"),
    REF(recordFinishRaceTimeText, "finishTime"),
    REF(recordFinishWorldRecordText, "worldRecord"),
    REF(recordFinishPersonalRecordText, "personalRecord"),
    REF(recordFinishPercentileText, "percentile"),
    REF(recordFinishPlayAgainText, "playAgain"),
    REF(gamePlayLapText, "lap"),
    REF(passSeasonText, "passSeasonsTo"),
};
#undef REF

struct InterfaceTextsTest : interface_test::InterfaceScene {
  void SetUp() override {
    // Must come before the base SetUp, which builds the scene and steps it through loading; set
    // later, the texts would already have been filled in.
    engine::PlatformServices::SetSystemLanguage("Turkish");
    InterfaceScene::SetUp();
  }
};

TEST_F(InterfaceTextsTest, EveryReferenceShowsItsTurkishText) {
  ASSERT_EQ(race.language->CurrentLanguage(), GameUI::Language::TR);
  // Ties the table to its known length: whoever adds or drops a row has to change this number too.
  ASSERT_EQ(std::size(kRefs), 45u);
  std::set<const engine::Text*> seen;
  for (const TextRef& ref : kRefs) {
    SCOPED_TRACE(ref.name);
    const engine::Text* text = race.language->*ref.member;
    ASSERT_NE(text, nullptr) << "not set by the scene";
    // Several keys repeat, such as "raceAgain" for both try-again texts, so equal words cannot
    // reveal two references wired to one object. Inserting the pointer can: a second insert of the
    // same one returns false.
    EXPECT_TRUE(seen.insert(text).second) << "shares its text with another reference";
    std::string expected = MultiLanguageControl::GetText(ref.key);
    EXPECT_EQ(expected.find("No Text"), std::string::npos) << "the document lacks " << ref.key;
    // The label for "loading" carries three dots that are not part of the looked-up text.
    if (std::string(ref.key) == "loading") expected += "...";
    EXPECT_EQ(text->text(), expected);
  }
  // Spot checks against the document, so a lookup gone wrong shows too.
  EXPECT_EQ(race.language->loadingBonusText->text(), "Yükleniyor...");
  EXPECT_EQ(race.language->finalLapText->text(), "Son Tur");
}

}  // namespace
