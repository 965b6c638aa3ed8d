/*
 * Drives the game scene by text commands. Execute splits a line into a command word and its
 * arguments; the State method for that command finds a control on the live interface, works it
 * through UiSystem and steps a frame, or lets time run for `wait` and `until`. A step that was
 * carried out ends with a fresh print of the screen, which also fills the numbered list the next
 * command may pick from. The commands move time through State::Step, which notices a rebuilt scene
 * and attaches the race listeners after its first frame. The constructor must get through the
 * loading screen first, or Execute refuses every command.
 */
#include "content/runs/MenuRun.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <istream>
#include <utility>

#include "content/interface/DebugPanel.h"
#include "content/runs/RaceRun.h"
#include "content/runs/TunablesGuard.h"
#include "content/scene/RaceScene.h"
#include "engine/core/Format.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneList.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/services/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiSystem.h"
#include "game/AILevels.h"
#include "game/AdsStateController.h"
#include "game/GameManager.h"
#include "game/Level.h"
#include "game/SeasonProgress.h"
#include "race/Controller.h"
#include "race/FirebaseController.h"
#include "race/PlayerStats.h"

namespace content {
namespace {

using engine::GameObject;
using engine::UiSystem;

// The most simulated time one `wait` or `until` may take: a day, as for the race command.
constexpr float kMaxWaitSeconds = 86400;
// Half an hour of simulated time, for an `until` that names no limit of its own.
constexpr float kDefaultUntilSeconds = 1800;
// Frames the finish panel may take to offer its choices once it is up.
constexpr int kSettleFrames = 500;

// The panels `until` can wait for; a type left out here is refused as unknown. The refusal lists
// the names in this order.
constexpr GameUI::PanelType kPanelTypes[] = {
    GameUI::PanelType::MainMenu, GameUI::PanelType::Finish,      GameUI::PanelType::Search,
    GameUI::PanelType::GamePlay, GameUI::PanelType::WorldRecord, GameUI::PanelType::Empty};

// Puts back what a run changes outside its scene, so one run never leaks into the next.
class Restore {
 public:
  // The body runs before tunables_ is destroyed, so the language and the input are reset first and
  // the tunable values come last.
  ~Restore() {
    // Back to the platform's own language ($RR_LANGUAGE or English).
    if (languageSet) engine::PlatformServices::SetSystemLanguage("");
    engine::Input::ResetAll();
  }
  // Set when the constructor overrides the language; without it the destructor leaves the
  // platform's language alone.
  bool languageSet = false;

