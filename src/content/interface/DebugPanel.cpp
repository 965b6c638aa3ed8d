/*
 * Builds a debug overlay on a canvas and ties its controls to a SettingsManager placed on the same
 * panel. AddDebugPanel creates everything once and leaves the panel closed. From then on
 * ShowDebugPanel opens and closes it through the CanvasGroup, and the object itself stays active.
 * A control's listener calls the settings manager, while DebugPanelLinks copies values the other
 * way, from the settings and the game back to the controls. Those copies are made without
 * notifying, which keeps the two directions from setting each other off.
 */
#include "content/interface/DebugPanel.h"

#include <string>
#include <string_view>
#include <vector>

#include "content/interface/Interface.h"
#include "content/interface/UiBuilder.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "game/Level.h"
#include "game/PathTesters.h"
#include "game/TimerZarv.h"
#include "game/ZarvSceneGec.h"
#include "race/Controller.h"
#include "race/FirebaseController.h"
#include "ui/MultiDisplayUtils.h"
#include "ui/SettingsManager.h"
#include "ui/UniFPSCounter.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using GameUI::SettingsManager;

constexpr Color kPanelBackground{0.08f, 0.08f, 0.1f, 0.92f};
constexpr Color kToggleColor{0.25f, 0.3f, 0.45f, 1};
// Rows count downwards from kTopRow, so a higher row number means a smaller y.
constexpr float kRowStep = 80;  // reference pixels between rows
constexpr float kLeftColumn = -520;
constexpr float kRightColumn = 420;
constexpr float kTopRow = 360;
// Camera distances the slider offers (the tunable default is 30).
constexpr float kMinCameraDistance = 5;
constexpr float kMaxCameraDistance = 60;

// One switch of the settings manager and the toggle that shows it.
struct Switch {
  const char* name;
  const char* label;
  // Pointers to members let one table serve both directions: field is read to show the value, and
  // change is called when the user flips the toggle.
  bool SettingsManager::*field;
  void (SettingsManager::*change)(bool);
};

// The order is shared with DebugPanelLinks::switchToggles, and it also sets the rows: the nine
// switches fill rows 0 to 8 of the left column. A new entry needs no other code, but it pushes the
// "Old themes" toggle down a row.
const std::vector<Switch>& Switches() {
  static const std::vector<Switch> switches = {
      {"CustomMap", "Keep the map", &SettingsManager::useCustomMap,
       &SettingsManager::ChangeCustomMapStatus},
      {"MarketingMaps", "Marketing maps", &SettingsManager::useMarketingMaps,
       &SettingsManager::ChangeCustomMarketingMapStatus},
      {"CustomTheme", "Keep the theme", &SettingsManager::useCustomTheme,
       &SettingsManager::ChangeCustomThemeStatus},
      {"CustomBG", "Keep the background", &SettingsManager::useCustomBG,
       &SettingsManager::ChangeCustomBGStatus},
      {"Props", "Props", &SettingsManager::useProps, &SettingsManager::ChangeUsePropsStatus},
      {"Shadow", "Shadows", &SettingsManager::showShadow, &SettingsManager::ChangeShadowStatus},
      {"EliminatePlayer", "Elimination notice", &SettingsManager::showEliminatePlayer,
       &SettingsManager::ChangeEliminatePlayerStatus},
      {"Indicator", "Rank indicators", &SettingsManager::showIndicator,
       &SettingsManager::ChangeIndicatorStatus},
      {"OnePlayer", "One player", &SettingsManager::isOnePlayer, &SettingsManager::OnePlayerToggle},
  };
  return switches;
}

