// The interface's panels, shared by the race director (which asks for them) and the interface.
#pragma once

namespace GameUI {

enum class PanelType {
  MainMenu = 0,
  Finish = 1,
  Search = 2,
  GamePlay = 3,
  WorldRecord = 4,
  Empty = 5
};

}  // namespace GameUI