 private:
  // Constructed together with State, thus before Build writes MapIDList and RandomMap.
  TunablesGuard tunables_;
};

// Strips "\r" as well, since std::getline leaves it on the lines of a script with Windows line
// ends: "  press 1\r" gives "press 1". Text of blanks alone gives an empty string.
std::string Trimmed(std::string_view s) {
  const size_t begin = s.find_first_not_of(" \t\r");
  if (begin == std::string_view::npos) return {};
  const size_t end = s.find_last_not_of(" \t\r");
  return std::string(s.substr(begin, end - begin + 1));
}

// Splits off the first word; the rest is trimmed.
std::pair<std::string, std::string> FirstWord(const std::string& line) {
  // Spaces inside the rest are kept, so the call can be repeated on it: "type Canvas/Name Ann Lee"
  // gives "type" and "Canvas/Name Ann Lee", and that gives "Canvas/Name" and "Ann Lee".
  const std::string t = Trimmed(line);
  const size_t space = t.find_first_of(" \t");
  if (space == std::string::npos) return {t, {}};
  return {t.substr(0, space), Trimmed(std::string_view(t).substr(space))};
}

// The whole text must be one number: for "1.5s" the parse stops at the "s", short of the end, and
// nothing is returned. std::from_chars also accepts "inf" and "nan", hence the isfinite test.
std::optional<float> Number(const std::string& text) {
  float v = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(v))
    return std::nullopt;
  return v;
}

// Six significant digits without trailing zeros: 0.5 stays "0.5" and 86400 stays "86400".
std::string Decimal(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

std::string RunnerName(const Controller* c) {
  return c->GetPlayerName() + (c->isAIPlayer ? "" : " (you)");
}

MenuStep Bad(std::string reason) {
  return {MenuStep::Kind::Bad, std::move(reason)};
}

// Depth first over the active part of a tree, in drawing order.
template <class F>
void WalkActive(GameObject& go, F&& f) {
  // Stopping at an inactive object skips its whole subtree, as nothing below it can be active in
  // the hierarchy.
  if (!go.ActiveInHierarchy()) return;
  f(go);
  for (engine::Transform* child : go.GetTransform().Children())
    WalkActive(child->GetGameObject(), f);
}

// The element a tap on the object would work, and what kind of control it is.
std::pair<engine::Component*, std::string> ElementOf(GameObject& go) {
  // The four named kinds are tried before the bare handlers, so an object that carries both is
  // reported by its kind. The order also settles an object with two kinds: a button that is also a
  // toggle counts as a button.
  if (auto* b = go.GetComponent<engine::Button>()) return {b, "button"};
  if (auto* t = go.GetComponent<engine::Toggle>()) return {t, "toggle"};
  if (auto* f = go.GetComponent<engine::InputField>()) return {f, "text field"};
  if (auto* s = go.GetComponent<engine::Slider>()) return {s, "slider"};
  for (const auto& c : go.Components())
    if (dynamic_cast<engine::IPointerClickHandler*>(c.get()) ||
        dynamic_cast<engine::IPointerDownHandler*>(c.get()))
      return {c.get(), ""};
  return {nullptr, ""};
}

// Builds the path from the object up to its root, in the form Resolve takes apart again.
std::string PathOf(const GameObject& go) {
  std::string path = go.Name();
  for (const engine::Transform* t = go.GetTransform().Parent(); t; t = t->Parent())
    path = t->GetGameObject().Name() + "/" + path;
  return path;
}

}  // namespace

// The scene builder and the event listeners capture this object's address, so it must not move
// while the run lives; MenuRun keeps it behind a unique_ptr.
struct MenuRun::State {
  MenuOptions options;
  MenuLog log;
  // Must stay declared before scenes: members are destroyed in reverse order, so the scene is torn
  // down first and the outside values are put back after it.
  Restore restore;
  // The app's scenes: the game scene is index 0, rebuilt whenever a component loads it.
  engine::SceneList scenes;
  RaceScene race;       // of the scene built last
  bool follow = false;  // the scene built last is not followed yet
  bool loaded = false;
  // These entries point into the running scene, so Build empties the list before a number could
  // name an object of the scene it replaced.
  std::vector<MenuControl> numbered;  // as last printed

  engine::Scene& Active() const { return *scenes.Active(); }

  // Registered in the constructor as the builder of the game scene, so the options are applied
  // afresh at each load.
  void Build(engine::Scene& scene) {
    if (options.mapId > 0) {
      // The map order of one map: the director picks it whether completed or not.
      FirebaseController::MapIDList = std::to_string(options.mapId);
      FirebaseController::RandomMap = false;
    }
    UseRaceFrames(scene);
    RaceSceneSettings settings;
    // The scene holds at least the classic number of racers even when fewer are asked for; how
    // many run is set by racerCountOverride below, where 0 leaves the count to the game.
    settings.racerCount = std::max(GameManager::kClassicSetUpPlayerCount, options.racers);
    // The option has three cases: no list means the autopilot drives, a list gives the tap times,
    // and an empty list means neither autopilot nor planned taps.
    settings.autopilot = !options.taps;
    if (options.taps) settings.taps = *options.taps;
    settings.recordAnimatorCalls = options.recordAnimatorCalls;
    race = BuildRaceScene(scene, settings);
    race.rules->racerCountOverride = options.racers;
    if (options.debug) AddDebugPanel(race.ui, &race.ui.canvas->GetGameObject());
    // The scene has not run a frame yet, so the listeners wait for Step to add them.
    follow = true;
    numbered.clear();
  }

