/*
 * Runs a course scenario without a player and turns what happens into text lines. A scenario found
 * in the registry goes to RunKitScenario, which checks its area, input script and length before it
 * builds anything, then steps a scene frame by frame and passes each report line to the caller's
 * log function. The input text takes two steps on the way: ParseKitInput makes a time-sorted event
 * list, and MakeKitInputScript turns times into frame numbers. The scenario's set-up fills a
 * KitRunContext with watches, whose last text is the state carried from frame to frame. Simulated
 * input is global, so a run resets it at both ends.
 */
#include "kit/course/Run.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/input/KeyCode.h"

namespace content {

namespace {

constexpr float kMaxAxis = 1.0f;  // sticks read -1..1

// The result is a view into the caller's text and lives no longer than that text. Only spaces and
// tabs are cut, and a blank text gives an empty view.
std::string_view Trim(std::string_view s) {
  const size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  const size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// Succeeds only when the whole trimmed text is one finite number: "1.5x" fails because parsing
// stops before the end, and "inf" parses but is refused as not finite. After a failure out may
// already have been written, so callers must not use it.
bool ParseFloat(std::string_view text, float& out) {
  text = Trim(text);
  if (text.empty()) return false;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out);
}

bool IsInputName(std::string_view name) {
  for (const engine::InputAxis& a : engine::Input::Axes())
    if (a.name == name) return true;
  return false;
}

bool IsKeyName(std::string_view name) {
  return engine::KeyCodeFromName(name) != engine::KeyCode::None;
}

// Key names are tried first, so a name that is both a key and a button acts as the key.
void SetPressed(const std::string& name, bool down) {
  const engine::KeyCode key = engine::KeyCodeFromName(name);
  if (key != engine::KeyCode::None) {
    down ? engine::Input::SimulateKeyDown(key) : engine::Input::SimulateKeyUp(key);
  } else {
    down ? engine::Input::SimulateButtonDown(name) : engine::Input::SimulateButtonUp(name);
  }
}

std::string Stamp(double seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "[%6.2f]", seconds);
  return buf;
}

std::string FormatVector(engine::Vector3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

std::string FormatFloat(float v, int decimals) {
  // Bounding the decimals also bounds the text: the largest float has 39 digits, which with sign,
  // point and 6 decimals still fits the buffer.
  decimals = std::clamp(decimals, 0, 6);
  // No "-0.00" after a tiny negative drift.
  if (std::fabs(v) < 0.5f * std::pow(10.0f, static_cast<float>(-decimals))) v = 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Cross-fades and plays the character's animators were asked for in the frame, then forgets them
// (the record would grow all run long).
// A call by state hash is recorded as "#123": the trace names the state it stands for.
std::string StateName(const engine::Animator& a, const std::string& name) {
  // Plain names pass through unchanged, as does a hash when there is no controller whose states
  // could be searched.
  if (name.empty() || name[0] != '#' || !a.HasController()) return name;
  int hash = 0;
  const char* first = name.data() + 1;
  const char* last = name.data() + name.size();
  if (std::from_chars(first, last, hash).ptr != last) return name;
  // A hash may stand for "Layer.State" or for the bare state name, so both are tried; the first
  // match in layer order wins, and an unmatched hash is printed as recorded.
  for (const engine::AnimatorLayer& layer : a.Controller()->layers)
    for (const engine::AnimatorState& state : layer.states)
      if (engine::AnimatorStringToHash(layer.name + "." + state.name) == hash ||
          engine::AnimatorStringToHash(state.name) == hash)
        return state.name;
  return name;
}

void ReportAnimatorCalls(engine::GameObject* player, const std::string& stamp,
                         const KitRunLog& log) {
  if (player == nullptr) return;
  for (engine::Animator* a : player->GetComponentsInChildren<engine::Animator>(true)) {
    for (const engine::AnimatorCall& c : a->Calls()) {
      // Only the fixed-time fade gets the unit " s"; the plain CrossFade value is printed bare.
      // Calls with other names are not printed, yet are cleared with the rest.
      if (c.op == "CrossFade" || c.op == "CrossFadeInFixedTime")
        log(stamp + " Animator cross-fade to \"" + StateName(*a, c.name) + "\" over " +
            FormatFloat(c.value, 3) + (c.op == "CrossFade" ? "" : " s"));
      else if (c.op == "Play")
        log(stamp + " Animator play \"" + StateName(*a, c.name) + "\"");
    }
    // Without this the same calls would be reported again after the next frame.
    a->ClearCalls();
  }
}

}  // namespace

// --- Context ---

engine::Vector3 KitRunContext::SpawnPosition(std::string_view spawn) const {
  const KitSpawn* s = area_.FindSpawn(spawn);
  return s ? origin_ + s->position : origin_;
}

float KitRunContext::SpawnYaw(std::string_view spawn) const {
  const KitSpawn* s = area_.FindSpawn(spawn);
  return s ? s->yaw : 0.0f;
}

void KitRunContext::Watch(std::string label, std::function<std::string()> read) {
  // The last text starts empty; RunKitScenario fills it with a first reading before any frame is
  // stepped.
  watches_.push_back({std::move(label), std::move(read), {}});
}

void KitRunContext::WatchBool(std::string label, std::function<bool()> read) {
  Watch(std::move(label),
        [read = std::move(read)] { return std::string(read() ? "true" : "false"); });
}

// Changes are judged on the formatted text: with 2 decimals, a move from 0.501 to 0.504 reads
// "0.50" both times and prints nothing.
void KitRunContext::WatchFloat(std::string label, std::function<float()> read, int decimals) {
  Watch(std::move(label),
        [read = std::move(read), decimals] { return FormatFloat(read(), decimals); });
}

// --- Registry ---

const std::vector<KitScenario>& KitScenarios() {
  // Built on first use and not changed afterwards, so the pointers FindKitScenario hands out stay
  // valid. The order of the calls is the listing order, and for a repeated name the earlier
  // scenario is the one found.
  static const std::vector<KitScenario> scenarios = [] {
    std::vector<KitScenario> s;
    AddBasicKitScenarios(s);
    AddWallClimbKitScenarios(s);
    AddMovementKitScenarios(s);
    AddTraversalKitScenarios(s);
    AddLedgeKitScenarios(s);
    AddExtrasKitScenarios(s);
    AddLedgeWalkOffKitScenarios(s);
    AddLedgeRaysKitScenarios(s);
    AddLedgeSwitchKitScenarios(s);
    // Kit parts add their scenarios here, one line each.
    return s;
  }();
  return scenarios;
}

const KitScenario* FindKitScenario(std::string_view name) {
  for (const KitScenario& s : KitScenarios())
    if (s.name == name) return &s;
  return nullptr;
}

// --- Input scripts ---

bool ParseKitInput(std::string_view text, std::vector<KitInputEvent>& out, std::string& error) {
  out.clear();
  if (Trim(text).empty()) return true;
  size_t begin = 0;
  // The <= lets a closing comma count as one more, empty entry: in "1:Jump," begin reaches 7, the
  // text's size, and the empty entry is refused for lack of a colon. Without the comma begin also
  // becomes 7, but the size is 6 and the loop ends.
  while (begin <= text.size()) {
    size_t end = text.find(',', begin);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view entry = Trim(text.substr(begin, end - begin));
    begin = end + 1;
    const auto fail = [&](const std::string& why) {
      // The entry is quoted once, cut to a readable length; the reason does not repeat it.
      error = "bad input entry \"" + engine::Excerpt(entry) + "\": " + why;
      // A failed parse leaves no events behind, not even the good entries before the bad one.
      out.clear();
      return false;
    };
    const size_t colon = entry.find(':');
    if (colon == std::string_view::npos) return fail("wants TIME:NAME");
    KitInputEvent e;
    if (!ParseFloat(entry.substr(0, colon), e.time) || e.time < 0)
      return fail("the time is not a number of seconds >= 0");
    if (e.time > kMaxKitSeconds) return fail("the time is past 86400 s, the longest run");
    std::string_view rest = Trim(entry.substr(colon + 1));
    // The = is looked for before the + and - endings, so "0.5:Vertical=-1" is an axis event with a
    // negative value and not a release.
    const size_t eq = rest.find('=');
    if (eq != std::string_view::npos) {
      e.kind = KitInputKind::Axis;
      e.name = std::string(Trim(rest.substr(0, eq)));
      if (!ParseFloat(rest.substr(eq + 1), e.value) || std::fabs(e.value) > kMaxAxis)
        return fail("the axis value is not a number from -1 to 1");
      if (!IsInputName(e.name)) return fail("no input axis has that name");
    } else {
      if (!rest.empty() && rest.back() == '+') {
        e.kind = KitInputKind::Hold;
        rest.remove_suffix(1);
      } else if (!rest.empty() && rest.back() == '-') {
        e.kind = KitInputKind::Release;
        rest.remove_suffix(1);
      }
      e.name = std::string(Trim(rest));
      if (e.name.empty()) return fail("no button or key named");
      if (!IsKeyName(e.name) && !IsInputName(e.name))
        return fail("the name is neither a button of the input table nor a key");
    }
    out.push_back(std::move(e));
  }
  // Entries may be written in any order; the stable sort keeps those with equal times as they were
  // written.
  std::stable_sort(out.begin(), out.end(),
                   [](const KitInputEvent& a, const KitInputEvent& b) { return a.time < b.time; });
  return true;
}

engine::InputScript MakeKitInputScript(const std::vector<KitInputEvent>& events, float frameTime) {
  engine::InputScript script;
  for (const KitInputEvent& e : events) {
    // Rounds to the nearest frame, so 0.5 s at 0.02 s a frame is frame 25, and a quotient just
    // short of a whole number is not pushed a frame early. The lambdas below copy name and value
    // because they run later, when the event list may be gone.
    const int frame = static_cast<int>(std::lround(e.time / frameTime));
    switch (e.kind) {
      case KitInputKind::Axis:
        // A simulated stick is read as it is, not latched with the keys: set right after the
        // latch that opens the frame, it shows in that frame, as a key set before it does.
        script.At(frame + 1,
                  [name = e.name, v = e.value] { engine::Input::SimulateAxis(name, v); });
        break;
      // A press is two script entries, down in its frame and up in the next; a hold stays down
      // until a release entry names it.
      case KitInputKind::Press:
        script.At(frame, [name = e.name] { SetPressed(name, true); });
        script.At(frame + 1, [name = e.name] { SetPressed(name, false); });
        break;
      case KitInputKind::Hold:
        script.At(frame, [name = e.name] { SetPressed(name, true); });
        break;
      case KitInputKind::Release:
        script.At(frame, [name = e.name] { SetPressed(name, false); });
        break;
    }
  }
  return script;
}

// --- Running ---

KitRunResult RunKitScenario(const KitScenario& scenario, const KitRunOptions& options,
                            const KitRunLog& log) {
  KitRunResult result;
  const KitArea* area = FindKitArea(scenario.area);
  if (area == nullptr) {
    result.error =
        "scenario \"" + scenario.name + "\" names no course area \"" + scenario.area + "\"";
    return result;
  }
  std::vector<KitInputEvent> events;
  if (!ParseKitInput(options.input.value_or(scenario.input), events, result.error)) return result;
  const float seconds = options.seconds.value_or(scenario.seconds);
  // Written as a negation so that NaN, which fails every comparison, is refused too.
  if (!(seconds >= 0) || !std::isfinite(seconds)) {
    result.error = "the length of the run is not a number of seconds >= 0";
    return result;
  }
  if (seconds > kMaxKitSeconds) {
    result.error = "the length of the run is more than 86400 s";
    return result;
  }
  // A frame lasts as long as its steps; with none the clock would never move.
  if (options.stepsPerFrame < 1 || options.stepsPerFrame > 2) {
    result.error = "steps per frame must be 1 or 2 (a frame lasts as long as its 0.02 s steps)";
    return result;
  }
  const float frameTime = kKitStepTime * static_cast<float>(options.stepsPerFrame);
  // Set only once every check has passed; the earlier returns leave it false with the reason in
  // error.
  result.ran = true;

  // Declared outside the scene's block, so it catches the lines logged while the area is built and
  // outlives the scene.
  engine::LogCapture capture;
  engine::Input::ResetAll();
  {
    engine::Scene scene("kit " + scenario.name);
    scene.Settings().frameTime = frameTime;
    scene.Settings().physicsStepsPerFrame = options.stepsPerFrame;
    scene.GetTime().fixedDeltaTime = kKitStepTime;
    const engine::Vector3 origin = BuildKitArea(scene, *area);
    KitRunContext ctx(scene, *area, origin);
    {
      engine::Scene::BuildScope scope(scene);
      if (scenario.setup) scenario.setup(ctx);
    }
    scene.Load();

    // Index of the first captured line not yet reported; it carries over between calls, so each
    // line is printed once.
    size_t logSeen = 0;
    const auto reportLog = [&](const std::string& stamp) {
      const auto& lines = capture.Lines();
      for (; logSeen < lines.size(); ++logSeen) log(stamp + " log: " + lines[logSeen].text);
    };
    const std::string start = Stamp(0);
    for (auto& w : ctx.Watches()) {
      // This first reading is the baseline for the loop; without it the first frame would report a
      // change from an empty text.
      w.last = w.read();
      log(start + " " + w.label + " = " + w.last);
    }
    reportLog(start);
    ReportAnimatorCalls(ctx.player, start, log);

    engine::Input::Play(MakeKitInputScript(events, frameTime));
    // 2.5 s at 0.02 s a frame gives 125 frames. A length of 0 gives none, and the expectation is
    // then checked on the scene as loaded.
    const int frames = static_cast<int>(std::lround(double(seconds) / frameTime));
    for (int f = 0; f < frames; ++f) {
      scene.Step();
      const std::string stamp = Stamp(scene.GetTime().time);
      reportLog(stamp);
      ReportAnimatorCalls(ctx.player, stamp, log);
      for (auto& w : ctx.Watches()) {
        std::string now = w.read();
        if (now == w.last) continue;
        log(stamp + " " + w.label + " " + w.last + " -> " + now);
        w.last = std::move(now);
      }
      if (options.verbose && ctx.player != nullptr)
        log(stamp + " position " + FormatVector(ctx.player->GetTransform().Position()));
    }

    // Taken from the scene's clock, as rounding to whole frames can make the run differ from the
    // length asked for. The results are copied out here because the scene ends with this block.
    result.seconds = static_cast<float>(scene.GetTime().time);
    if (ctx.player != nullptr) result.position = ctx.player->GetTransform().Position();
    // A scenario without a check counts as not met.
    result.met = scenario.met && scenario.met(ctx);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", result.seconds);
    log(std::string("end at ") + buf + " s: position " + FormatVector(result.position) +
        ", expectation " + (result.met ? "met" : "not met") + ": " + scenario.expectation);
  }
  // Keys still held by the script would otherwise carry over to whatever uses the input next.
  engine::Input::ResetAll();
  return result;
}

}  // namespace content
