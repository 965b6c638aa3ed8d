/*
 * Builds the race game's whole interface in code: a camera for the UI layer, one canvas with its
 * panels, and a stand of runners placed in the world for the search screen. BuildInterface runs
 * the builder's panel methods in a fixed order, and they share one Interface struct: each stores
 * the pointers that later steps, the manager and the text binding pick up. The order matters,
 * because later steps follow pointers that earlier ones set, and later siblings draw over earlier
 * ones. BindInterfaceTexts then hands the empty labels to the localisation. A few small components
 * keep things in step while the game runs: copied text, a shrunk board, a followed alpha and the
 * stand's place before the camera.
 */
#include "content/interface/Interface.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <tuple>

#include "content/interface/PlayerColor.h"
#include "content/interface/Store.h"
#include "content/interface/UiBuilder.h"
#include "content/maps/WorldRecords.h"
#include "engine/math/Curve.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "race/CharacterBase.h"
#include "race/Controller.h"
#include "ui/InterfaceTexts.h"
#include "ui/MultiLanguageControl.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

constexpr std::string_view kFinalLapLetters = "FINALLAP";  // the English banner's letters
// The index of the first letter after the gap, counted in the string without a space: F, I, N, A,
// L are 0 to 4, so 5 is the L of "LAP". It must change together with the letters above.
constexpr size_t kFinalLapWordBreak = 5;                   // "FINAL LAP"
constexpr std::string_view kBonusLetters = "BONUS";        // the English bonus title's
constexpr float kLetterSize = 90;                          // reference pixels
constexpr const char* kLevelWords = "Level";               // the English level title's
// World units: half the 1080-pixel canvas height at 0.01 units per pixel.
constexpr float kUiCameraHalfHeight = 5.4f;
constexpr Vector3 kSearchPlatformPosition{0, 0, -30};  // until the search places it
constexpr float kStandBodyHeight = 2;                  // the capsule primitive's
constexpr float kStandSpacing = 2.5f;                  // SearchUi's spaceBetweenCharacters
// A lower bound only: SearchStandPlacement::Place moves the stand farther out when the row is too
// wide for the view at this distance.
constexpr float kStandNearest = 6;                     // world units from the camera
constexpr Color kPanelBackground{0.1f, 0.12f, 0.2f, 1};
constexpr Color kPlayerNameColor{1, 0.92f, 0.02f, 1};
// Leaderboard rows: the player's row stands out in yellow with dark text.
constexpr Color kRowColor{0.2f, 0.24f, 0.36f, 1};
constexpr Color kPlayerRowColor{1, 0.84f, 0.2f, 1};
constexpr Color kPlayerRowNameColor{0.1f, 0.1f, 0.1f, 1};
constexpr Color kCrownRimColor{0.1f, 0.1f, 0.1f, 1};
constexpr float kRowHeight = 60;
constexpr int kRowTopPadding = 10;
constexpr float kRowSpacing = 5;
// The board's view: from under its title to above the buttons; a field too large for it is
// shrunk to fit (FitHeightInView).
constexpr float kBoardViewTop = 300, kBoardViewBottom = -320;
// 300 - (-320) = 620 pixels. Ten rows would need 10 + 10 * 60 + 9 * 5 = 655 at full size, so a
// field that tall is scaled down, while nine rows take 590 and fit.
constexpr float kBoardViewHeight = kBoardViewTop - kBoardViewBottom;
constexpr float kProgressBarWidth = 800;
constexpr float kProgressBarPartWidth = 100;  // the sprite's own; each part is given its width
constexpr float kCardWidth = 900;
constexpr Vector2 kButtonSize{560, 120};
constexpr float kButtonFontSize = 40;
constexpr Vector2 kBackButtonSize{160, 120};

// Pop-ins overshoot a little before they settle.
engine::Curve PopInCurve() {
  // Rises from 0 to 1.15 at 0.7 of the time and ends at exactly 1. The last value has to stay 1,
  // since it is the scale the letters are left with.
  return engine::Curve({{0, 0, 0, 0}, {0.7f, 1.15f, 0, 0}, {1, 1, 0, 0}});
}

// Adds the game's own pieces to the plain UiBuilder: buttons with labels, panels, letter rows,
// titles with a dark copy. It keeps no record of what it builds; the results go out as return
// values or into the Interface passed in, so a second Builder on another scene works just as well,
// as RecordCard shows.
struct Builder : UiBuilder {
  using UiBuilder::UiBuilder;

  // A green button with an empty label the localisation fills: wide enough for the longest
  // label of the 11 languages.
  engine::Button* Button(const std::string& name, GameObject* parent, Vector2 position,
                         Vector2 size = kButtonSize) {
    engine::Button* button = UiBuilder::Button(name, parent, position, size);
    // The label is a child of the button, and LabelledButton, BackButton and Card find it again
    // with GetComponentInChildren. Another text put on the button before this one could be found
    // in its place.
    Label("Label", &button->GetGameObject(), {0, 0}, {}, kButtonFontSize);
    return button;
  }

  // A small button that goes back ("<").
  engine::Button* BackButton(const std::string& name, GameObject* parent, Vector2 position) {
    engine::Button* button = Button(name, parent, position, kBackButtonSize);
    // The sign is the same in every language, so this label is not handed out for localisation.
    button->GetGameObject().GetComponentInChildren<engine::Text>()->SetText("<");
    return button;
  }

  // A panel: full screen, its canvas group and a background picture.
  template <class P>
  P* Panel(const std::string& name, GameObject* canvas, Color background) {
    // The panel script P goes on last, so the canvas group and the picture are already on the
    // object when it is added.
    GameObject* go = FullScreen(name, canvas);
    go->AddComponent<engine::CanvasGroup>();
    auto* image = go->AddComponent<engine::Image>();
    image->color = background;
    // A panel with a clear background must not catch taps, or it would block what lies behind it.
    // Search and GamePlay pass Color::Clear() and let taps through; the opaque menu, finish and
    // record panels stop them.
    image->raycastTarget = background.a > 0;
    return go->AddComponent<P>();
  }