  // One frame; a scene built afresh is followed from the end of its first frame on, so that
  // its own listeners (which name the runners) go first.
  void Step() {
    // A rebuild shows as a changed load count. In that case Build has just set follow, and the
    // early return leaves it set: the next call runs the new scene's first frame and then attaches
    // the listeners.
    const int loads = scenes.LoadCount();
    scenes.Step();
    if (scenes.LoadCount() != loads) {
      Say("scene " + scenes.Name(scenes.ActiveIndex()) + " loaded again");
      return;
    }
    if (follow) {
      follow = false;
      Follow();
    }
  }

  void Say(const std::string& line) const {
    if (log) log(line);
  }

  // The race lines: what each race is, who runs it, and how the player's race ended.
  void Follow() {
    // After the tunable values' own start, which clears it; before loading ends, when the menu
    // reads it.
    if (options.recordButton) FirebaseController::RecordOn = true;
    GameManager::LevelCreatedEvent.Add([this](Level* level) {
      const GameManager& d = *race.director;
      const int racers = d.GetActivePlayerCount();
      // Level ids count from 0 and map numbers from 1, so id 4 is told as "map 5".
      std::string line =
          std::string(d.IsInBonusMode() ? "bonus level" : GameModeName(d.GetCurrentGameMode())) +
          " on map " + std::to_string(d.GetCurrentLevelID() + 1) + " (" +
          (level ? level->GetGameObject().Name() : std::string("?")) + "), " +
          std::to_string(racers) + (racers == 1 ? " racer" : " racers");
      // The mode can read fixedLap during a bonus level too, so both are tested before laps are
      // told.
      if (d.GetCurrentGameMode() == GameMode::fixedLap && !d.IsInBonusMode())
        line += ", " + std::to_string(d.GetRaceLapCount()) +
                (d.GetRaceLapCount() == 1 ? " lap" : " laps");
      Say(line);
      std::string names;
      for (Controller* c : d.GetActivePlayers()) {
        if (!names.empty()) names += ", ";
        names += RunnerName(c);
      }
      Say("runners: " + names);
    });
    GameManager::GameStartedEvent.Add([this](Level*) { Say("race started"); });
    // After the director's own set-up, which picks the mode from the tunable values.
    GameManager::LoadingFinishedEvent.Add([this] {
      if (options.mode) race.director->defaultGameMode = race.director->gameMode = *options.mode;
    });
    GameManager::GameFinishedEvent.Add([this](GameMode, int place) {
      const GameManager& d = *race.director;
      // Tested before the place, since a bonus level that ends with place 1 would otherwise be
      // told as a race won.
      if (d.IsInBonusMode())
        Say("result: bonus level done");
      else if (place == 1)
        Say("result: you won");
      else
        Say("result: you placed " + Ordinal(place) + " of " +
            std::to_string(d.GetActivePlayerCount()));
    });
  }

