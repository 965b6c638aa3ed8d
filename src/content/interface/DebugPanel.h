// The debug settings panel of the game scene, for trying race set-ups by hand: "Canvas/Debug"
// with the settings manager's switches and controls, a stopwatch of the race, the frame-rate
// label, the scene reloader and the path testers. It starts hidden; the main menu's button
// "Canvas/MainMenu/Debug" opens it and its "Close" button hides it again. The normal game has
// none: the interface builder does not add it.
#pragma once

namespace engine {
class GameObject;
}
namespace GameUI {
class SettingsManager;
}

namespace content {

struct Interface;

// Builds the panel under `canvas` (the interface's "Canvas") after BuildRaceScene, so the race
// director and racers exist; returns its settings manager.
GameUI::SettingsManager* AddDebugPanel(Interface& ui, engine::GameObject* canvas);

// Shows or hides the panel without deactivating it: its switches stay in force either way.
void ShowDebugPanel(engine::GameObject* panel, bool shown);

}  // namespace content