  // Letter pictures in a row ("F0", "I1", ...), at scale zero until their pop-in; a word break
  // of half a letter before letter `gapBefore`, when there is one.
  std::vector<engine::Image*> Letters(GameObject* parent, std::string_view letters,
                                      size_t gapBefore = 0) {
    std::vector<engine::Image*> out;
    // The gap counts as half a letter in the row's length, so the row stays centred. "FINALLAP"
    // with a break at 5 has count 8.5: the first letter lies at (0 - 3.75) * 90 = -337.5 and the
    // last at (7.5 - 3.75) * 90 = 337.5. "BONUS" without a break runs from -180 to 180.
    const float gap = gapBefore > 0 ? 0.5f : 0.0f;
    const float count = static_cast<float>(letters.size()) + gap;
    for (size_t i = 0; i < letters.size(); ++i) {
      const float at = static_cast<float>(i) + (gapBefore > 0 && i >= gapBefore ? gap : 0.0f);
      const float x = (at - 0.5f * (count - 1)) * kLetterSize;
      // The index in the name keeps repeated letters apart, such as the two Ls of the final lap
      // banner, L4 and L5.
      engine::Image* letter = Picture(std::string(1, letters[i]) + std::to_string(i), parent,
                                      {x, 0}, {kLetterSize, kLetterSize});
      Words(letter, std::string(1, letters[i]), kLetterSize);
      // A caller without a pop-in animation has to set the scale back to one, as MainMenu and
      // BonusFinish do; otherwise the row stays invisible.
      letter->GetTransform().SetLocalScale(Vector3::Zero());
      out.push_back(letter);
    }
    return out;
  }

  // A title over a dark copy of itself. The copy is the outer object, the one screens scale,
  // move and switch, so the title follows it.
  std::pair<engine::Text*, engine::Text*> Underlaid(const std::string& name, GameObject* parent,
                                                    Vector2 position, float size) {
    // The title is a child shifted 4 pixels left and up, so the dark copy shows at its right and
    // lower edges. The pair is returned as underlay first, title second; callers unpack it by
    // position with std::tie, and a swap would still compile. The two texts hold separate strings,
    // so both need the localised words.
    engine::Text* underlay = Label(name, parent, position, {}, size);
    underlay->color = Color::Black();
    engine::Text* title = Label("Text", &underlay->GetGameObject(), {-4, 4}, {}, size);
    return {underlay, title};
  }

  // Sprites carry no pixels: a picture that stands for words shows them as a text in its place,
  // drawn by the interface's fonts, and no box of its own.
  engine::Text* Words(engine::Image* picture, std::string words, float size) {
    // Only the picture's own colour is cleared. The words sit on a child with its own colour, so
    // they stay visible and still follow the picture's scale, position and active state.
    picture->color = Color::Clear();
    engine::Text* text = Label("Words", &picture->GetGameObject(), {0, 0}, std::move(words), size);
    // At least as wide as the picture and one and a half times the font size high. The "Level"
    // picture of 300 by 80 with size 60 gets a text box of 300 by 90; a letter of 90 gets 90 by
    // 135.
    text->GetRectTransform().SetSizeDelta(
        {std::max(picture->GetRectTransform().SizeDelta().x, size), size * 1.5f});
    return text;
  }

  // A button whose face is a picture: a green face with the words the picture stands for.
  engine::Button* PictureButton(const std::string& name, GameObject* parent, Vector2 position,
                                const char* sprite, std::string words) {
    GameObject* go = Element(name, parent, position, {200, 200});
    auto* image = go->AddComponent<engine::Image>();
    image->sprite = engine::MakeSprite(sprite);
    image->color = Color::Green();
    Label("Words", go, {0, 0}, std::move(words), kButtonFontSize)
        ->GetRectTransform()
        .SetSizeDelta({200, kButtonFontSize * 1.5f});
    return go->AddComponent<engine::Button>();
  }

  // --- Panels ---

  void MainMenu(Interface& ui, GameObject* canvas) {
    GameUI::MainMenuUi* menu = Panel<GameUI::MainMenuUi>("MainMenu", canvas, kPanelBackground);
    // Both fields point at the same panel. StoreClose needs the menu's own members and goes
    // through mainMenuUi, while BuildInterface uses mainMenu for the store and the manager.
    ui.mainMenu = ui.mainMenuUi = menu;
    GameObject* panel = &menu->GetGameObject();
    Interface::MoreLabels& l = ui.moreLabels;

    // What the store covers when it opens.
    menu->mainPanel = FullScreen("Main", panel);
    GameObject* main = menu->mainPanel;
    GameObject* gold = Element("Gold", main, {700, 460}, {300, 100});
    Picture("Coin", gold, {-110, 0}, {70, 70}, Color::Yellow())->sprite =
        engine::MakeSprite("coin");
    menu->goldText = Label("GoldText", gold, {40, 0}, {}, 60);
    menu->goldText->GetRectTransform().SetSizeDelta({200, 90});
    menu->progressBarScript = ProgressBar(main, {0, 400});

    // The bonus title in place of the season bar: pictures in English, texts otherwise.
    menu->bonusLevelTitle = Element("BonusTitle", main, {0, 420}, {600, 220});
    // No animation runs on this title, so the letters are brought to full size here; Letters
    // leaves them at zero.
    for (engine::Image* letter : Letters(menu->bonusLevelTitle, kBonusLetters))
      letter->GetTransform().SetLocalScale(Vector3::One());
    engine::Image* level = Picture("Level", menu->bonusLevelTitle, {0, -100}, {300, 80});
    level->sprite = engine::MakeSprite("levelTitle");
    Words(level, kLevelWords, 60);
    menu->bonusLevelTitleForeign = Element("BonusTitleForeign", main, {0, 420}, {600, 220});
    // Underlay first, as Underlaid returns it. Both pointers are kept, because BindInterfaceTexts
    // hands the title and its dark copy over separately.
    std::tie(l.mainMenuBonusUnderlay, l.mainMenuBonus) =
        Underlaid("Bonus", menu->bonusLevelTitleForeign, {0, 30}, 90);
    std::tie(l.mainMenuBonusLevelUnderlay, l.mainMenuBonusLevel) =
        Underlaid("Level", menu->bonusLevelTitleForeign, {0, -80}, 60);
    // Both forms of the title start hidden, so the season bar at about the same place is what
    // shows until one of them is switched on.
    menu->bonusLevelTitle->SetActive(false);
    menu->bonusLevelTitleForeign->SetActive(false);

    menu->recordButton =
        PictureButton("Record", main, {-700, -380}, "worldRecordButton", "Records");

    // The controls the command line and the tests press, right under the panel.
    GameObject* go = Element("Nickname", panel, {0, 200}, {600, 100});
    go->AddComponent<engine::Image>();
    // One nickname field serves two panels: Search takes the same pointer later, so MainMenu has
    // to be built before Search.
    ui.nicknameField = go->AddComponent<engine::InputField>();
    ui.nicknameField->textComponent = Label("Text", go, {0, 0});
    ui.nicknameField->textComponent->color = Color::Black();
    menu->nicknameInputField = ui.nicknameField;
    menu->playButton = LabelledButton("Play", panel, {0, -220}, l.tapToStart);
    menu->openStoreButton = PictureButton("OpenStore", panel, {700, -250}, "storeButton", "Store");

    // The new-map popup, opened by the menu and closed by its own button; last, so that it
    // covers the menu's controls.
    menu->popupPanel = FullScreen("Popup", panel);
    GameObject* popup = menu->popupPanel;
    popup->AddComponent<engine::Image>()->color = {0, 0, 0, 0.8f};
    l.newMapUnlocked = Label("Title", popup, {0, 300}, {}, 70);
    menu->newMapPopupImage = Picture("MapImage", popup, {0, 20}, {480, 360});
    // The listener keeps a copy of the popup pointer, not a reference to the local variable, which
    // is gone by the time the button is pressed. The button is the popup's own child, so hiding
    // the popup hides the button too.
    LabelledButton("Ok", popup, {0, -300}, l.newMapOk)->onClick.AddListener([popup] {
      popup->SetActive(false);
    });
    popup->SetActive(false);
  }