  GameUI::PanelType Shown() const { return race.ui.manager->ShownPanel(); }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) Step();
  }

  // The finish panel offers its choices once its own wait is over: a frame at least, then as
  // long as its season bar fills (which may not fill at all).
  void Settle() {
    const GameUI::FinishUi* finish = race.ui.finish;
    const auto waiting = [&] {
      return Shown() == GameUI::PanelType::Finish && finish && finish->WaitingForFillAnim();
    };
    // The cap keeps the run from hanging on a bar that does not finish, and reaching it is not an
    // error. With another panel up, or no finish panel at all, no frame is spent.
    for (int i = 0; i < kSettleFrames && waiting(); ++i) Step();
  }

  // The object at a path from a root ("Canvas/MainMenu/Play"), shown or not.
  GameObject* Resolve(const std::string& path) const {
    // "Canvas/MainMenu/Play" is split into the root "Canvas" and "MainMenu/Play" below it. Roots
    // may share a name: when one lacks the rest of the path, the search goes on to the next.
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (GameObject* root : Active().RootObjects()) {
      if (root->Name() != first) continue;
      if (slash == std::string::npos) return root;
      if (engine::Transform* t = root->GetTransform().Find(path.substr(slash + 1)))
        return &t->GetGameObject();
    }
    return nullptr;
  }

  // The control a number or a path names, if a tap could reach it now.
  std::optional<MenuControl> Target(const std::string& what, std::string& why) const {
    // Has to come before the digit test, because all_of is true for an empty string.
    if (what.empty()) {
      why = "missing argument: a control's number or path";
      return std::nullopt;
    }
    if (std::all_of(what.begin(), what.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      // A number too large for an int comes back as an error from from_chars and is refused like 0
      // or one past the end. The printed numbers start at 1, so [3] is index 2.
      int n = 0;
      const auto [ptr, ec] = std::from_chars(what.data(), what.data() + what.size(), n);
      if (ec != std::errc() || n < 1 || n > static_cast<int>(numbered.size())) {
        why = "no control [" + engine::Excerpt(what) + "] on the screen (" +
              std::to_string(numbered.size()) + " numbered)";
        return std::nullopt;
      }
      return numbered[static_cast<size_t>(n) - 1];
    }
    GameObject* go = Resolve(what);
    if (!go) {
      why = "no object " + engine::Excerpt(what);
      return std::nullopt;
    }
    // Going through Reachable gives a path the same entry a number would give, and separates an
    // object that exists but cannot be used now from one that does not exist.
    for (const MenuControl& c : Reachable())
      if (c.object == go) return c;
    why =
        engine::Excerpt(what) + " cannot be reached now (hidden, switched off or not interactable)";
    return std::nullopt;
  }

  std::vector<MenuControl> Reachable() const {
    std::vector<MenuControl> out;
    if (!race.ui.canvas) return out;
    WalkActive(race.ui.canvas->GetGameObject(), [&](GameObject& go) {
      auto [element, kind] = ElementOf(go);
      // The null test must come first; objects without a control or tap handler end here. A
      // control has to be both able to interact and shown.
      if (!element || !UiSystem::CanInteract(element) || !UiSystem::IsShown(&go)) return;
      MenuControl c{PathOf(go), kind, {}, &go, element};
      // The quotes keep the state of an empty field from being empty itself, so PrintScreen still
      // shows it as "".
      if (auto* f = dynamic_cast<engine::InputField*>(element)) c.state = "\"" + f->text() + "\"";
      if (auto* t = dynamic_cast<engine::Toggle*>(element)) c.state = t->IsOn() ? "on" : "off";
      if (auto* s = dynamic_cast<engine::Slider*>(element)) c.state = Decimal(s->Value());
      out.push_back(std::move(c));
    });
    return out;
  }

  std::vector<std::string> ShownTexts() const {
    std::vector<std::string> out;
    // A text scaled to nothing (a banner before its pop-in) is not seen either.
    const auto seen = [](const GameObject& root, const std::string& path) {
      // The listed path starts with the root's own name, which Find must not get:
      // "Canvas/Banner/Text" is looked up as "Banner/Text" below the canvas.
      const size_t slash = path.find('/');
      const engine::Transform* t = slash == std::string::npos
                                       ? &root.GetTransform()
                                       : root.GetTransform().Find(path.substr(slash + 1));
      // A text whose object is not found by its path is kept rather than dropped from the print.
      if (!t) return true;
      // The lossy scale takes in the parents, so a text also counts as unseen when something above
      // it is scaled to zero; one zero axis is enough.
      const engine::Vector3 s = t->LossyScale();
      return s.x != 0 && s.y != 0 && s.z != 0;
    };
    const auto take = [&](const GameObject& root) {
      for (const engine::VisibleText& t : UiSystem::DumpVisibleTexts(root))
        if (seen(root, t.path)) out.push_back(t.path + ": " + t.text);
    };
    // The search platform is scanned as a root of its own, and just while it is active.
    if (race.ui.canvas) take(race.ui.canvas->GetGameObject());
    if (race.ui.searchPlatform && race.ui.searchPlatform->ActiveInHierarchy())
      take(*race.ui.searchPlatform);
    return out;
  }

  // The argument is the whole rest of the line, so a path may hold spaces here. The commands with
  // a second argument end the path at its first space; there such a control can be named by its
  // number.
  MenuStep Press(const std::string& what) {
    std::string why;
    const auto c = Target(what, why);
    if (!c) return Bad(why);
    if (c->kind == "text field") return Bad(c->path + " is a text field: type into it");
    if (c->kind == "slider") return Bad(c->path + " is a slider: slide it");
    bool done = false;
    if (auto* b = dynamic_cast<engine::Button*>(c->element)) {
      done = UiSystem::Press(b);
    } else if (auto* t = dynamic_cast<engine::Toggle*>(c->element)) {
      // Flips the toggle from its present state, whereas the `toggle` command sets a given one.
      done = UiSystem::SetToggle(t, !t->IsOn());
    } else {
      // A tap: the press, then the click on the same object.
      done = UiSystem::PointerDown(c->object);
      // Click stands first so that it runs even when the press was taken; with `done` first, the
      // short circuit would skip it. Either one being taken is enough.
      done = UiSystem::Click(c->object) || done;
    }
    if (!done) return Bad(c->path + " did not take the press");
    // One frame lets the game react, so the print that follows shows the result of the press.
    Step();
    return {};
  }

  // Finds a control and requires it to be of type T. On null, `why` holds the reason, either from
  // Target or for the wrong kind, and the caller hands it on as a Bad step.
  template <class T>
  T* Control(const std::string& path, const char* kind, std::string& why) const {
    const auto c = Target(path, why);
    if (!c) return nullptr;
    auto* element = dynamic_cast<T*>(c->element);
    if (!element) why = c->path + " is not a " + kind;
    return element;
  }

  // The text is all that follows the path, inner spaces included. An empty text is refused, so
  // this command does not clear a field.
  MenuStep Type(const std::string& args) {
    const auto [path, text] = FirstWord(args);
    if (path.empty()) return Bad("missing argument: the text field's path");
    if (text.empty()) return Bad("missing argument: the text to type");
    std::string why;
    auto* field = Control<engine::InputField>(path, "text field", why);
    if (!field) return Bad(why);
    UiSystem::EndEdit(field, text);
    Step();
    return {};
  }

  // Sets the state rather than flipping it, so repeating "on" asks for the same state again.
  MenuStep Toggle(const std::string& args) {
    const auto [path, value] = FirstWord(args);
    if (path.empty()) return Bad("missing argument: the toggle's path");
    if (value != "on" && value != "off")
      return Bad(value.empty() ? "missing argument: on or off"
                               : "expected on or off, not \"" + engine::Excerpt(value) + "\"");
    std::string why;
    auto* toggle = Control<engine::Toggle>(path, "toggle", why);
    if (!toggle) return Bad(why);
    UiSystem::SetToggle(toggle, value == "on");
    Step();
    return {};
  }

  MenuStep Slide(const std::string& args) {
    const auto [path, value] = FirstWord(args);
    if (path.empty()) return Bad("missing argument: the slider's path");
    if (value.empty()) return Bad("missing argument: the slider's value");
    // The value is checked before the slider is looked up, so a mistyped number is reported even
    // when the control cannot be reached.
    const auto v = Number(value);
    if (!v) return Bad("not a number: \"" + engine::Excerpt(value) + "\"");
    std::string why;
    auto* slider = Control<engine::Slider>(path, "slider", why);
    if (!slider) return Bad(why);
    UiSystem::SetSlider(slider, *v);
    Step();
    return {};
  }

  static std::optional<int> FramesOf(const std::string& text, std::string& why) {
    const auto v = Number(text);
    if (!v || *v < 0 || *v > kMaxWaitSeconds) {
      why = "expected seconds from 0 to " + Decimal(kMaxWaitSeconds) + ", not \"" +
            engine::Excerpt(text) + "\"";
      return std::nullopt;
    }
    // Rounded to the nearest frame: the float division can land just below a whole number, and a
    // plain cast would then lose a frame. Less than half a frame becomes 0.
    return static_cast<int>(std::lround(*v / kFrameTime));
  }

  // Runs the full time whatever happens on the screen. "wait 0" steps nothing, but as a carried
  // out command it still prints the screen again.
  MenuStep Wait(const std::string& args) {
    if (args.empty()) return Bad("missing argument: the seconds to wait");
    std::string why;
    const auto frames = FramesOf(args, why);
    if (!frames) return Bad(why);
    Frames(*frames);
    return {};
  }

  MenuStep Until(const std::string& args) {
    const auto [name, seconds] = FirstWord(args);
    if (name.empty()) return Bad("missing argument: a panel (MainMenu, Finish, Search, ...)");
    std::optional<GameUI::PanelType> type;
    std::string names;
    // Goes on after a match so that `names` is complete for the message below.
    for (GameUI::PanelType t : kPanelTypes) {
      if (GameUI::PanelTypeName(t) == name) type = t;
      names += (names.empty() ? "" : ", ") + std::string(GameUI::PanelTypeName(t));
    }
    if (!type) return Bad("no panel " + engine::Excerpt(name) + " (panels: " + names + ")");
    std::string why;
    int limit = static_cast<int>(kDefaultUntilSeconds / kFrameTime);
    if (!seconds.empty()) {
      const auto frames = FramesOf(seconds, why);
      if (!frames) return Bad(why);
      limit = *frames;
    }
    // The panel is tested before each frame, so one that is already up costs no time, and a limit
    // of 0 tests the present screen alone.
    for (int i = 0; i < limit && Shown() != *type; ++i) Step();
    // The loop ends on success and on timeout alike, so this second test tells them apart; a panel
    // that comes up on the last frame still counts.
    if (Shown() != *type)
      return {MenuStep::Kind::NotShown,
              name + " was not shown within " + Decimal(static_cast<float>(limit) * kFrameTime) +
                  " simulated seconds (shown: " + std::string(GameUI::PanelTypeName(Shown())) +
                  ")"};
    Settle();
    return {};
  }
};

