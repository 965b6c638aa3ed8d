#include "content/runs/RaceRun.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <utility>

#include "content/maps/DemoMaps.h"
#include "content/runs/TunablesGuard.h"
#include "content/scene/RaceScene.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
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

// Frames the finish panel may take after the race to offer its choices.
constexpr int kSettleFrames = 500;
// Racers the scene holds at least: the most either mode takes by default.
constexpr int kSceneRacers = GameManager::kClassicSetUpPlayerCount;

std::string Clock(float seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "[%7.2f]", seconds);
  return text;
}

std::string Seconds(float seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", seconds);
  return text;
}

struct Entry {
  Controller* racer = nullptr;
  int laps = 0;
  float time = 0;
  bool winner = false;
};

// Follows one race through the director's events and lists, and tells what happens.
class RaceWatcher {
 public:
  // Panel switches are followed from the start; the director's events only from Follow().
  RaceWatcher(GameManager& director, const RaceLog& log, RaceResult& result, const Interface* ui)
      : d_(director), log_(log), r_(result), ui_(ui) {
    if (ui_ && ui_->manager)
      ui_->manager->panelShown.Add([this](GameUI::PanelType type) {
        Say(Clock(RaceTime()) + " panel " + std::string(GameUI::PanelTypeName(type)));
      });
    // The interface counts what changes in its trees; the stand's labels are counted too. Both
    // must be roots, so that every scale and group above a text lies in a counted tree.
    if (ui_ && ui_->manager && ui_->canvas && !ui_->canvas->GetTransform().Parent() &&
        (!ui_->searchPlatform || !ui_->searchPlatform->GetTransform().Parent())) {
      system_ = &engine::UiSystem::Of(ui_->canvas->GetScene());
      if (ui_->searchPlatform) system_->WatchTree(*ui_->searchPlatform);
    }
  }

  // After the scene loaded, so that the scene's own listeners (which name the runners) go first.
  void Follow() {
    GameManager::LevelCreatedEvent.Add([this](Level* level) { OnLevelCreated(level); });
    GameManager::GameStartedEvent.Add([this](Level*) {
      started_ = true;
      raceStart_ = engine::Time::Now();
      laps_.clear();
      Say("race started");
    });
    Controller::LapFinishedEvent.Add([this](Controller* c) { OnLap(c); });
    GameManager::GameFinishedEvent.Add([this](GameMode, int place) {
      over_ = true;
      r_.playerPlace = place;
    });
  }

  // Called after every frame.
  void Poll() {
    PollTexts();
    if (d_.countDownImage) {
      const auto& image = *d_.countDownImage;
      const std::string now =
          image.GetGameObject().ActiveSelf() && image.sprite ? image.sprite->name : "";
      if (!now.empty() && now != picture_) Say("countdown " + now);
      picture_ = now;
    }
    TakeFinished();
  }

  bool Done() const { return started_ && over_ && static_cast<int>(entries_.size()) >= r_.racers; }

  void Fill() {
    // Places run from the winner; a battleRoyale list was filled from the last place up.
    std::vector<Entry> order = entries_;
    if (r_.mode == GameMode::battleRoyale) std::reverse(order.begin(), order.end());
    for (size_t i = 0; i < order.size(); ++i) {
      Standing s;
      s.place = static_cast<int>(i) + 1;
      s.name = Name(order[i].racer);
      s.player = !order[i].racer->isAIPlayer;
      s.eliminated = r_.mode == GameMode::battleRoyale && !order[i].winner;
      s.time = order[i].time;
      r_.leaderboard.push_back(s);
    }
  }

  // The texts the shown panel shows now, "path: text".
  std::vector<std::string> ShownTexts() const {
    std::vector<std::string> out;
    for (const auto& [path, text] : ShownNow()) out.push_back(path + ": " + text);
    return out;
  }

  std::vector<std::string> StillRunning() const {
    std::vector<std::string> out;
    for (Controller* c : d_.GetActivePlayers())
      if (std::none_of(entries_.begin(), entries_.end(),
                       [c](const Entry& e) { return e.racer == c; }))
        out.push_back(Name(c));
    return out;
  }

 private:
  void Say(const std::string& line) const {
    if (log_) log_(line);
  }
  float RaceTime() const { return started_ ? engine::Time::Now() - raceStart_ : 0.0f; }
  static std::string Name(const Controller* c) {
    return c->GetPlayerName() + (c->isAIPlayer ? "" : " (you)");
  }