  // The store's way back to the menu; the store itself is built with its own data.
  void StoreClose(Interface& ui) {
    // Needs both the menu and the store, so BuildInterface calls it after MainMenu and BuildStore.
    // The close button is put on the store's object and therefore shows and hides with it, while
    // the menu holds the pointers to both.
    GameObject* store = &ui.store->GetGameObject();
    ui.mainMenuUi->storePanel = store;
    ui.mainMenuUi->closeStoreButton = BackButton("Close", store, {-820, 440});
  }

  void Search(Interface& ui, GameObject* canvas) {
    GameUI::SearchUi* search = Panel<GameUI::SearchUi>("Search", canvas, Color::Clear());
    ui.search = search;
    GameObject* go = &search->GetGameObject();
    search->titleImage = Picture("Title", go, {0, 420}, {900, 160});
    // The picture's words are the mode's title, which the panel writes into its title text.
    auto* title = go->AddComponent<CopiedText>();
    title->to = Words(search->titleImage, {}, 80);
    search->titleText = Label("TitleText", go, {0, 420}, {}, 80);
    search->titleTextUnderlay = Label("TitleTextUnderlay", go, {4, 416}, {}, 80);
    search->titleTextUnderlay->color = Color::Black();
    title->from = search->titleText;
    search->tipText = Label("Tip", go, {0, -420}, {}, 40);
    search->loadingBar = Picture("LoadingBar", go, {0, -340}, {1200, 40}, Color::Green());
    search->battleRoyaleTitle = engine::MakeSprite("lastManStandingTitle");
    search->classicModeTitle = engine::MakeSprite("classicModeTitle");
    search->nicknameInputField = ui.nicknameField;
  }

  void GamePlay(Interface& ui, GameObject* canvas) {
    // Clear: the race shows through, and taps reach the runner.
    GameUI::GamePlayUi* play = Panel<GameUI::GamePlayUi>("GamePlay", canvas, Color::Clear());
    ui.gamePlay = play;
    GameObject* go = &play->GetGameObject();
    // Low enough that the title over the count stays on the screen.
    play->lapGo = Element("Lap", go, {-700, 440}, {300, 100});
    play->lapText = Label("LapText", play->lapGo, {0, 0}, {}, 60);
    ui.moreLabels.gamePlayLap = Label("LapTitle", play->lapGo, {0, 60}, {}, 40);
    play->eliminateGo = Element("Eliminate", go, {0, 300}, {1000, 100});
    play->eliminateText = Label("EliminateText", play->eliminateGo, {0, 0});
    play->goldPanel = Element("Gold", go, {700, 460}, {300, 100});
    play->goldText = Label("GoldText", play->goldPanel, {0, 0}, {}, 60);
    play->timePanel = Element("Time", go, {0, 460}, {300, 100});
    play->timeText = Label("TimeText", play->timePanel, {0, 0}, {}, 60);

    GameObject* banner = Element("FinalLap", go, {0, 100}, {900, 200});
    auto* anim = banner->AddComponent<GameUI::FinalLapTextAnim>();
    // The animation gets the letters' transforms in reading order, all at scale zero, so the
    // banner is invisible until the animation scales them up.
    for (engine::Image* letter : Letters(banner, kFinalLapLetters, kFinalLapWordBreak))
      anim->letters.push_back(&letter->GetTransform());
    auto [underlay, foreign] = Underlaid("FinalLapForeign", banner, {0, 0}, 90);
    // The translated title starts at scale zero like the letters. The animation is given the
    // underlay's transform, and the title on it grows along as its child; the title itself goes to
    // the localisation through finalLapForeign.
    underlay->GetTransform().SetLocalScale(Vector3::Zero());
    ui.finalLapForeign = foreign;
    ui.moreLabels.finalLapUnderlay = underlay;
    anim->finalLapTextForeign = &underlay->GetTransform();
    anim->animationCurve = PopInCurve();
    play->finalLapTextAnim = anim;
  }

  // A title and a value under it, as the record blocks show them.
  std::pair<engine::Text*, engine::Text*> Column(const std::string& name, GameObject* parent,
                                                 Vector2 position) {
    // The value sits 60 pixels under its title. The pair is title first, value second: the title
    // is passed on for translation and the value is filled by the panel. Position is the title's,
    // so a column reaches below the point given.
    engine::Text* title = Label(name + "Title", parent, position, {}, 36);
    engine::Text* value = Label(name, parent, {position.x, position.y - 60}, {}, 48);
    return {title, value};
  }

  // Builds the season bar shared by the main menu and the finish panel. It makes only the frame,
  // two empty rows and the level numbers; the script gets a part sprite and the two parents to
  // fill. Finish needs it at x 0, because its marker is placed by the bar's own formula.
  GameUI::ProgressBarScript* ProgressBar(GameObject* parent, Vector2 position) {
    GameObject* go = Element("ProgressBar", parent, position, {kProgressBarWidth, 60});
    auto* bar = go->AddComponent<GameUI::ProgressBarScript>();
    bar->progressBarBg = Picture("Bg", go, {0, 0}, {kProgressBarWidth, 60}, Color::Black());
    // "Empty" is made before "Filled", so the filled parts draw over the empty ones. Both rows
    // have the same size and place, which keeps their parts on top of each other.
    for (const char* layer : {"Empty", "Filled"}) {
      GameObject* parts = Element(layer, go, {0, 0}, {kProgressBarWidth, 40});
      parts->AddComponent<engine::HorizontalLayoutGroup>();
      (std::string(layer) == "Empty" ? bar->emptyBarParent : bar->filledBarParent) =
          &engine::EnsureRectTransform(*parts);
    }
    // The part takes its height from the sprite's native size: the parts' row height.
    bar->progressBarPartSprite =
        engine::MakeSprite("progressBarPart", nullptr, {0, 0, kProgressBarPartWidth, 40});
    bar->currentLevelText = Label("CurrentLevel", go, {-kProgressBarWidth * 0.5f - 60, 0}, {}, 48);
    bar->nextLevelText = Label("NextLevel", go, {kProgressBarWidth * 0.5f + 60, 0}, {}, 48);
    bar->currentLevelText->GetRectTransform().SetSizeDelta({100, 72});
    bar->nextLevelText->GetRectTransform().SetSizeDelta({100, 72});
    bar->fillBarAnimationCurve = engine::Curve({{0, 0, 0, 0}, {1, 1, 0, 0}});
    return bar;
  }