MenuRun::MenuRun(const MenuOptions& options, MenuLog log) : s_(std::make_unique<State>()) {
  State& s = *s_;
  s.options = options;
  s.log = std::move(log);
  // Seeded before the scene is built, so that draws made while building already come from the
  // given seed.
  engine::Random::InitState(options.seed);
  engine::Input::ResetAll();
  // Set before the build too, so that the scene finds the language in place when it starts.
  if (!options.language.empty()) {
    engine::PlatformServices::SetSystemLanguage(options.language);
    s.restore.languageSet = true;
  }
  s.scenes.Add("game", [&s](engine::Scene& scene) { s.Build(scene); });
  s.scenes.Open(0);
  // The callback gets this run while its constructor is still at work. s_ is already set, so the
  // public methods can be called, but Loaded() stays false until the loading has ended.
  const auto drawn = [this] {
    if (s_->options.afterLoadingFrame) s_->options.afterLoadingFrame(*this);
  };
  s.Step();  // the scene loads
  drawn();
  s.loaded = StepThroughLoading(s.Active(), drawn);
  // The loading screen fades out and removes itself before the menu is seen.
  if (s.loaded && s.race.ui.loading) {
    // The path is taken while the object still exists. The loading screen destroys itself, so a
    // kept pointer could not be tested afterwards; looking the path up each frame can. The frame
    // cap ends the wait if it stays.
    const std::string path = PathOf(s.race.ui.loading->GetGameObject());
    for (int i = 0; i < kSettleFrames && s.Active().Find(path); ++i) {
      s.Step();
      drawn();
    }
  }
}

