// Every shown text of every panel, in each of the 11 interface languages, laid out with the
// window's own fonts: none is cut by the canvas's edge, none lies under an opaque quad drawn
// after it (its own parents and children aside), and none runs past the button it labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/interface/Interface.h"
#include "content/interface/LoadingPanelGone.h"
#include "content/scene/RaceScene.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/services/Platform.h"
#include "engine/ui/Ui.h"
#include "engine/window/TextAtlas.h"
#include "engine/window/Viewer.h"
#include "ui/BonusFinishUi.h"
#include "ui/FinalLapTextAnim.h"
#include "ui/GamePlayUi.h"
#include "ui/UiManagerNew.h"

namespace {

using engine::DrawItem;
using engine::GameObject;
using engine::Rect;
using engine::UiSystem;

constexpr float kWidth = 1920, kHeight = 1080;  // the reference canvas, one pixel a unit
// Within lets a rectangle stick out by this much and Overlap ignores an intersection this narrow,
// so raising it loosens both checks.
constexpr float kSlack = 2;                     // pixels of antialiased edge

const char* const kLanguages[] = {"English", "Turkish",  "Russian",    "Chinese",
                                  "Korean",  "Japanese", "Portuguese", "German",
                                  "French",  "Spanish",  "Italian"};

// One state of the interface to measure. The test calls show on a freshly built scene and steps
// once afterwards, so show has to bring the panel to its final look without waiting for
// animations. The name goes into the failure trace, and the test compares it with "finish, every
// choice" to pick the branch that tries the buttons singly, so that name must change in both
// places.
struct Screen {
  const char* name;
  std::function<void(content::Interface&)> show;
};

void Shown(GameObject* go) {
  go->SetActive(true);
}

const Screen kScreens[] = {
    {"main menu", [](content::Interface&) {}},
    {"new map popup", [](content::Interface& ui) { Shown(ui.mainMenuUi->popupPanel); }},
    {"main menu bonus title",
     [](content::Interface& ui) {
       ui.mainMenuUi->progressBarScript->GetGameObject().SetActive(false);
       // The English title is used only when the object exists and the platform language is
       // English; otherwise the foreign one is switched on. The choice is made at call time, so it
       // follows the language Build has set.
       const bool english = ui.mainMenuUi->bonusLevelTitle != nullptr &&
                            engine::PlatformServices::SystemLanguage() == "English";
       (english ? ui.mainMenuUi->bonusLevelTitle : ui.mainMenuUi->bonusLevelTitleForeign)
           ->SetActive(true);
     }},
    {"store", [](content::Interface& ui) { UiSystem::Press(ui.mainMenuUi->openStoreButton); }},
    {"search", [](content::Interface& ui) { ui.manager->ShowPanel(GameUI::PanelType::Search); }},
    {"race",
     [](content::Interface& ui) {
       ui.manager->ShowPanel(GameUI::PanelType::GamePlay);
       ui.gamePlay->SetEliminateInfo(1, "CoolCat42", engine::Color::White());
     }},
    {"race, final lap",
     [](content::Interface& ui) {
       ui.manager->ShowPanel(GameUI::PanelType::GamePlay);
       ui.gamePlay->SetLapCount(2, 3);
       GameUI::FinalLapTextAnim& banner = *ui.gamePlay->finalLapTextAnim;
       // Full scale is set by hand because only one step follows: the banner is to be measured at
       // its full size, not at whatever point its animation has reached. Both the letters and the
       // foreign text get it, whichever of them the language shows.
       for (engine::Transform* letter : banner.letters)
         letter->SetLocalScale(engine::Vector3::One());
       banner.finalLapTextForeign->SetLocalScale(engine::Vector3::One());
     }},
    {"finish", [](content::Interface& ui) { ui.manager->ShowPanel(GameUI::PanelType::Finish); }},
    {"finish, every choice",
     [](content::Interface& ui) {
       ui.manager->ShowPanel(GameUI::PanelType::Finish);
       GameUI::FinishUi& f = *ui.finish;
       f.FillRecordLine(0);
       // All four go dark here so that the test can light them one by one. Lit together in the
       // same place, one button's opaque quad could be reported as covering another's label.
       for (engine::Button* b : {f.tryAgainWithoutVideoButton, f.tryAgainVideoButton,
                                 f.seasonCompletedButton, f.nextMatchButton})
         b->GetGameObject().SetActive(false);
     }},
    {"world records",
     [](content::Interface& ui) { ui.manager->ShowPanel(GameUI::PanelType::WorldRecord); }},
    {"world record detail",
     [](content::Interface& ui) {
       ui.manager->ShowPanel(GameUI::PanelType::WorldRecord);
       ui.worldRecord->SetSearchPanel(0);
       ui.worldRecord->ShowSearchView();
     }},
    {"world record result",
     [](content::Interface& ui) {
       ui.manager->ShowPanel(GameUI::PanelType::WorldRecord);
       ui.worldRecord->SetEndPanel();
       ui.worldRecord->ShowEndView();
     }},
    {"rate us", [](content::Interface& ui) { Shown(ui.rateUsPanel); }},
    {"bonus loading",
     [](content::Interface& ui) {
       Shown(&ui.bonusLoading->GetGameObject());
       for (engine::Transform* letter : ui.bonusLoading->bonusLetters)
         letter->SetLocalScale(engine::Vector3::One());
     }},
    {"bonus finish",
     [](content::Interface& ui) {
       Shown(&ui.bonusFinish->GetGameObject());
       ui.bonusFinish->SetupPanel(1250);
     }},
};

// Each of the finish panel's choices takes the same place in turn.
struct Choice {
  const char* name;
  // A pointer to member rather than a button, because this table exists before any scene does. The
  // test resolves it against the finish panel of the scene just built.
  engine::Button* GameUI::FinishUi::*button;
};
const Choice kChoices[] = {{"try again", &GameUI::FinishUi::tryAgainWithoutVideoButton},
                           {"try again with video", &GameUI::FinishUi::tryAgainVideoButton},
                           {"season completed", &GameUI::FinishUi::seasonCompletedButton},
                           {"next match", &GameUI::FinishUi::nextMatchButton}};

// The slack is granted outwards on all four sides. With the canvas's right edge at 960, ink
// reaching 962 still passes and ink reaching 963 does not.
bool Within(const Rect& inner, const Rect& outer) {
  return inner.xMin() >= outer.xMin() - kSlack && inner.xMax() <= outer.xMax() + kSlack &&
         inner.yMin() >= outer.yMin() - kSlack && inner.yMax() <= outer.yMax() + kSlack;
}

// The rectangles must share more than the slack on both axes. If a ends at x = 100, a b starting
// at 98 only touches it, since 98 < 98 is false, while one starting at 97 overlaps.
bool Overlap(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() - kSlack && b.xMin() < a.xMax() - kSlack &&
         a.yMin() < b.yMax() - kSlack && b.yMin() < a.yMax() - kSlack;
}

// Tested in both directions, so a label is not reported for its button's background nor for a quad
// nested under the label itself. Siblings are not exempt.
bool Related(const GameObject& a, const GameObject& b) {
  return a.GetTransform().IsChildOf(b.GetTransform()) ||
         b.GetTransform().IsChildOf(a.GetTransform());
}

// Canvas units (origin at the centre, y up) to the atlas's pixels (origin top-left, y down).
Rect ToTopLeft(const Rect& r) {
  // The y axis flips, so the height is subtracted too: the result must name the top edge, not the
  // bottom one. A 200 by 100 rectangle at (-960, 440) touches the canvas's top-left corner and
  // becomes (0, 0).
  return {r.x + kWidth / 2, kHeight / 2 - r.y - r.height, r.width, r.height};
}

class TextFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a value already present in the environment. It is set before the
    // viewer opens because Mesa reads it when it sets up its driver.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    engine::Log::SetEchoToStderr(false);
    std::string error;
    viewer = engine::window::Viewer::Open({.width = 1280, .height = 720, .hidden = true}, error);
    ASSERT_NE(viewer, nullptr) << error;
    ASSERT_TRUE(atlas.Init(error)) << error;
  }
  void TearDown() override {
    // The scene goes first, while the test's language and services are still in place. The calls
    // after it restore process-wide state that later tests in the same program would otherwise
    // inherit.
    scene.reset();
    engine::PlatformServices::SetSystemLanguage("");
    engine::PlatformServices::ResetToDefaults();
    engine::Log::SetEchoToStderr(true);
  }

  void Build(const char* language) {
    // Preferences kept in memory and a fixed random seed make the builds repeatable, and the
    // language is set before the scene is built so that the panels start out in it.
    engine::Prefs::UseMemoryOnly();
    engine::Random::InitState(3);
    engine::PlatformServices::SetSystemLanguage(language);
    // Released before the next line because make_unique would otherwise construct the new scene
    // while the old one is still alive.
    scene.reset();
    scene = std::make_unique<engine::Scene>("race");
    race = content::BuildRaceScene(*scene);
    scene->Settings().frameTime = content::kFrameTime;
    engine::Time::SetFixedDeltaTime(content::kFrameTime);
    ASSERT_TRUE(content::StepThroughLoading(*scene));
    loadingPanel = interface_test::StepUntilLoadingPanelGone(*scene, race.ui, 300);
  }
  engine::Handle<GameObject> loadingPanel;

  // Where the text's glyphs land, canvas units; empty when it draws none.
  Rect Ink(const DrawItem& item) {
    const auto* text = dynamic_cast<const engine::Text*>(item.source);
    // The buffer is a member reused from text to text; leftovers would stretch this text's bounds.
    glyphs.clear();
    atlas.Layout(item.runs, item.color, item.font.get(), item.fontSize, ToTopLeft(item.rect),
                 text ? text->alignment : engine::TextAnchor::MiddleCenter, glyphs);
    if (glyphs.empty()) return {};
    // The bounds start inside out, so the first glyph replaces all four.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const engine::window::GlyphQuad& g : glyphs) {
      x0 = std::min(x0, g.rect.x);
      y0 = std::min(y0, g.rect.y);
      x1 = std::max(x1, g.rect.x + g.rect.width);
      y1 = std::max(y1, g.rect.y + g.rect.height);
    }
    // Back to canvas units, y up.
    return Rect::MinMaxRect(x0 - kWidth / 2, kHeight / 2 - y1, x1 - kWidth / 2, kHeight / 2 - y0);
  }

  // Every fault of the canvas's texts as drawn now.
  std::vector<std::string> Faults() {
    std::vector<std::string> out;
    // The finish choices are switched on and off without a scene step in between, so the layout
    // has to be brought up to date here before rectangles are read.
    UiSystem::Of(*scene).ForceLayout();
    const engine::Canvas& canvas = *race.ui.canvas;
    const std::vector<DrawItem> items = UiSystem::BuildDrawList(canvas);
    const Rect screen{-kWidth / 2, -kHeight / 2, kWidth, kHeight};
    for (size_t i = 0; i < items.size(); ++i) {
      const DrawItem& item = items[i];
      if (item.kind != DrawItem::Kind::Text) continue;
      const Rect ink = Ink(item);
      if (ink.width <= 0) continue;
      const GameObject& go = item.source->GetGameObject();
      const auto* text = static_cast<const engine::Text*>(item.source);
      const std::string what = go.Name() + " \"" + text->PlainText() + "\" (ink " +
                               std::to_string(ink.xMin()) + ".." + std::to_string(ink.xMax()) +
                               ", " + std::to_string(ink.yMin()) + ".." +
                               std::to_string(ink.yMax()) + ")";
      if (!Within(ink, screen)) out.push_back(what + " is cut by the screen's edge");
      // Climbs from the text's parent and stops at the nearest button, so an outer button round it
      // is not consulted. A text with no button above it skips this check.
      for (const engine::Transform* t = go.GetTransform().Parent(); t; t = t->Parent())
        if (t->GetGameObject().GetComponent<engine::Button>()) {
          // Taken relative to the canvas, so that it is in the same units as the ink.
          const Rect button =
              engine::EnsureRectTransform(const_cast<GameObject&>(t->GetGameObject()))
                  .RectIn(canvas.GetTransform());
          if (!Within(ink, button))
            out.push_back(what + " runs past its button " + t->GetGameObject().Name());
          break;
        }
      // The list is in drawing order, so only later items can hide this text. The search ends at
      // the first one that does: a text gives at most one covering fault, besides its edge and
      // button faults.
      for (size_t j = i + 1; j < items.size(); ++j) {
        const DrawItem& over = items[j];
        // The tint's alpha decides: at 0.98 a quad counts as see-through and is passed over.
        if (over.kind != DrawItem::Kind::Quad || over.color.a < 0.99f) continue;
        if (Related(go, over.source->GetGameObject()) || !Overlap(ink, over.rect)) continue;
        if (InOverlay(over.source->GetGameObject())) continue;  // covers the screen on purpose
        out.push_back(what + " is covered by " + over.source->GetGameObject().Name());
        break;
      }
    }
    return out;
  }

  // The loading screens and popups that are drawn over a panel while they are up.
  bool InOverlay(const GameObject& go) const {
    const content::Interface& ui = race.ui;
    for (const GameObject* overlay :
         {loadingPanel.Get(), ui.rateUsPanel, &ui.bonusLoading->GetGameObject(),
          &ui.bonusFinish->GetGameObject(), ui.mainMenuUi->popupPanel})
      if (overlay && go.GetTransform().IsChildOf(overlay->GetTransform())) return true;
    return false;
  }

  // Members are destroyed in reverse order, so the atlas goes while the viewer is still open; keep
  // the viewer declared first.
  std::unique_ptr<engine::window::Viewer> viewer;
  engine::window::TextAtlas atlas;
  std::vector<engine::window::GlyphQuad> glyphs;
  std::unique_ptr<engine::Scene> scene;
  // Its pointers lead into the scene, so they are good only until the next Build or TearDown.
  content::RaceScene race;
};

// A fresh scene is built for each pair, 11 languages by 15 screens or 165 builds, so nothing one
// screen switches on can leak into the next. Faults are added as non-fatal failures, so one run
// lists them all, with language and screen in the trace.
TEST_F(TextFitTest, NoShownTextOfAnyPanelIsCutCoveredOrWiderThanItsButtonInAnyLanguage) {
  for (const char* language : kLanguages) {
    for (const Screen& screen : kScreens) {
      SCOPED_TRACE(std::string(language) + ", " + screen.name);
      Build(language);
      screen.show(race.ui);
      scene->Step();
      if (std::string(screen.name) == "finish, every choice") {
        for (const Choice& choice : kChoices) {
          SCOPED_TRACE(choice.name);
          engine::Button* shown = race.ui.finish->*choice.button;
          shown->GetGameObject().SetActive(true);
          for (const std::string& fault : Faults()) ADD_FAILURE() << fault;
          // Hidden again so that the next choice is measured alone.
          shown->GetGameObject().SetActive(false);
        }
        continue;
      }
      for (const std::string& fault : Faults()) ADD_FAILURE() << fault;
    }
  }
}

}  // namespace