  engine::Button* LabelledButton(const std::string& name, GameObject* parent, Vector2 position,
                                 engine::Text*& label) {
    // The label is returned through a reference to the caller's pointer, usually a field of
    // Interface, so that the localisation can fill it later. The button shows no words until then.
    engine::Button* button = Button(name, parent, position);
    label = button->GetGameObject().GetComponentInChildren<engine::Text>();
    return button;
  }

  void Finish(Interface& ui, GameObject* canvas) {
    GameUI::FinishUi* finish = Panel<GameUI::FinishUi>("Finish", canvas, kPanelBackground);
    ui.finish = finish;
    GameObject* go = &finish->GetGameObject();
    // The season bar across the top, centred: its marker is placed by the bar's own x formula,
    // which holds for a bar at x 0.
    finish->progressBarScript = ProgressBar(go, {0, 440});
    finish->triangle =
        &Picture("Triangle", go, {0, 500}, {40, 40}, Color::Yellow())->GetRectTransform();

    ui.labels.leaderboard = Label("LeaderboardTitle", go, {-450, 350}, {}, 60);
    // Beside the board, which fills as the others finish.
    ui.moreLabels.waitingForOthers = Label("Waiting", go, {450, -180}, {}, 40);

    // The rows hang from the view's top; a field taller than the view is shrunk into it.
    GameObject* view = Element("Board", go, {-450, (kBoardViewTop + kBoardViewBottom) * 0.5f},
                               {700, kBoardViewHeight});
    GameObject* rows = Element("Rows", view, {0, 0}, {700, kBoardViewHeight});
    engine::RectTransform& rowsRect = engine::EnsureRectTransform(*rows);
    rowsRect.SetAnchors({0.5f, 1}, {0.5f, 1});
    // Top anchors and a top pivot make the field hang from the view's upper edge. FitHeightInView
    // scales around the pivot, so a shrunk board keeps its first row in place and pulls the lower
    // ones up; with a centred pivot it would drift away from the top.
    rowsRect.SetPivot({0.5f, 1});
    rowsRect.SetAnchoredPosition({0, 0});
    view->AddComponent<FitHeightInView>()->content = &rowsRect;
    auto* layout = rows->AddComponent<engine::VerticalLayoutGroup>();
    layout->padding.top = kRowTopPadding;
    layout->spacing = kRowSpacing;
    GameUI::LeaderboardPanel& board = finish->leaderBoardPanel;
    board.leaderBoard = &rowsRect;
    board.leaderBoardLayout = layout;
    // Rows are made for the largest field and kept in order, so the item at index i is the i-th
    // row from the top. The limit is the same constant that caps the slots of the search stand.
    for (int i = 0; i < kMaxSearchSlots; ++i) {
      GameObject* row = Element("Row" + std::to_string(i), rows, {}, {700, kRowHeight});
      row->AddComponent<engine::Image>()->color = kRowColor;
      auto* item = row->AddComponent<GameUI::LeaderboardItem>();
      item->rankText = Label("Rank", row, {-280, 0}, {}, 40);
      item->rankText->GetRectTransform().SetSizeDelta({120, 60});
      // The crown's gold on a dark rim, so that it reads on the player's yellow row too.
      item->crownImage = Picture("Crown", row, {-280, 0}, {58, 58}, kCrownRimColor);
      Picture("Gold", &item->crownImage->GetGameObject(), {0, 0}, {46, 46}, Color::Yellow())
          ->sprite = engine::MakeSprite("crown");
      item->playerNameText = Label("Name", row, {60, 0}, {}, 40);
      item->playerNameText->GetRectTransform().SetSizeDelta({520, 60});
      item->defaultBgColor = kRowColor;
      item->firstPlayerBgColor = kPlayerRowColor;
      item->defaultNameColor = Color::White();
      item->firstPlayerNameColor = kPlayerRowNameColor;
      row->SetActive(false);  // the race's racer count shows its rows
      board.leaderBoardItems.push_back(item);
    }

    finish->recordPanel = Element("Record", go, {450, 100}, {900, 300});
    GameObject* record = finish->recordPanel;
    auto [worldTitle, worldValue] = Column("WorldRecord", record, {-220, 100});
    auto [bestTitle, bestValue] = Column("PersonalRecord", record, {220, 100});
    ui.labels.finishWorldRecord = worldTitle;
    ui.labels.finishPersonalRecord = bestTitle;
    finish->worldRecordSec = worldValue;
    finish->personalRecordSec = bestValue;
    finish->percentageText = Label("Percentage", record, {0, -60}, {}, 40);
    finish->percentageText->GetRectTransform().SetSizeDelta({900, 60});

    finish->returnToMainMenuButton =
        LabelledButton("ReturnToMainMenu", go, {-300, -400}, ui.labels.returnToMainMenu);
    finish->tryAgainWithoutVideoButton =
        LabelledButton("TryAgain", go, {300, -400}, ui.labels.tryAgain);
    // This button and the three around it at (300, -400) share one place, so at most one of them
    // should be active at a time. They are all switched off below, and only the return button
    // shows from the start.
    finish->tryAgainVideoButton =
        LabelledButton("TryAgainVideo", go, {300, -400}, ui.labels.tryAgainWithVideo);
    finish->seasonCompletedButton =
        LabelledButton("SeasonCompleted", go, {300, -400}, ui.labels.seasonCompleted);
    finish->nextMatchButton = LabelledButton("NextMatch", go, {300, -400}, ui.labels.nextRace);
    for (engine::Button* choice : {finish->tryAgainWithoutVideoButton, finish->tryAgainVideoButton,
                                   finish->seasonCompletedButton, finish->nextMatchButton})
      choice->GetGameObject().SetActive(false);
    finish->triangle->GetGameObject().SetActive(false);
  }