// The panel's own controller: its controls show the values in force whenever it opens and after
// each switch (one may turn another off, and the director or the tunable values change some
// while it is closed); a start request closes it (the race shows without it); the level just
// created gives the path tester its finish.
class DebugPanelLinks : public engine::Behaviour {
  ENGINE_COMPONENT(DebugPanelLinks)
 public:
  // These pointers do not own anything. AddDebugPanel fills them in, and the methods below check
  // the single ones for null before use.
  SettingsManager* settings = nullptr;
  std::vector<engine::Toggle*> switchToggles;  // in Switches() order
  engine::Toggle* oldTheme = nullptr;
  engine::Slider* gameMode = nullptr;
  test* tester = nullptr;

  // The events are static and outlive this component, so each Add here needs its matching Remove
  // in OnDestroy; otherwise an event would call into a destroyed object.
  void Start() override {
    GameManager::StartSearchingEvent.Add(this, &DebugPanelLinks::OnStartSearching);
    GameManager::LevelCreatedEvent.Add(this, &DebugPanelLinks::OnLevelCreated);
  }
  void OnDestroy() override {
    GameManager::StartSearchingEvent.Remove(this, &DebugPanelLinks::OnStartSearching);
    GameManager::LevelCreatedEvent.Remove(this, &DebugPanelLinks::OnLevelCreated);
  }

  // Uses the setters that do not notify. The switch listeners call this method themselves, so a
  // notifying setter would run them again from inside their own call.
  void ShowValues() {
    if (!settings) return;
    settings->ShowAILevel();
    for (size_t i = 0; i < switchToggles.size(); ++i)
      switchToggles[i]->SetIsOnWithoutNotify(settings->*Switches()[i].field);
    // The toggle reads "Old themes" while the stored flag means new ones, hence the negation.
    if (oldTheme) oldTheme->SetIsOnWithoutNotify(!FirebaseController::NewTheme);
    // Looked up at every call because there may be no director; the slider then keeps the value it
    // had.
    const GameManager* director = GameManager::Instance.Get();
    if (gameMode && director)
      gameMode->SetValueWithoutNotify(director->gameMode == GameMode::battleRoyale ? 1.0f : 0.0f);
  }

 private:
  void OnStartSearching() { ShowDebugPanel(&GetGameObject(), false); }
  // Copies the finish from each level as it is created, since the tester is built with the panel
  // and has no finish of its own until then.
  void OnLevelCreated(Level* level) {
    if (tester && level) tester->finishPosition = level->finishPosition;
  }
};

// Adds labelled buttons, toggles and sliders to UiBuilder, all with the panel's sizes and colours.
struct PanelBuilder : UiBuilder {
  explicit PanelBuilder(engine::Scene& scene) : UiBuilder(scene, {.width = 700, .fontSize = 40}) {}

  engine::Button* Button(const std::string& name, GameObject* parent, Vector2 position,
                         std::string label, Vector2 size = {300, 70}) {
    // The name has to be qualified: this class's own Button hides the one in the base class.
    engine::Button* button = UiBuilder::Button(name, parent, position, size);
    Label("Label", &button->GetGameObject(), {0, 0}, std::move(label), 36);
    return button;
  }

  engine::Toggle* Toggle(const std::string& name, GameObject* parent, Vector2 position,
                         std::string label, bool on) {
    GameObject* go = Element(name, parent, position, {600, 70});
    go->AddComponent<engine::Image>()->color = kToggleColor;
    auto* toggle = go->AddComponent<engine::Toggle>();
    // Sets the starting state quietly, so building the panel does not count as a change by the
    // user.
    toggle->SetIsOnWithoutNotify(on);
    Label("Label", go, {0, 0}, std::move(label), 36);
    return toggle;
  }

  engine::Slider* Slider(const std::string& name, GameObject* parent, Vector2 position, float min,
                         float max, float value, bool wholeNumbers) {
    GameObject* go = Element(name, parent, position, {600, 40});
    go->AddComponent<engine::Image>()->color = kToggleColor;
    auto* slider = go->AddComponent<engine::Slider>();
    // The range and the whole-number rule come before the value, so they are already in force when
    // it is set. Callers add their listeners after this returns, so the starting value reaches
    // none of them.
    slider->minValue = min;
    slider->maxValue = max;
    slider->wholeNumbers = wholeNumbers;
    slider->SetValue(value);
    return slider;
  }
};

