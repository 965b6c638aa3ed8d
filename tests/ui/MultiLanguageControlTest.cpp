// Localisation: language from the device, the text document's rules, failed loads, fonts.
#include "ui/MultiLanguageControl.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/render/TextMesh.h"
#include "engine/services/Platform.h"
#include "engine/ui/Ui.h"

namespace GameUI {
namespace {

using engine::Text;

// Each entry carries one rule: an empty EN node, a key repeated across entries, a node repeated
// inside one entry, another element with a known name, an entry without a key, and nested markup.
// ZH, PT and KO have no text at all, which the tests for missing texts rely on.
constexpr const char* kFixture = R"(<?xml version="1.0" encoding="utf-8"?>
<Doc>
  <Entries>
    <TextKey name="tapToStart"><EN></EN><TR>Başla</TR></TextKey>
    <TextKey name="ok"><EN>OK</EN><RU>ОК</RU></TextKey>
    <TextKey name="ok"><EN>Okay</EN><TR>Tamam</TR></TextKey>
    <TextKey name="lap"><EN>Lap</EN><EN>Round</EN><TR>Tur</TR><RU>Круг</RU></TextKey>
    <Note name="lap"><EN>not an entry</EN></Note>
    <TextKey><EN>an entry without a key</EN></TextKey>
    <TextKey name="finalLap"><EN>Final <b>Lap</b>!</EN><TR>Son Tur</TR></TextKey>
  </Entries>
</Doc>)";

class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEchoToStderr(false);
    engine::Log::SetEchoToStdout(false);
    // The control saves its language code in the preferences, so memory-only storage keeps the
    // test from touching stored settings.
    engine::Prefs::UseMemoryOnly();
    scene = std::make_unique<engine::Scene>("race");
    engine::Resources::OverrideText("LangTexts", kFixture);
  }
  void TearDown() override {
    // The scene goes first, while the log echo is still off and the platform settings its objects
    // started with are still in place.
    scene.reset();
    engine::PlatformServices::ResetToDefaults();
    engine::Log::SetEchoToStderr(true);
    engine::Log::SetEchoToStdout(true);
  }

  // The control with the default font sets and two of its interface texts, started.
  MultiLanguageControl* Start(const char* systemLanguage) {
    // The control picks its language, fonts and texts in its first step, so the system language
    // and all its fields have to be set before Step.
    engine::PlatformServices::SetSystemLanguage(systemLanguage);
    control = scene->CreateGameObject("lang")->AddComponent<MultiLanguageControl>();
    control->allFonts = DefaultLanguageFonts();
    control->tapToStartText = NewText("tapToStart");
    control->loadingBonusText = NewText("loading");
    control->finalLapTextUnderlay = NewText("finalLapUnderlay");
    control->finalLapText = NewText("finalLap");
    scene->Step();
    return control;
  }
  Text* NewText(const char* name, engine::GameObject* parent = nullptr) {
    return scene->CreateGameObject(name, parent ? &parent->GetTransform() : nullptr)
        ->AddComponent<Text>();
  }
  // The reference points into allFonts and holds only while that vector is unchanged. A missing
  // set throws, which fails the test at the lookup.
  const LanguageFont& FontsOf(Language l) const {
    for (const LanguageFont& f : control->allFonts)
      if (f.languageType == l) return f;
    throw std::logic_error("no font set");
  }

  std::unique_ptr<engine::Scene> scene;
  MultiLanguageControl* control = nullptr;
};

TEST_F(LanguageTest, DeviceLanguagePicksTextsFontSetAndSavedCode) {
  struct Case {
    const char* system;
    Language language;
    Language font;
    const char* saved;
    const char* lap;
  };
  // Language and font set are separate choices: Turkish and Portuguese keep their own language but
  // use the EN set, while Dutch falls back to English altogether and is saved as EN.
  const Case cases[] = {
      // No ZH text at all: the empty table must not reload from inside its own load.
      {"Chinese Traditional", Language::ZH, Language::ZH, "ZH", "lap[ZH] No Text defined"},
      {"Portuguese", Language::PT, Language::EN, "PT", "lap[PT] No Text defined"},
      {"Dutch", Language::EN, Language::EN, "EN", "Lap"},
      {"Turkish", Language::TR, Language::EN, "TR", "Tur"},
      {"Russian", Language::RU, Language::RU, "RU", "Круг"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system);
    // A second control in the same scene would remove itself, so each case gets a new scene. The
    // control pointer of the old scene is dead from here until Start replaces it.
    scene = std::make_unique<engine::Scene>("race");
    engine::Resources::OverrideText("LangTexts", kFixture);
    Start(c.system);
    EXPECT_EQ(control->CurrentLanguage(), c.language);
    ASSERT_NE(control->CurrentFont(), nullptr);
    EXPECT_EQ(control->CurrentFont()->languageType, c.font);
    EXPECT_EQ(engine::Prefs::GetString("CurrentLang"), c.saved);
    EXPECT_EQ(MultiLanguageControl::GetText("lap"), c.lap);
  }
}