// The body runs while the State and its scene still exist; s_ is destroyed after it.
MenuRun::~MenuRun() {
  // The remote switch's answer is kept even when the run ended before it came in.
  if (s_->race.adsState) s_->race.adsState->FinishFetch();
}

bool MenuRun::Loaded() const {
  return s_->loaded;
}

engine::Scene& MenuRun::GetScene() {
  return s_->Active();
}
const RaceScene& MenuRun::Race() const {
  return s_->race;
}

void MenuRun::Step() {
  s_->Step();
}

std::string MenuRun::ShownPanelName() const {
  return std::string(GameUI::PanelTypeName(s_->Shown()));
}

// A fresh look that leaves the printed numbers alone: "press 2" still means the control numbered 2
// by the last PrintScreen.
std::vector<MenuControl> MenuRun::Controls() const {
  return s_->Reachable();
}

void MenuRun::PrintScreen() {
  State& s = *s_;
  s.Say("[" + ShownPanelName() + "]");
  for (const std::string& text : s.ShownTexts()) s.Say("  " + text);
  // The one place that hands out numbers. They are kept with the controls so that the next command
  // picks from just what was printed.
  s.numbered = s.Reachable();
  for (size_t i = 0; i < s.numbered.size(); ++i) {
    const MenuControl& c = s.numbered[i];
    std::string line = "  [" + std::to_string(i + 1) + "] " + c.path;
    // A plain button gets no note, and neither does a tappable picture, whose kind is empty. A
    // toggle reads like "  [2] Canvas/Options/Sound (toggle on)".
    if (!c.kind.empty() && c.kind != "button") {
      line += " (" + c.kind;
      if (!c.state.empty()) line += " " + c.state;
      line += ")";
    }
    s.Say(line);
  }
}