  // The texts shown on the shown panel (and on the search stand while it is up) that are new or
  // changed since the last frame. Most frames show what the last one showed: then nothing is said
  // and the map stays as it was.
  void PollTexts() {
    if (!ui_ || !ui_->manager) return;
    // Nothing it reads changed: the shown panel, the interface's trees, the public fields the
    // last look read.
    const int panel = static_cast<int>(ui_->manager->ShownPanel());
    if (system_ && system_->Changes() == seenChanges_ && panel == seenPanel_ && FieldsAsSeen())
      return;
    if (system_) seenChanges_ = system_->Changes();
    seenPanel_ = panel;
    std::swap(shown_, last_);
    shownCount_ = Scan(shown_);
    if (shownCount_ == lastCount_ &&
        std::equal(shown_.begin(), shown_.begin() + static_cast<long>(shownCount_), last_.begin()))
      return;
    lastCount_ = shownCount_;
    std::map<std::string, std::string> next;
    for (size_t i = 0; i < shownCount_; ++i) {
      const auto& [path, text] = shown_[i];
      const auto before = texts_.find(path);
      if (before == texts_.end() || before->second != text)
        Say(Clock(RaceTime()) + " ui " + path + ": " + text);
      next[path] = text;
    }
    texts_ = std::move(next);
  }

  std::vector<std::pair<std::string, std::string>> ShownNow() const {
    std::vector<std::pair<std::string, std::string>> now;
    now.resize(Scan(now));
    return now;
  }

  // What UiSystem::DumpVisibleTexts lists under the shown panel (and the search stand), less the
  // texts scaled to nothing, as "path", "text" into out from its start, reusing its strings; the
  // number filled. It runs every frame, so it builds no path it does not keep.
  size_t Scan(std::vector<std::pair<std::string, std::string>>& out) const {
    size_t n = 0;
    if (!ui_ || !ui_->manager) return 0;
    alphas_.clear();
    labels_.clear();
    const int shown = static_cast<int>(ui_->manager->ShownPanel());
    const std::vector<GameUI::UiPanelBase*>& panels = ui_->Panels();
    if (shown >= 0 && shown < static_cast<int>(panels.size()) && panels[shown]) {
      const engine::GameObject& root = panels[shown]->GetGameObject();
      path_ = ui_->canvas->GetGameObject().Name();
      path_ += '/';
      if (root.ActiveInHierarchy()) {
        NoteGroupsAbove(root);
        ScanTree(root, root, path_.size(), out, n);
      }
    }
    if (ui_->searchPlatform && ui_->searchPlatform->ActiveInHierarchy()) {
      path_.clear();
      NoteGroupsAbove(*ui_->searchPlatform);
      ScanTree(*ui_->searchPlatform, *ui_->searchPlatform, 0, out, n);
    }
    return n;
  }

  // The public fields a look reads are not counted as changes: it keeps them and compares.
  void NoteGroups(const engine::GameObject& go) const {
    for (const auto& c : go.Components())
      if (const auto* g = engine::ComponentAs<engine::CanvasGroup>(c.get()))
        alphas_.emplace_back(&g->alpha, g->alpha);
  }
  void NoteGroupsAbove(const engine::GameObject& root) const {
    for (const engine::Transform* t = root.GetTransform().Parent(); t; t = t->Parent())
      NoteGroups(t->GetGameObject());
  }
  bool FieldsAsSeen() const {
    for (const auto& [field, value] : alphas_)
      if (*field != value) return false;
    for (const auto& [label, text] : labels_)
      if (label->text != text) return false;
    return true;
  }

  // go is active in the hierarchy; path_ holds the prefix and the path down to go's parent.
  void ScanTree(const engine::GameObject& root, const engine::GameObject& go, size_t from,
                std::vector<std::pair<std::string, std::string>>& out, size_t& n) const {
    const size_t mark = path_.size();
    if (&go != &root) path_ += '/';
    path_ += go.Name();
    const auto put = [&](std::string_view text) {
      if (!Seen(root, std::string_view(path_).substr(from))) return;
      if (n == out.size()) out.emplace_back();
      out[n].first.assign(path_);
      out[n].second.assign(text);
      ++n;
    };
    NoteGroups(go);
    for (const auto& c : go.Components())
      if (const auto* t = engine::ComponentAs<engine::Text>(c.get())) {
        alphas_.emplace_back(&t->color.a, t->color.a);
        if (t->Enabled() && !t->IsDestroyed() && !t->PlainText().empty() &&
            GroupAlpha(go) * t->color.a > 0.0f)
          put(t->PlainText());
      }
    for (const auto& c : go.Components())
      if (const auto* m = engine::ComponentAs<engine::TextMesh>(c.get())) {
        alphas_.emplace_back(&m->color.a, m->color.a);
        labels_.emplace_back(m, m->text);
        if (!m->Enabled() || m->color.a * GroupAlpha(go) <= 0.0f) continue;
        const std::string plain = engine::ParseRichText(m->text).plain;
        if (!plain.empty()) put(plain);
      }
    for (const engine::Transform* child : go.GetTransform().Children())
      if (child->GetGameObject().ActiveSelf()) ScanTree(root, child->GetGameObject(), from, out, n);
    path_.resize(mark);
  }