// Row 3 of the right column is {420, 120}: 360 less three steps of 80.
Vector2 Row(float column, int row) {
  return {column, kTopRow - kRowStep * static_cast<float>(row)};
}

}  // namespace

// Does nothing for a null panel or one without a CanvasGroup. On opening, the values are refreshed
// before the panel becomes visible, so old ones never show.
void ShowDebugPanel(GameObject* panel, bool shown) {
  if (!panel) return;
  auto* group = panel->GetComponent<engine::CanvasGroup>();
  if (!group) return;
  if (shown)
    if (auto* links = panel->GetComponent<DebugPanelLinks>()) links->ShowValues();
  // All three change together: alpha only hides the drawing, and an invisible panel that still
  // blocked raycasts would catch clicks meant for the interface under it.
  group->alpha = shown ? 1.0f : 0.0f;
  group->interactable = shown;
  group->blocksRaycasts = shown;
}

// The canvas must not be null. The returned manager is a component of the panel and lives as long
// as the panel does.
SettingsManager* AddDebugPanel(Interface& ui, GameObject* canvas) {
  engine::Scene& scene = canvas->GetScene();
  engine::Scene::BuildScope build(scene);
  PanelBuilder b{scene};

  GameObject* panel = b.Element("Debug", canvas, {0, 0}, {0, 0});
  engine::RectTransform& rect = engine::EnsureRectTransform(*panel);
  // Anchors at opposite corners with a size of zero stretch the panel over the whole canvas.
  rect.SetAnchors({0, 0}, {1, 1});
  panel->AddComponent<engine::CanvasGroup>();
  panel->AddComponent<engine::Image>()->color = kPanelBackground;
  // Sits on the panel itself, so the raw pointer captured by the listeners of the panel's controls
  // stays good as long as those controls exist.
  auto* settings = panel->AddComponent<SettingsManager>();
  b.Label("Title", panel, {0, 470}, "Debug settings", 56);

  auto* links = panel->AddComponent<DebugPanelLinks>();
  links->settings = settings;

  // --- Switches ---
  int row = 0;
  for (const Switch& s : Switches()) {
    engine::Toggle* toggle =
        b.Toggle(s.name, panel, Row(kLeftColumn, row++), s.label, settings->*s.field);
    // The change is made first and shown second, so the refresh also picks up any other switch
    // that the change has altered.
    toggle->onValueChanged.AddListener([settings, links, change = s.change](bool on) {
      (settings->*change)(on);
      links->ShowValues();
    });
    links->switchToggles.push_back(toggle);
  }
  // On when the old theme style is in use.
  links->oldTheme = b.Toggle("OldTheme", panel, Row(kLeftColumn, row++), "Old themes",
                             !FirebaseController::NewTheme);
  links->oldTheme->onValueChanged.AddListener(
      [settings](bool on) { settings->ChangeOldTheme(on); });

  // --- Race set-up ---
  row = 0;
  b.Label("GameModeLabel", panel, Row(kRightColumn, row++), "Game mode: 0 fixedLap, 1 battleRoyale",
          32);
  GameManager* director = scene.FindObjectOfType<GameManager>(true);
  // With no director in the scene the slider starts at 1, battle royale.
  const bool battleRoyale = !director || director->gameMode == GameMode::battleRoyale;
  links->gameMode =
      b.Slider("GameMode", panel, Row(kRightColumn, row++), 0, 1, battleRoyale ? 1.0f : 0.0f, true);
  // The slider moves in whole numbers from 0 to 1, so the cast to int loses nothing.
  links->gameMode->onValueChanged.AddListener(
      [settings](float v) { settings->ChangeGameMode(static_cast<int>(v)); });
  settings->distanceText = b.Label(
      "CameraDistanceText", panel, Row(kRightColumn, row++),
      "Camera distance: " + engine::ToText(static_cast<float>(FirebaseController::CameraDistance)),
      32);
  b.Slider("CameraDistance", panel, Row(kRightColumn, row++), kMinCameraDistance,
           kMaxCameraDistance, FirebaseController::CameraDistance, false)
      ->onValueChanged.AddListener([settings](float v) { settings->ChangeCameraDistance(v); });
  // Starts empty; ShowValues calls ShowAILevel each time the panel opens.
  settings->aiLevelText = b.Label("AILevel", panel, Row(kRightColumn, row++), {}, 32);

  // The marketing map: "< Map n >".
  const Vector2 mapRow = Row(kRightColumn, row++);
  settings->marketingMapText = b.Label("MarketingMap", panel, mapRow, {}, 32);
  // The label keeps the middle of the row, and the two buttons stand 230 to either side, at x 190
  // and 650.
  b.Button("PrevMarketingMap", panel, mapRow + Vector2{-230, 0}, "<", {90, 70})
      ->onClick.AddListener([settings] { settings->GoToPrevMarketingMap(); });
  b.Button("NextMarketingMap", panel, mapRow + Vector2{230, 0}, ">", {90, 70})
      ->onClick.AddListener([settings] { settings->GoToNextMarketingMap(); });

  // Two buttons 300 wide, 160 either side of the column's centre, leave a gap of 20 between them.
  const Vector2 lookRow = Row(kRightColumn, row++);
  b.Button("ChangeTheme", panel, lookRow + Vector2{-160, 0}, "Next theme")
      ->onClick.AddListener([settings] { settings->ChangeTheme(); });
  b.Button("ChangeBG", panel, lookRow + Vector2{160, 0}, "Next background")
      ->onClick.AddListener([settings] { settings->ChangeBG(); });

  // --- Tools ---
  auto* stopwatch = panel->AddComponent<TimerZarv>();
  stopwatch->timerTxt = b.Label("Timer", panel, Row(kRightColumn, row++), "00.00", 32);
  b.Label("Displays", panel, Row(kRightColumn, row++),
          GameUI::MultiDisplayUtils::IsMultiDisplay() ? "Multi display: on" : "Multi display: off",
          32);
  b.Button("Close", panel, {0, -470}, "Close")->onClick.AddListener([panel] {
    ShowDebugPanel(panel, false);
  });

  // The tools hang from a root object of their own, not from the panel.
  GameObject* tools = scene.CreateGameObject("DebugTools");
  tools->AddComponent<GameUI::UniFPSCounter>();
  tools->AddComponent<ZarvSceneGec>();
  // Taken once, while the panel is built. Without a director, with an empty player list or with a
  // null first entry it is null, and both testers below are given that null.
  GameObject* player = director && !director->players.empty() && director->players.front()
                           ? &director->players.front()->GetGameObject()
                           : nullptr;
  GameObject* pathTester = scene.CreateGameObject("PathTester", &tools->GetTransform());
  auto* tester = pathTester->AddComponent<test>();
  tester->agent = pathTester->AddComponent<engine::NavMeshAgent>();
  tester->player = player;
  links->tester = tester;
  GameObject* navTester = scene.CreateGameObject("NavigationTester", &tools->GetTransform());
  navTester->AddComponent<engine::NavMeshAgent>();
  navTester->AddComponent<testNavigation>()->target = player;

  // The main menu's way in.
  if (ui.mainMenu) {
    // This button belongs to the main menu, not the panel, so it can be reached while the panel is
    // closed. Without a main menu it is not made.
    b.Button("Debug", &ui.mainMenu->GetGameObject(), {800, -460}, "Debug", {220, 90})
        ->onClick.AddListener([panel] { ShowDebugPanel(panel, true); });
  }
  // The panel starts closed, and this goes through the same function that every later change uses.
  ShowDebugPanel(panel, false);
  return settings;
}

}  // namespace content