MenuStep MenuRun::Execute(const std::string& line) {
  State& s = *s_;
  const auto [command, args] = FirstWord(line);
  // Returns before the loading test and the echo, so such lines succeed silently even when loading
  // failed. The "#" needs no space after it.
  if (command.empty() || command[0] == '#') return {};
  if (!s.loaded) return Bad("the loading screen did not finish");
  // Echoed before the command runs, so race lines told during its frames appear below it.
  s.Say("> " + Trimmed(line));
  MenuStep step;
  if (command == "press") {
    step = s.Press(args);
  } else if (command == "type") {
    step = s.Type(args);
  } else if (command == "toggle") {
    step = s.Toggle(args);
  } else if (command == "slide") {
    step = s.Slide(args);
  } else if (command == "wait") {
    step = s.Wait(args);
  } else if (command == "until") {
    step = s.Until(args);
  } else if (command == "quit") {
    if (!args.empty()) return Bad("quit takes no argument");
    return {MenuStep::Kind::Quit, {}};
  } else {
    return Bad("unknown command \"" + engine::Excerpt(command) +
               "\" (commands: press, type, toggle, slide, wait, until, quit)");
  }
  // A step that failed prints nothing and leaves the numbers of the last print in force.
  if (step.kind == MenuStep::Kind::Done) PrintScreen();
  return step;
}

std::string MenuRun::SavedLine() const {
  // Fills just the fields the line is made of; the rest of the result keeps its defaults.
  RaceResult r;
  r.gold = s_->race.director->GoldCount();
  r.season = SeasonProgress::GetInstance().GetCurrentSeason();
  r.stage = SeasonProgress::GetInstance().GetCurrentStage();
  r.aiLevel = AILevels::Instance().CurrentAILevel();
  r.gamesPlayed = PlayerStats::GetGameCount();
  // The qualifier is needed: inside this method the plain name finds the member, which hides the
  // free function.
  return content::SavedLine(r);
}

// The step that ended the script is returned. `stopped` is written for a Bad or NotShown step and
// left untouched by `quit` or the end of the input.
MenuStep RunMenuScript(MenuRun& run, std::istream& in, std::string& stopped) {
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counts blank and comment lines too, so the number in the message matches the line in the
    // script.
    ++number;
    const MenuStep step = run.Execute(line);
    if (step.kind == MenuStep::Kind::Quit) return step;
    if (step.kind != MenuStep::Kind::Done) {
      stopped = "line " + std::to_string(number) + ": " + step.reason;
      return step;
    }
  }
  return {};
}

}  // namespace content