  // UiSystem::GroupAlpha, in its order, without a list per object.
  static float GroupAlpha(const engine::GameObject& go) {
    float alpha = 1.0f;
    for (const engine::Transform* t = &go.GetTransform(); t; t = t->Parent())
      for (const auto& c : t->GetGameObject().Components())
        if (const auto* g = engine::ComponentAs<engine::CanvasGroup>(c.get())) alpha *= g->alpha;
    return alpha;
  }

  // A text scaled to nothing (a banner before its pop-in) is not seen either. The path is looked
  // up by name below the root as a reader would, so a same-named sibling before it answers.
  static bool Seen(const engine::GameObject& root, std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view below =
        path.substr(slash == std::string_view::npos ? path.size() : slash + 1);
    const engine::Transform* t =
        below.empty() ? &root.GetTransform() : root.GetTransform().Find(below);
    if (!t) return true;
    const engine::Vector3 s = t->LossyScale();
    return s.x != 0 && s.y != 0 && s.z != 0;
  }

  void OnLevelCreated(Level* level) {
    r_.bonus = d_.IsInBonusMode();
    r_.mode = d_.GetCurrentGameMode();
    r_.racers = d_.GetActivePlayerCount();
    r_.laps = d_.GetRaceLapCount();
    r_.mapId = d_.GetCurrentLevelID() + 1;
    r_.mapName = level ? level->GetGameObject().Name() : "?";
    std::string line = std::string(r_.bonus ? "bonus level" : GameModeName(r_.mode)) + " on map " +
                       std::to_string(r_.mapId) + " (" + r_.mapName + "), " +
                       std::to_string(r_.racers) + (r_.racers == 1 ? " racer" : " racers");
    if (r_.mode == GameMode::fixedLap) {
      line += ", " + std::to_string(r_.laps);
      line += r_.laps == 1 ? " lap" : " laps";
    }
    Say(line);
    std::string names;
    for (Controller* c : d_.GetActivePlayers()) {
      if (!names.empty()) names += ", ";
      names += Name(c);
    }
    Say("runners: " + names);
  }

  void OnLap(Controller* c) {
    // Counted here: the lap rule may already have reset a racer whose race it ended.
    const int lap = ++laps_[c];
    std::string line = Clock(RaceTime()) + " lap " + std::to_string(lap);
    if (r_.mode == GameMode::fixedLap) {
      line += '/';
      line += std::to_string(r_.laps);
    }
    line += ": ";
    line += Name(c);
    Say(line);
    TakeFinished();
  }

  // Racers whose race ended since the last look, told in the order they take their places.
  void TakeFinished() {
    const std::vector<Controller*>& done = d_.GetFinishedPlayers();
    if (done.size() <= taken_) return;
    std::vector<Entry> batch;
    for (size_t i = taken_; i < done.size(); ++i) {
      Entry e;
      e.racer = done[i];
      e.laps = laps_[done[i]];
      e.time = RaceTime();
      batch.push_back(e);
    }
    taken_ = done.size();
    const bool battle = r_.mode == GameMode::battleRoyale;
    if (battle) {
      // The list is complete with its winner, who comes last; racers dropped out together are
      // placed by laps, then by their last rank.
      if (static_cast<int>(done.size()) >= r_.racers) batch.back().winner = true;
      std::stable_sort(batch.begin(), batch.end(), [](const Entry& a, const Entry& b) {
        if (a.winner != b.winner) return b.winner;
        if (a.laps != b.laps) return a.laps < b.laps;
        return a.racer->GetPlayerRank() > b.racer->GetPlayerRank();
      });
    }
    for (Entry& e : batch) {
      entries_.push_back(e);
      const int index = static_cast<int>(entries_.size());
      const int place = battle ? r_.racers - index + 1 : index;
      std::string what =
          battle ? (e.winner ? std::string("winner") : std::string("out, ") + Ordinal(place))
                 : std::string("finished ") + Ordinal(place);
      Say(Clock(e.time) + " " + what + ": " + Name(e.racer));
    }
  }