TEST_F(LanguageTest, DocumentRulesPerLanguage) {
  Start("English");
  struct Case {
    Language language;
    const char* key;
    const char* text;
  };
  // Duplicates are counted per language: "ok" has EN in two entries and yields the message, but
  // its single RU or TR text is returned as usual. An empty node and an absent one give different
  // messages. Markup inside a node is dropped and its text kept, so three pieces join to "Final
  // Lap!".
  const Case cases[] = {
      {Language::EN, "tapToStart", "No Text for tapToStart found"},
      {Language::EN, "ok", "ok has been found multiple times in the XML allowed only once!"},
      {Language::TR, "ok", "Tamam"},  // only the second entry has TR: no duplicate
      {Language::RU, "ok", "ОК"},
      {Language::EN, "lap", "Lap"},  // the first EN node of the entry
      {Language::EN, "finalLap", "Final Lap!"},
      {Language::RU, "finalLap", "finalLap[RU] No Text defined"},
      {Language::RU, "noSuchKey", "noSuchKey[RU] No Text defined"},
      {Language::TR, "tapToStart", "Başla"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    control->SetCurrentLanguage(c.language);
    EXPECT_EQ(MultiLanguageControl::GetText(c.key), c.text);
  }
  // The interface texts follow each load; a row of two gives both the same text.
  control->SetCurrentLanguage(Language::TR);
  EXPECT_EQ(control->tapToStartText->text(), "Başla");
  EXPECT_EQ(control->finalLapText->text(), "Son Tur");
  EXPECT_EQ(control->finalLapTextUnderlay->text(), "Son Tur");
  // The dots are added to whatever the lookup returns, even to the message for a missing text.
  EXPECT_EQ(control->loadingBonusText->text(), "loading[TR] No Text defined...");
}

TEST_F(LanguageTest, UnreadableDocumentKeepsTheTableAndRaisesNothing) {
  Start("English");
  int raised = 0;
  MultiLanguageControl::OnLanguageChanged.Add([&] { ++raised; });
  control->SetCurrentLanguage(Language::TR);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(MultiLanguageControl::GetText("lap"), "Tur");

  // The three fail in different ways: XML cut off in the middle, well-formed XML without entries,
  // and text that is no XML. Each has to end in the same single log line.
  const char* broken[] = {"<Doc><Entries><TextKey name=\"lap\">", "<Doc/>", "not xml at all"};
  for (const char* doc : broken) {
    SCOPED_TRACE(doc);
    engine::Resources::OverrideText("LangTexts", doc);
    // A new capture for each document keeps the count at one. The ASSERT guards the access to the
    // first line below.
    engine::LogCapture log;
    control->SetCurrentLanguage(Language::RU);
    ASSERT_EQ(log.Count("Couldnt Load Xml"), 1);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Output);
    // Russian was requested, yet the Turkish text stays: the old table is replaced only by a
    // successful load, and listeners hear nothing of the failed one.
    EXPECT_EQ(MultiLanguageControl::GetText("lap"), "Tur");
    EXPECT_EQ(control->tapToStartText->text(), "Başla");
    EXPECT_EQ(raised, 1);
  }
  engine::Resources::OverrideText("LangTexts", std::nullopt);  // no document at all
  engine::LogCapture log;
  control->SetCurrentLanguage(Language::EN);
  EXPECT_TRUE(log.Contains("Couldnt Load Xml"));
  EXPECT_EQ(MultiLanguageControl::GetText("lap"), "Tur");
}

