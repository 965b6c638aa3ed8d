#include "engine/ui/Gui.h"

#include <algorithm>

namespace engine {
namespace {

struct GuiState {
  std::vector<GuiItem> building;
  std::vector<GuiItem> last;
  std::vector<std::string> pending;  // clicks for the next pass
  std::vector<std::string> armed;    // clicks of the running pass
  bool inPass = false;
};

GuiState& State() {
  static GuiState s;
  return s;
}

void Record(GuiItem::Kind kind, const Rect& rect, std::string_view text) {
  GuiState& s = State();
  if (s.inPass) s.building.push_back({kind, rect, std::string(text)});
}

}  // namespace

void Gui::Box(const Rect& rect, std::string_view text) {
  Record(GuiItem::Kind::Box, rect, text);
}

void Gui::Label(const Rect& rect, std::string_view text) {
  Record(GuiItem::Kind::Label, rect, text);
}

bool Gui::Button(const Rect& rect, std::string_view label) {
  GuiState& s = State();
  if (!s.inPass) return false;
  Record(GuiItem::Kind::Button, rect, label);
  return std::find(s.armed.begin(), s.armed.end(), label) != s.armed.end();
}

void Gui::SimulateClick(std::string label) {
  State().pending.push_back(std::move(label));
}

const std::vector<GuiItem>& Gui::Items() {
  return State().last;
}

void Gui::BeginPass() {
  GuiState& s = State();
  s.inPass = true;
  s.building.clear();
  s.armed = std::move(s.pending);
  s.pending.clear();
}

void Gui::EndPass() {
  GuiState& s = State();
  s.last = std::move(s.building);
  s.building.clear();
  s.armed.clear();
  s.inPass = false;
}

void Gui::Reset() {
  State() = GuiState{};
}

}  // namespace engine