  GameManager& d_;
  const RaceLog& log_;
  RaceResult& r_;
  const Interface* ui_;                       // null: the interface is not told
  std::map<std::string, std::string> texts_;  // shown texts by path, at the last look
  // This frame's and the last frame's scan, filled from the start; their strings are kept.
  std::vector<std::pair<std::string, std::string>> shown_, last_;
  size_t shownCount_ = 0, lastCount_ = 0;
  mutable std::string path_;            // the scan's path so far
  engine::UiSystem* system_ = nullptr;  // null: every frame is looked at
  uint64_t seenChanges_ = ~0ull;
  int seenPanel_ = -2;
  // The last look's group and text alphas, and the 3D labels' texts, with their values then.
  mutable std::vector<std::pair<const float*, float>> alphas_;
  mutable std::vector<std::pair<const engine::TextMesh*, std::string>> labels_;
  bool started_ = false;
  bool over_ = false;
  float raceStart_ = 0;
  std::string picture_;
  size_t taken_ = 0;
  std::vector<Entry> entries_;  // in the order their races ended
  std::map<const Controller*, int> laps_;
};

// Opens the world-record screens and presses the card of the map (a number from 1); false with
// the reason when the list has no card for it.
bool StartRecordRun(engine::Scene& scene, const Interface& ui, int mapId, std::string& failure) {
  // Only after the tunable values' own start, which clears the switch.
  FirebaseController::RecordOn = true;
  ui.manager->ShowPanel(GameUI::PanelType::WorldRecord);
  scene.Step();  // the cards built as the loading ended start up
  std::string open;
  for (GameUI::RecordMapItem* card : ui.worldRecord->mapItems) {
    if (!card) continue;
    if (card->mapID == mapId - 1 && engine::UiSystem::Press(card->breakButton)) return true;
    if (!open.empty()) open += ", ";
    open += std::to_string(card->mapID + 1);
  }
  failure = "map " + std::to_string(mapId) +
            " has no card on the world-record list yet (a map opens once the map before it is "
            "completed; open now: " +
            (open.empty() ? std::string("none") : open) + ")";
  return false;
}

}  // namespace

std::string Ordinal(int place) {
  const int tens = place % 100;
  const char* suffix = "th";
  if (tens < 11 || tens > 13) {
    switch (place % 10) {
      case 1:
        suffix = "st";
        break;
      case 2:
        suffix = "nd";
        break;
      case 3:
        suffix = "rd";
        break;
      default:
        break;
    }
  }
  return std::to_string(place) + suffix;
}