TEST_F(LanguageTest, ScriptChangeRefontsEveryTextAndKeepsMaterialRoles) {
  // Texts made before the control starts, as the scene holds them.
  engine::GameObject* hidden = scene->CreateGameObject("hiddenPanel");
  Text* inactive = NewText("inactive", hidden);
  Text* title = NewText("title");
  Text* plain = NewText("plain");
  auto* label = scene->CreateGameObject("nameTag")->AddComponent<engine::TextMesh>();
  // Roles are found by comparing materials with those in the control's own sets. A material from
  // this separate copy matches none of them, so plain should end up with the default role, just
  // like title with no material.
  const auto en = DefaultLanguageFonts();  // another copy: its materials belong to no set
  title->fontSharedMaterial = nullptr;
  plain->fontSharedMaterial = en[0].blackOutlineFontMaterial;
  // The panel is inactive before the control starts, so its text is reached only if the pass over
  // the scene includes inactive objects.
  hidden->SetActive(false);

  Start("Russian");
  const LanguageFont& ru = FontsOf(Language::RU);
  const LanguageFont& english = FontsOf(Language::EN);
  for (const Text* t : {inactive, title, plain, control->tapToStartText}) {
    EXPECT_EQ(t->font, ru.fontAsset);
    EXPECT_EQ(t->fontSharedMaterial, ru.defaultFontMaterial);  // unknown and none: default role
  }
  EXPECT_EQ(label->font, ru.fontAsset);
  EXPECT_EQ(label->fontSharedMaterial, ru.defaultFontMaterial);

  // Roles carry across a change of script, looked up in every set.
  title->fontSharedMaterial = english.titleUnderlayBlueFontMaterial;
  // Both fonts are set back to English so that the pass has something to change. The title's
  // English material must become the Russian one of the same role, while plain already has a
  // Russian material and must keep it.
  title->font = english.fontAsset;
  plain->fontSharedMaterial = ru.blackOutlineFontMaterial;
  plain->font = english.fontAsset;
  control->ChangeFontForAllTextsInScene();
  EXPECT_EQ(title->fontSharedMaterial, ru.titleUnderlayBlueFontMaterial);
  EXPECT_EQ(plain->fontSharedMaterial, ru.blackOutlineFontMaterial);

  // A language change keeps the font set; only the texts change.
  control->ChangeLanguage(Language::TR);
  // On a Turkish device the control would start with the EN set, as the device table shows.
  // Changing the language later leaves the set chosen at the start in place.
  EXPECT_EQ(control->CurrentFont()->languageType, Language::RU);
  EXPECT_EQ(title->font, ru.fontAsset);
  EXPECT_EQ(control->tapToStartText->text(), "Başla");

  // Texts made later get the font when asked.
  Text* card = NewText("card");
  // The card was made after the last pass over the scene, so nothing has given it a font yet.
  engine::Text* const selected[] = {card};
  control->ChangeFontsForSelectedTextsInScene(selected);
  EXPECT_EQ(card->font, ru.fontAsset);
}

TEST_F(LanguageTest, MissingFontSetKeepsTheFontsAndWarns) {
  engine::PlatformServices::SetSystemLanguage("Korean");
  control = scene->CreateGameObject("lang")->AddComponent<MultiLanguageControl>();
  control->allFonts = DefaultLanguageFonts();
  // The set is removed before the first step, when the control looks for it.
  std::erase_if(control->allFonts,
                [](const LanguageFont& f) { return f.languageType == Language::KO; });
  Text* t = NewText("plain");
  engine::LogCapture log;
  scene->Step();
  EXPECT_EQ(control->CurrentLanguage(), Language::KO);
  // The missing Korean set is not replaced by the English one, although Portuguese uses that set:
  // with no set there is no current font, and the text keeps the null font it had.
  EXPECT_EQ(control->CurrentFont(), nullptr);
  EXPECT_EQ(t->font, nullptr);
  EXPECT_TRUE(log.ContainsSubstring("no font set for KO"));
}

TEST_F(LanguageTest, SecondControlRemovesItselfAndLookupsBeforeStartReadEnglish) {
  // No control exists yet, so the static lookup has to load the table by itself, and it does so in
  // English.
  EXPECT_EQ(MultiLanguageControl::GetText("lap"), "Lap");
  Start("Turkish");
  // A handle is used because the second control is destroyed during the step. It then tests false,
  // where a raw pointer would dangle.
  engine::Handle<MultiLanguageControl> second =
      scene->CreateGameObject("lang2")->AddComponent<MultiLanguageControl>();
  scene->Step();
  EXPECT_FALSE(second);  // its object is gone
  EXPECT_EQ(MultiLanguageControl::Instance.Get(), control);
}

}  // namespace
}  // namespace GameUI