  // One map card: title, map picture, the three record columns, a lock and the start button.
  static engine::PrefabRef RecordCard() {
    // The function captures nothing and makes its own Builder for the scene it is given. The
    // template can therefore be used long after this Builder is gone, and in another scene.
    return engine::MakePrefab("RecordMapItem", [](engine::Scene& into) {
      Builder b{into};
      return b.Card();
    });
  }

  GameObject* Card() {
    // The card has no parent here, so the layer and the rect transform are set by hand. Without
    // the UI layer the interface camera's mask would leave the card out.
    GameObject* go = scene.CreateGameObject("RecordMapItem");
    go->SetLayer(engine::kUILayer);
    engine::EnsureRectTransform(*go).SetSizeDelta({kCardWidth, 430});
    go->AddComponent<engine::Image>()->color = kRowColor;
    auto* card = go->AddComponent<GameUI::RecordMapItem>();
    card->mapTitle = Label("Title", go, {0, 170}, {}, 56);
    card->mapImage = Picture("MapImage", go, {-300, 0}, {240, 240});
    auto [wrTitle, wr] = Column("WorldRecord", go, {0, 60});
    auto [bestTitle, best] = Column("PersonalRecord", go, {300, 60});
    auto [pTitle, p] = Column("Percentile", go, {150, -80});
    // The record columns stand 300 pixels apart, at x 0 and 300. A width of 280 leaves 20 pixels
    // between them; the height the label came with is kept.
    for (engine::Text* t : {wrTitle, wr, bestTitle, best, pTitle, p})
      t->GetRectTransform().SetSizeDelta({280, t->GetRectTransform().SizeDelta().y});
    card->worldRecordTitle = wrTitle;
    card->worldRecordSecond = wr;
    card->personalRecordTitle = bestTitle;
    card->personalRecordSecond = best;
    card->percentileTitle = pTitle;
    card->percentage = p;
    // Covers the whole card, and comes before the button so that the button lies above it in the
    // drawing order.
    card->lockImage = Element("Lock", go, {0, 0}, {kCardWidth, 430});
    // In the card's corner, clear of the percentile under the record columns.
    card->breakButton = Button("Break", go, {340, -160}, {180, 90});
    card->breakButton->GetGameObject().GetComponentInChildren<engine::Text>()->SetText("GO");
    return go;
  }

  void WorldRecord(Interface& ui, GameObject* canvas) {
    GameUI::WorldRecordUi* panel =
        Panel<GameUI::WorldRecordUi>("WorldRecord", canvas, kPanelBackground);
    ui.worldRecord = panel;
    GameObject* go = &panel->GetGameObject();
    // The list's cards are not built here: the panel gets a template to make them from. Their
    // titles are reached through RecordMapItem, not through ui.labels, so BindInterfaceTexts does
    // not touch them.
    panel->recordItemTemplate = RecordCard();
    panel->mapSprites = DemoMapSprites();
    panel->activeMapSprite = engine::MakeSprite("activeMapCard");

    // List view: the cards scroll; the pass-season card closes the list.
    panel->scrollPanel = FullScreen("List", go);
    auto* scroll = panel->scrollPanel->AddComponent<engine::ScrollRect>();
    GameObject* grid = Element("Grid", panel->scrollPanel, {0, 0}, {kCardWidth, 580});
    engine::RectTransform& gridRect = engine::EnsureRectTransform(*grid);
    gridRect.SetAnchors({0.5f, 1}, {0.5f, 1});
    // Hung from the top edge, the grid grows downwards as cards are added and its first card stays
    // 40 pixels below the top.
    gridRect.SetPivot({0.5f, 1});
    gridRect.SetAnchoredPosition({0, -40});
    grid->AddComponent<engine::VerticalLayoutGroup>()->spacing = 10;
    scroll->content = &gridRect;
    panel->gridParent = &gridRect;
    GameObject* pass = Element("PassSeason", grid, {}, {kCardWidth, 430});
    pass->AddComponent<engine::Image>()->color = kRowColor;
    ui.labels.passSeason = Label("Text", pass, {0, 0}, {}, 48);
    panel->passSeasonItem = &pass->GetTransform();
    panel->backButton = BackButton("Back", panel->scrollPanel, {-820, 440});

    // Detail view of one map.
    panel->searchPanel = FullScreen("Detail", go);
    GameObject* detail = panel->searchPanel;
    panel->searchMapImage = Picture("MapImage", detail, {0, 250}, {400, 300});
    auto [dwTitle, dw] = Column("WorldRecord", detail, {-400, -20});
    auto [dbTitle, db] = Column("PersonalRecord", detail, {0, -20});
    auto [dpTitle, dp] = Column("Percentile", detail, {400, -20});
    // Titles go to ui.labels for translation and values to the panel, which writes the numbers.
    // The same split is used for the result view below.
    ui.labels.detailWorldRecord = dwTitle;
    ui.labels.detailPersonalRecord = dbTitle;
    ui.labels.detailPercentile = dpTitle;
    panel->searchWorldRecord = dw;
    panel->searchPersonalRecord = db;
    panel->searchPercentile = dp;
    panel->breakRecordButton =
        LabelledButton("BreakRecord", detail, {0, -300}, ui.labels.detailBreakRecord);
    panel->searchBackButton = BackButton("Back", detail, {-820, 440});
    // Of the three full-screen views only the list starts active. The detail and the result view
    // lie over it, so either one left on would cover it.
    detail->SetActive(false);

    // Result view after a run.
    panel->endPanel = FullScreen("Result", go);
    GameObject* result = panel->endPanel;
    panel->newBestGameobject = Element("NewBest", result, {0, 400}, {800, 100});
    panel->newBestText = Label("Text", panel->newBestGameobject, {0, 0}, {}, 64);
    auto [rtTitle, rt] = Column("FinishTime", result, {0, 250});
    auto [rwTitle, rw] = Column("WorldRecord", result, {-400, 20});
    auto [rbTitle, rb] = Column("PersonalRecord", result, {0, 20});
    auto [rpTitle, rp] = Column("Percentile", result, {400, 20});
    ui.labels.resultTime = rtTitle;
    ui.labels.resultWorldRecord = rwTitle;
    ui.labels.resultPersonalRecord = rbTitle;
    ui.labels.resultPercentile = rpTitle;
    panel->finishTime = rt;
    panel->endWorldRecord = rw;
    panel->endPersonalRecord = rb;
    panel->endPercentile = rp;
    panel->playAgainButton =
        LabelledButton("PlayAgain", result, {300, -300}, ui.labels.resultPlayAgain);
    panel->endBackButton = BackButton("Back", result, {-300, -300});
    result->SetActive(false);
  }

  // --- Screens round the races ---