RaceResult RunRace(const RaceOptions& options, const RaceLog& log) {
  RaceResult result;
  TunablesGuard tunables;
  engine::Random::InitState(options.seed);
  engine::Input::ResetAll();
  if (options.mapId > 0) {
    // The map order of one map: the director picks it whether completed or not.
    FirebaseController::MapIDList = std::to_string(options.mapId);
    FirebaseController::RandomMap = false;
  }
  {
    engine::Scene scene("race");
    UseRaceFrames(scene);
    RaceSceneSettings settings;
    settings.racerCount = std::max(kSceneRacers, options.racers);
    settings.autopilot = !options.taps;
    if (options.taps) settings.taps = *options.taps;
    RaceScene race = BuildRaceScene(scene, settings);
    race.rules->racerCountOverride = options.racers;
    if (options.view) options.view->Attach(scene, race);
    GameManager& director = *race.director;
    const bool record = options.worldRecordMap > 0;
    RaceWatcher watcher(director, log, result, options.ui || record ? &race.ui : nullptr);
    // The scene loads: the director reads the gold, racers set up their skins.
    scene.Step();
    watcher.Follow();
    watcher.Poll();
    // The loading screen runs; its end starts the game's set-up.
    const bool loaded = StepThroughLoading(scene, [&] { watcher.Poll(); });
    if (options.mode) director.defaultGameMode = director.gameMode = *options.mode;

    bool requested = loaded;
    if (loaded && record) {
      requested = StartRecordRun(scene, race.ui, options.worldRecordMap, result.failure);
    } else if (loaded) {
      // As the player starts a race: the main menu's play button.
      requested = engine::UiSystem::Press(race.ui.mainMenuUi->playButton);
      if (!requested) result.failure = "the main menu's play button could not be pressed";
    }
    const int maxFrames = static_cast<int>(options.maxSeconds / kFrameTime);
    if (options.onFrame) options.onFrame(0);
    bool viewEnded = false;
    while (requested && result.frames < maxFrames && !watcher.Done()) {
      scene.Step();
      ++result.frames;
      watcher.Poll();
      if (options.onFrame) options.onFrame(result.frames);
      if (options.view && !options.view->AfterFrame(result.frames, watcher.Done())) {
        viewEnded = true;
        break;
      }
    }
    if (options.ui || record) {
      // The finish panel offers its choices once its season bar has filled.
      const GameUI::FinishUi* finish = race.ui.finish;
      const auto filling = [&] {
        return race.ui.manager->ShownPanel() == GameUI::PanelType::Finish && finish &&
               finish->progressBarScript && finish->progressBarScript->FillAnimRunning();
      };
      for (int i = 0; i < kSettleFrames && (filling() || i < 2); ++i) {
        scene.Step();
        watcher.Poll();
      }
      result.shownPanel = std::string(GameUI::PanelTypeName(race.ui.manager->ShownPanel()));
      result.shownTexts = watcher.ShownTexts();
    }
    // The remote switch's answer is kept even when the race ended before it came in.
    if (race.adsState) race.adsState->FinishFetch();
    result.simulatedSeconds = static_cast<float>(result.frames) * kFrameTime;
    result.finished = watcher.Done();
    if (!loaded) {
      result.failure = "the loading screen did not finish";
    } else if (!requested) {
      result.finished = false;
    } else if (!result.finished && viewEnded) {
      result.failure = "the window was closed before the race finished";
    } else if (!result.finished) {
      std::string running;
      for (const std::string& name : watcher.StillRunning()) {
        if (!running.empty()) running += ", ";
        running += name;
      }
      char text[160];
      std::snprintf(text, sizeof text, "the race did not finish within %.0f simulated seconds",
                    options.maxSeconds);
      result.failure = text;
      if (!running.empty()) result.failure += " (still running: " + running + ")";
    }
    watcher.Fill();

    result.gold = director.GoldCount();
    result.season = SeasonProgress::GetInstance().GetCurrentSeason();
    result.stage = SeasonProgress::GetInstance().GetCurrentStage();
    result.aiLevel = AILevels::Instance().CurrentAILevel();
    result.gamesPlayed = PlayerStats::GetGameCount();
    result.completedMaps = PlayerStats::GetCompletedMapIdsText();

    // The view may watch on after the end; what the result says is settled.
    if (options.view && result.finished && !viewEnded)
      for (int frame = result.frames + 1; frame <= maxFrames; ++frame) {
        scene.Step();
        if (!options.view->AfterFrame(frame, true)) break;
      }
  }
  engine::Input::ResetAll();
  return result;
}

std::vector<std::string> ShownPanelLines(const RaceResult& r) {
  std::vector<std::string> out;
  if (r.shownPanel.empty()) return out;
  out.push_back("shown panel " + r.shownPanel + ":");
  for (const std::string& line : r.shownTexts) out.push_back("  " + line);
  return out;
}

std::vector<std::string> SummaryLines(const RaceResult& r) {
  std::vector<std::string> out;
  if (!r.finished) out.push_back("not finished: " + r.failure);
  if (r.playerPlace == 1)
    out.push_back(r.bonus ? "result: bonus level done" : "result: you won");
  else if (r.playerPlace > 1)
    out.push_back("result: you placed " + Ordinal(r.playerPlace) + " of " +
                  std::to_string(r.racers));
  out.push_back("leaderboard:");
  size_t width = 0;
  for (const Standing& s : r.leaderboard) width = std::max(width, s.name.size());
  for (const Standing& s : r.leaderboard) {
    char text[200];
    std::snprintf(text, sizeof text, "  %2d. %-*s  %-10s %s", s.place, static_cast<int>(width),
                  s.name.c_str(),
                  s.eliminated ? "out" : (r.mode == GameMode::battleRoyale ? "winner" : "finished"),
                  Seconds(s.time).c_str());
    out.push_back(text);
  }
  return out;
}

std::string StoredSavedLine() {
  RaceResult r;
  r.gold = engine::Prefs::GetInt("PlayerGoldCount", GameManager::kDefaultGold, 0,
                                 std::numeric_limits<int>::max());
  r.season = SeasonProgress::GetInstance().GetCurrentSeason();
  r.stage = SeasonProgress::GetInstance().GetCurrentStage();
  r.aiLevel = AILevels::Instance().CurrentAILevel();
  r.gamesPlayed = PlayerStats::GetGameCount();
  return SavedLine(r);
}

std::string SavedLine(const RaceResult& r) {
  return "saved: gold " + std::to_string(r.gold) + ", season " + std::to_string(r.season) +
         ", stage " + std::to_string(r.stage) + ", AI level " + std::to_string(r.aiLevel) +
         ", games played " + std::to_string(r.gamesPlayed);
}

}  // namespace content