  void BonusLoading(Interface& ui, GameObject* canvas) {
    GameObject* go = FullScreen("BonusLoading", canvas);
    go->AddComponent<engine::Image>()->color = kPanelBackground;
    auto* screen = go->AddComponent<GameUI::BonusLoadingUi>();
    ui.bonusLoading = screen;
    // The screen is given the rect transform, not the picture, since it is the bar's shape that it
    // works on.
    screen->loadingBar =
        &Picture("LoadingBar", go, {0, -400}, {1200, 40}, Color::Yellow())->GetRectTransform();
    GameObject* title = Element("Title", go, {0, 200}, {600, 120});
    // The letters stay at the zero scale Letters gave them, and the screen gets their transforms
    // with the pop-in curve. BonusFinish shows the same word without an entrance and sets it to
    // full size instead.
    for (engine::Image* letter : Letters(title, kBonusLetters))
      screen->bonusLetters.push_back(&letter->GetTransform());
    screen->bonusAnimCurve = PopInCurve();
    engine::Image* level = Picture("Level", go, {0, 0}, {500, 120});
    Words(level, kLevelWords, 70);
    screen->levelText = &level->GetRectTransform();
    Interface::MoreLabels& l = ui.moreLabels;
    std::tie(l.bonusLoadingTitleUnderlay, ui.bonusLoadingTitle) =
        Underlaid("BonusTextForeign", go, {0, 200}, 90);
    // The underlay's transform, not the title's: moving or scaling it takes the title along, while
    // the other way round would leave the dark copy behind.
    screen->bonusTextForeign = &l.bonusLoadingTitleUnderlay->GetRectTransform();
    std::tie(l.bonusLoadingLevelUnderlay, ui.bonusLoadingLevel) =
        Underlaid("LevelTextForeign", go, {0, 0}, 70);
    screen->levelTextForeign = &l.bonusLoadingLevelUnderlay->GetRectTransform();
    l.bonusTip = Label("Tip", go, {0, -250}, {}, 48);
    l.loadingBonus = Label("LoadingText", go, {0, -340}, {}, 48);
    go->SetActive(false);  // StartLoading shows it
  }

  void BonusFinish(Interface& ui, GameObject* canvas) {
    GameObject* go = FullScreen("BonusFinish", canvas);
    go->AddComponent<engine::Image>()->color = kPanelBackground;
    auto* screen = go->AddComponent<GameUI::BonusFinishUi>();
    ui.bonusFinish = screen;
    GameObject* title = Element("Title", go, {0, 350}, {600, 120});
    screen->bonusLetters = Letters(title, kBonusLetters);
    // Here the pictures themselves are kept rather than their transforms, and they are brought to
    // full size at once.
    for (engine::Image* letter : screen->bonusLetters)
      letter->GetTransform().SetLocalScale(Vector3::One());
    screen->levelImage = Picture("Level", go, {0, 200}, {500, 120});
    Words(screen->levelImage, kLevelWords, 70);
    // The screen switches the underlays, and the titles on them go along.
    Interface::MoreLabels& l = ui.moreLabels;
    std::tie(l.bonusFinishTitleUnderlay, ui.bonusFinishTitle) =
        Underlaid("BonusTextForeign", go, {0, 350}, 90);
    screen->bonusTextForeign = l.bonusFinishTitleUnderlay;
    std::tie(l.bonusFinishLevelUnderlay, ui.bonusFinishLevel) =
        Underlaid("LevelTextForeign", go, {0, 200}, 70);
    screen->levelTextForeign = l.bonusFinishLevelUnderlay;
    l.earnedBonus = Label("Earned", go, {0, 90}, {}, 60);
    screen->goldCount = Label("GoldCount", go, {0, 0}, {}, 90);
    ui.bonusRaceAgain = Button("RaceAgain", go, {-300, -300});
    ui.bonusRaceAgainLabel =
        ui.bonusRaceAgain->GetGameObject().GetComponentInChildren<engine::Text>();
    // The listener holds the screen's pointer by value. The screen sits on the parent object of
    // the button, and the local variable would not outlive this method.
    ui.bonusRaceAgain->onClick.AddListener([screen] { screen->RaceAgainButtonClicked(); });
    screen->raceAgainButton = &ui.bonusRaceAgain->GetGameObject();
    ui.bonusExit = Button("Exit", go, {300, -300});
    ui.bonusExitLabel = ui.bonusExit->GetGameObject().GetComponentInChildren<engine::Text>();
    ui.bonusExit->onClick.AddListener([screen] { screen->ExitButtonClicked(); });
    go->SetActive(false);  // SetupPanel shows it
  }

  void Loading(Interface& ui, GameObject* canvas) {
    GameObject* go = FullScreen("Loading", canvas);
    auto* panel = go->AddComponent<GameUI::LoadingPanel>();
    ui.loading = panel;
    // The picture is handed to the panel so that it can change the background's colour; black is
    // only the starting value.
    panel->bgColor = go->AddComponent<engine::Image>();
    panel->bgColor->color = Color::Black();
    panel->loadingText = Label("LoadingText", go, {0, 0}, {}, 70);
  }

  // --- The search stand ---

  void SearchPlatform(Interface& ui, const std::vector<Controller*>& racers) {
    // The stand is an object of the world, not a child of the canvas, so the main camera films it.
    // It needs ui.search from Search, and each slot reads its racer's skins and materials, so the
    // racers must be set up before the interface is built.
    GameObject* stand = scene.CreateGameObject("SearchPlatform");
    stand->GetTransform().SetPosition(kSearchPlatformPosition);
    stand->AddComponent<SearchStandPlacement>();
    ui.searchPlatform = stand;
    const engine::MaterialPtr playerLook = engine::MakeMaterial("search player", kPlayerColor);
    // One slot per racer up to the limit, in the racers' order. With no racers the loop does not
    // run and the search gets an empty list.
    const size_t count = std::min(racers.size(), static_cast<size_t>(kMaxSearchSlots));
    for (size_t i = 0; i < count; ++i) {
      GameObject* go = scene.CreateGameObject("Slot" + std::to_string(i), &stand->GetTransform());
      auto* slot = go->AddComponent<GameUI::SearchingPlayer>();
      slot->playerMotor = racers[i];
      slot->playerName =
          scene.CreateGameObject("Name", &go->GetTransform())->AddComponent<engine::TextMesh>();
      slot->playerName->GetTransform().SetLocalPosition({0, 2.2f, 0});
      // Centred over the runner's head, small enough that neighbours' names keep apart.
      slot->playerName->anchor = engine::TextAnchor::LowerCenter;
      slot->playerName->characterSize = 0.35f;
      slot->playerNameColor = kPlayerNameColor;
      slot->opponentNameColor = Color::White();
      // A model per skin of the racer, under the same name and id.
      const Controller& racer = *racers[i];
      const auto& looks = racer.isMyAIPlayer ? racer.AICharsMaterials : racer.RealCharsMaterials;
      for (size_t k = 0; k < racer.characters.size(); ++k) {
        const CharacterBase* skin = racer.characters[k];
        // A missing skin is passed over without a model, so the slot's list can be shorter than
        // the racer's and its indexes can differ. The material is still looked up by k, the
        // racer's own index. To match a model to a skin, use the id copied below.
        if (!skin) continue;
        GameObject* model = scene.CreateGameObject(skin->Name(), &go->GetTransform());
        model->AddComponent<CharacterBase>()->id = skin->id;
        // A body in the racer's own colour for the skin, the player's as in the race.
        GameObject* body = scene.CreateGameObject("body", &model->GetTransform());
        // The capsule's origin is its middle, so it is raised by half its height, 2 * 0.5 = 1, to
        // stand on the slot's origin.
        body->GetTransform().SetLocalPosition({0, kStandBodyHeight * 0.5f, 0});
        body->AddComponent<engine::MeshFilter>(
            engine::PrimitiveMesh(engine::PrimitiveType::Capsule));
        // An AI racer takes the material at the skin's own index, and falls back to the player's
        // colour when its list is too short. A racer that is not an AI gets the player's colour
        // for every skin.
        body->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
            racer.isMyAIPlayer && k < looks.size() ? looks[k] : playerLook);
        // All models start hidden, since they stand on the same spot and would overlap; showing
        // one is left to the code that uses the slot.
        model->SetActive(false);
        slot->characters.push_back(model->GetComponent<CharacterBase>());
      }
      ui.slots.push_back(slot);
    }
    // Assigned after the loop, when the slots are complete.
    ui.search->players = ui.slots;
    stand->SetActive(false);  // up only with the search
  }
};

}  // namespace

// Copies on every late update instead of on a change, so the writer of the source text needs no
// link to the copy. If either end is unset, nothing happens.
void CopiedText::LateUpdate() {
  if (from && to) to->SetText(from->text());
}

void FitHeightInView::LateUpdate() {
  if (!content) return;
  const float view = engine::EnsureRectTransform(GetGameObject()).SizeDelta().y;
  const float height = content->SizeDelta().y;
  // Only shrinks, never enlarges: a content height of 775 in a view of 620 gives 0.8, and 590
  // gives 1. The test for a positive height keeps the division away from zero. The sizes are read
  // anew each time, so the scale follows a field that gains or loses rows.
  const float scale = height > view && height > 0 ? view / height : 1.0f;
  // Written only on a difference, which leaves the transform untouched in the frames where nothing
  // has changed.
  if (content->GetTransform().LocalScale().x != scale)
    content->GetTransform().SetLocalScale({scale, scale, 1});
}

// Gives this object's canvas group the alpha of another panel, so the two fade together without
// being parent and child. A panel that is unset or inactive counts as alpha 0. The object itself
// stays active, and without a canvas group of its own the call does nothing.
void ShownWithPanel::Follow() {
  auto* group = GetComponent<engine::CanvasGroup>();
  if (!group) return;
  const float alpha =
      panel && panel->ActiveInHierarchy() ? engine::UiSystem::GroupAlpha(*panel) : 0.0f;
  if (group->alpha != alpha) group->alpha = alpha;
}

void SearchStandPlacement::Place() {
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) return;
  const engine::Transform& view = camera->GetTransform();
  Vector3 ahead = view.Forward(), along = view.Right();
  // Dropping the height keeps the stand upright and level however the camera is tilted. When the
  // camera looks straight up or down, nothing is left of the forward direction; normalising it
  // would be meaningless, so the stand stays where it was.
  ahead.y = along.y = 0;
  if (ahead.SqrMagnitude() < 1e-6f || along.SqrMagnitude() < 1e-6f) return;
  ahead = ahead.Normalized();
  along = along.Normalized();
  int shown = 0;
  // Counts the slots by their own flag, not by whether they are visible in the scene, so the
  // result is right even while the stand itself is still switched off.
  for (const engine::Transform* slot : GetTransform().Children())
    if (slot->GetGameObject().ActiveSelf()) ++shown;
  // Far enough for the row and a margin on both sides, near enough to read the names.
  const float halfRow = 0.5f * kStandSpacing * static_cast<float>(std::max(shown - 1, 0)) + 1.5f;
  // Half the view's height at distance 1; times the aspect it is half the width. With five runners
  // the half row is 0.5 * 2.5 * 4 + 1.5 = 6.5. At 60 degrees and 16:9 the half width is about
  // 0.577 * 1.778 = 1.026, so the distance is about 6.33. One runner would need only 1.46 and gets
  // the minimum of 6. The lower bound 1e-3 prevents a division by zero.
  const float halfView = std::tan(camera->fieldOfView * 0.5f * engine::kDeg2Rad);
  const float distance =
      std::max(kStandNearest, halfRow / std::max(halfView * camera->Aspect(), 1e-3f));
  // The stand's origin is at the runners' feet. It lies 2 * 0.6 = 1.2 below the eye, so a body of
  // height 2 reaches from 1.2 below to 0.8 above it.
  engine::Transform& t = GetTransform();
  // The camera's eye height less half a body: the runners stand level with the view's centre.
  t.SetPosition(view.Position() + ahead * distance + Vector3{0, -kStandBodyHeight * 0.6f, 0});
  // The stand's forward axis points along the camera's right, so slots spaced along that axis form
  // a row across the view rather than into its depth.
  t.SetRotation(engine::Quaternion::LookRotation(along, Vector3::Up()));
}

// Runs the build in the order its steps depend on: the menu before the store and the search, the
// store before its close button, the search before the stand. The returned struct holds plain
// pointers to objects in the scene, so it is of use only as long as they exist.
Interface BuildInterface(engine::Scene& scene, const std::vector<Controller*>& racers) {
  // Stays open until the function returns, so the building and the wiring of the manager at the
  // end happen within one scope.
  engine::Scene::BuildScope build(scene);
  Builder b{scene};
  Interface ui;

  GameObject* cam = scene.CreateGameObject("UiCamera");
  ui.uiCamera = cam->AddComponent<engine::Camera>();
  ui.uiCamera->orthographic = true;
  ui.uiCamera->orthographicSize = kUiCameraHalfHeight;
  // The camera draws only the UI layer, so whatever belongs to the interface has to be on it, as
  // the canvas is below. With a half height of 5.4 it sees 10.8 units, which are the canvas's 1080
  // pixels.
  ui.uiCamera->cullingMask = 1 << engine::kUILayer;

  GameObject* canvas = scene.CreateGameObject("Canvas");
  canvas->SetLayer(engine::kUILayer);
  ui.canvas = canvas->AddComponent<engine::Canvas>();

  // In PanelType order, so later panels draw over earlier ones.
  b.MainMenu(ui, canvas);
  // The store is given the main menu's object rather than the canvas, and is built after the
  // menu's own content, which it covers when it opens.
  ui.store = BuildStore(scene, &ui.mainMenu->GetGameObject());
  b.StoreClose(ui);
  b.Finish(ui, canvas);
  b.Search(ui, canvas);
  b.GamePlay(ui, canvas);
  b.WorldRecord(ui, canvas);

  ui.rateUsPanel = b.FullScreen("RateUs", canvas);
  ui.rateUsPanel->AddComponent<engine::Image>()->color = kPanelBackground;
  ui.rateUsTitle = b.Label("Title", ui.rateUsPanel, {0, 200});
  GameObject* rateUs = ui.rateUsPanel;
  b.LabelledButton("DontRate", rateUs, {-300, -300}, ui.moreLabels.dontRate)
      ->onClick.AddListener([rateUs] { rateUs->SetActive(false); });
  // The manager is looked up when the button is pressed, not now: it is created further down and
  // does not exist yet. If there is none at that moment, the store page is skipped and the panel
  // still closes.
  b.LabelledButton("Rate", rateUs, {300, -300}, ui.moreLabels.rate)->onClick.AddListener([rateUs] {
    if (GameUI::UiManagerNew* manager = GameUI::UiManagerNew::Instance.Get())
      manager->GoToStorePage();
    rateUs->SetActive(false);
  });
  ui.rateUsPanel->SetActive(false);

  b.BonusLoading(ui, canvas);
  b.BonusFinish(ui, canvas);
  b.Loading(ui, canvas);
  b.SearchPlatform(ui, racers);

  // Made last, when the panels it points to exist. A new panel that the manager has to switch
  // needs a line here as well as its build step; the store and the loading screen are not passed
  // on here, and callers reach them through the returned struct.
  auto* manager = scene.CreateGameObject("UiManager")->AddComponent<GameUI::UiManagerNew>();
  manager->uiCamera = ui.uiCamera;
  manager->mainMenuUi = ui.mainMenu;
  manager->finishUi = ui.finish;
  manager->searchUi = ui.search;
  manager->gamePlayUi = ui.gamePlay;
  manager->rateusPanel = ui.rateUsPanel;
  manager->bonusLoadingUi = ui.bonusLoading;
  manager->bonusFinishUi = ui.bonusFinish;
  manager->worldRecordUi = ui.worldRecord;
  manager->searchPlatform = ui.searchPlatform;
  ui.manager = manager;
  return ui;
}

// Passes the labels to the localisation, which fills them in the chosen language. It only copies
// pointers and writes no words, so it has to run after BuildInterface and before the texts are
// set. A new translated label needs its field in Interface, its assignment in the builder and a
// line here; without the last it stays empty.
void BindInterfaceTexts(GameUI::MultiLanguageControl& language, const Interface& ui) {
  language.finalLapText = ui.finalLapForeign;
  language.loadingBonusTitle = ui.bonusLoadingTitle;
  language.loadingBonusLevelText = ui.bonusLoadingLevel;
  language.bonusFinishTitle = ui.bonusFinishTitle;
  language.bonusFinishLevelText = ui.bonusFinishLevel;
  language.bonusRaceAgainText = ui.bonusRaceAgainLabel;
  // The exit button of the bonus finish screen carries the "next race" words, so the two names
  // differ on purpose in this assignment.
  language.bonusNextRaceText = ui.bonusExitLabel;
  language.rateUsTitle = ui.rateUsTitle;
  const Interface::Labels& l = ui.labels;
  language.leaderboardText = l.leaderboard;
  language.tryAgainWithVideoText = l.tryAgainWithVideo;
  language.tryAgainText = l.tryAgain;
  language.seasonCompletedText = l.seasonCompleted;
  language.nextRaceText = l.nextRace;
  language.returnToMainMenuText = l.returnToMainMenu;
  language.finishUiWorldRecordText = l.finishWorldRecord;
  language.finishUiPersonalRecordText = l.finishPersonalRecord;
  language.selectedMapWorldRecordText = l.detailWorldRecord;
  language.selectedMapPersonalRecordText = l.detailPersonalRecord;
  language.selectedMapPercentileText = l.detailPercentile;
  language.selectedMapBreakRecordText = l.detailBreakRecord;
  language.recordFinishRaceTimeText = l.resultTime;
  language.recordFinishWorldRecordText = l.resultWorldRecord;
  language.recordFinishPersonalRecordText = l.resultPersonalRecord;
  language.recordFinishPercentileText = l.resultPercentile;
  language.recordFinishPlayAgainText = l.resultPlayAgain;
  language.passSeasonText = l.passSeason;
  const Interface::MoreLabels& m = ui.moreLabels;
  language.tapToStartText = m.tapToStart;
  language.newMapUnlockedText = m.newMapUnlocked;
  language.newMapOkText = m.newMapOk;
  language.bonusTipText = m.bonusTip;
  language.earnedBonusTitle = m.earnedBonus;
  language.dontRateButtonText = m.dontRate;
  language.rateButtonText = m.rate;
  language.waitingForOthersText = m.waitingForOthers;
  // The dark copies are separate texts and must receive the same words as the titles above them.
  // An underlay left out here would show a title without its shadow, so the lines for a title and
  // its underlay belong together.
  language.finalLapTextUnderlay = m.finalLapUnderlay;
  language.loadingBonusText = m.loadingBonus;
  language.loadingBonusTitleUnderlay = m.bonusLoadingTitleUnderlay;
  language.loadingBonusLevelTextUnderlay = m.bonusLoadingLevelUnderlay;
  language.bonusFinishTitleUnderlay = m.bonusFinishTitleUnderlay;
  language.bonusFinishLevelTextUnderlay = m.bonusFinishLevelUnderlay;
  language.mainMenuBonusTextUnderlay = m.mainMenuBonusUnderlay;
  language.mainMenuBonusText = m.mainMenuBonus;
  language.mainMenuBonusLevelTextUnderlay = m.mainMenuBonusLevelUnderlay;
  language.mainMenuBonusLevelText = m.mainMenuBonusLevel;
  language.gamePlayLapText = m.gamePlayLap;
}

}  // namespace content
