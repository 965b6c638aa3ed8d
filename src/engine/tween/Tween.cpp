/*
 * Runs timed changes of values inside a scene. A factory builds a shared core holding capture and
 * apply functions, registers it with the scene's TweenSystem and returns a light handle to it.
 * Each update moves the core's position and calls Goto, which waits out the delay, captures the
 * start value once, applies the eased value and runs the callbacks. Sequences are cores too: Adopt
 * marks a piece as nested, after which the system leaves it alone and the sequence drives it
 * through Goto. Completed, killed and nested cores drop out of the system's list after each
 * update.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

Static<Ease> Tween::defaultEase{Ease::OutQuad};

namespace detail {

// Frame times summed in floating point may fall a hair short of a duration.
constexpr double kEndSlack = 1e-6;

// hasLink tells a tween that was never linked from one whose object is gone, as the handle alone
// could not.
bool TweenCore::Alive() const {
  if (killed) return false;
  if (hasLink) {
    GameObject* go = link.Get();
    if (!go || go->IsDestroyed()) return false;
  }
  return true;
}

double TweenCore::Total() const {
  if (isSequence) return delay + sequenceLength;
  if (loops < 0) return std::numeric_limits<double>::infinity();
  // The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops make 6.5 seconds.
  return delay + static_cast<double>(duration) * loops;
}

}  // namespace detail

namespace {

using detail::TweenCore;
using CorePtr = std::shared_ptr<TweenCore>;

float Factor(const TweenCore& c, float t) {
  // A custom function takes precedence over the named ease. Its input is clamped but its result is
  // not, so it may overshoot.
  if (c.customEase) return c.customEase(std::clamp(t, 0.0f, 1.0f));
  return EvaluateEase(c.ease, t);
}

void Finish(TweenCore& c) {
  // Set before the callbacks, so that a Kill or Goto made from inside one returns at once and
  // cannot finish the tween twice.
  c.completed = true;
  if (c.onComplete) c.onComplete();
  if (c.onKill) c.onKill();
}

void Goto(TweenCore& c, double pos);

bool GotoTweener(TweenCore& c, double local) {
  // The slack makes duration 1 with 3 loops finish from 2.999999 on. Endless tweens never count as
  // finished.
  bool finished =
      c.loops >= 0 && local >= static_cast<double>(c.duration) * c.loops - detail::kEndSlack;
  float t = 1;
  // A zero duration cannot be divided by, so t stays 1 and the end value is applied at once.
  if (c.duration <= 0) {
    finished = c.loops >= 0;
  } else if (finished) {
    const int last = c.loops - 1;
    // A yoyo with an even number of loops ends on a backward run, so 2 loops finish at the start
    // value.
    t = (c.loopType == LoopType::Yoyo && last % 2 == 1) ? 0.0f : 1.0f;
  } else {
    // With duration 2 and local 2.5, cycles is 1.25: loop 1 at t = 0.25, which a yoyo turns into
    // 0.75 because odd loops run backwards.
    const double cycles = local / c.duration;
    const double loop = std::floor(cycles);
    t = static_cast<float>(cycles - loop);
    if (c.loopType == LoopType::Yoyo && static_cast<int64_t>(loop) % 2 == 1) t = 1 - t;
  }
  if (c.apply) c.apply(Factor(c, t));
  return finished;
}

bool GotoSequence(TweenCore& c, double local) {
  const bool finished = local >= c.sequenceLength - detail::kEndSlack;
  // Snapping to the full length lets pieces and callbacks placed at the very end run in this last
  // pass.
  const double at = finished ? c.sequenceLength : local;
  const size_t n = c.items.size();  // pieces added by a callback wait for the next pass
  for (size_t i = 0; i < n; ++i) {
    // A copy, because a callback that adds a piece may reallocate items while this one is in use.
    const detail::SequenceItem item = c.items[i];
    if (item.callback) {
      // Fires only in the pass that crosses the start: going from 0.9 to 1.1 runs a callback at
      // 1.0, and the next pass begins at 1.1. Items run in the order they were added, even when
      // one step crosses several.
      if (c.lastLocal < item.start && item.start <= at) item.callback();
      continue;
    }
    TweenCore& child = *item.tween;
    if (!child.Alive()) {
      child.killed = true;
      continue;
    }
    // Capping at the child's total lets a long step finish the piece exactly; later passes do
    // nothing, as Goto ignores completed cores.
    if (at >= item.start) Goto(child, std::min(at - item.start, child.Total()));
  }
  c.lastLocal = at;
  return finished;
}

void Goto(TweenCore& c, double pos) {
  if (c.killed || c.completed) return;
  c.position = pos;
  // Only the position moves during the delay. Capturing waits too, so the tween starts from the
  // value found when the delay ends.
  if (pos < c.delay) return;
  if (!c.started) {
    c.started = true;
    // Must come before apply, which reads the start and end values stored here.
    if (c.capture) c.capture();
    if (c.onStart) c.onStart();
  }
  const double local = std::max(0.0, pos - c.delay);
  const bool finished = c.isSequence ? GotoSequence(c, local) : GotoTweener(c, local);
  if (c.onUpdate) c.onUpdate();
  if (finished) Finish(c);
}

TweenSystem* SystemOf(Scene* scene) {
  return scene ? &scene->System<TweenSystem>() : nullptr;
}

CorePtr NewCore(Scene* scene, float duration) {
  auto core = std::make_shared<TweenCore>();
  core->duration = std::max(duration, 0.0f);
  // The default is read at creation, so changing it later leaves existing tweens as they are.
  core->ease = Tween::defaultEase;
  if (TweenSystem* s = SystemOf(scene)) {
    s->Add(core);
  } else {
    Log::Error("Tween made without a scene; it will not run");
    // The caller still gets a usable handle: settings can be chained on it, but IsActive is false.
    core->killed = true;
  }
  return core;
}

template <class T>
T LerpTo(const T& a, const T& b, float t) {
  // Returns b itself at the end, as a + (b - a) may round to something else. The factor is not
  // clamped, so overshooting eases go past b.
  return t == 1.0f ? b : a + (b - a) * t;
}

// A tween of any value with a getter and a setter. lerp(from, end, factor) gives the value.
template <class T, class Lerp>
Tween ValueTween(Scene* scene, std::function<T()> get, std::function<void(T)> set, T to,
                 float duration, Lerp lerp) {
  CorePtr core = NewCore(scene, duration);
  struct Span {
    T from{};
    T end{};
  };
  // Shared by the two functions below: capture fills it and apply reads it.
  auto span = std::make_shared<Span>();
  // A plain pointer, because the lambda is stored in the core itself; a shared_ptr here would form
  // a cycle and the core would never be freed.
  TweenCore* raw = core.get();
  core->capture = [span, get, to, raw] {
    span->from = get();
    // The relative flag is read when the tween starts, so SetRelative works at any time before
    // that.
    span->end = raw->relative ? span->from + to : to;
  };
  core->apply = [span, set, lerp](float k) { set(lerp(span->from, span->end, k)); };
  return Tween(core);
}

Tween TransformTween(Transform& t, CorePtr core) {
  // The getter and setter hold a raw Transform pointer. The link stops the tween once the object
  // is destroyed, before that pointer is used again.
  core->link = Handle<GameObject>(&t.GetGameObject());
  core->hasLink = true;
  // Lets Kill find the tween by the transform's address.
  core->target = &t;
  return Tween(std::move(core));
}

Tween MoveTween(Transform& t, Vector3 to, float duration, bool local) {
  Transform* tr = &t;
  std::function<Vector3()> get = [tr, local] {
    return local ? tr->LocalPosition() : tr->Position();
  };
  std::function<void(Vector3)> set = [tr, local](Vector3 v) {
    local ? tr->SetLocalPosition(v) : tr->SetPosition(v);
  };
  Tween tw =
      ValueTween<Vector3>(&t.GetGameObject().GetScene(), get, set, to, duration, LerpTo<Vector3>);
  return TransformTween(t, tw.Core());
}

Tween RotateTween(Transform& t, Vector3 eulerTo, float duration, RotateMode mode, bool local) {
  Transform* tr = &t;
  Scene* scene = &t.GetGameObject().GetScene();
  auto getQ = [tr, local] { return local ? tr->LocalRotation() : tr->Rotation(); };
  auto setQ = [tr, local](Quaternion q) { local ? tr->SetLocalRotation(q) : tr->SetRotation(q); };
  // Interpolating the angles keeps whole turns: from 0 to 720 degrees, factor 0.25 gives 180. As
  // rotations, 0 and 720 are the same and nothing would turn.
  if (mode == RotateMode::FastBeyond360) {
    std::function<Vector3()> get = [getQ] { return getQ().EulerAngles(); };
    std::function<void(Vector3)> set = [setQ](Vector3 e) { setQ(Quaternion::Euler(e)); };
    return TransformTween(
        t, ValueTween<Vector3>(scene, get, set, eulerTo, duration, LerpTo<Vector3>).Core());
  }
  // Shortest way: interpolate rotations, with the end given as Euler angles (or an offset).
  CorePtr core = NewCore(scene, duration);
  struct Span {
    Quaternion from, end;
  };
  auto span = std::make_shared<Span>();
  TweenCore* raw = core.get();
  core->capture = [span, getQ, eulerTo, raw] {
    span->from = getQ();
    // The offset multiplies on the right of the start rotation; swapping the two would turn about
    // different axes.
    span->end =
        raw->relative ? span->from * Quaternion::Euler(eulerTo) : Quaternion::Euler(eulerTo);
  };
  core->apply = [span, setQ](float k) {
    setQ(k == 1.0f ? span->end : Quaternion::SlerpUnclamped(span->from, span->end, k));
  };
  return TransformTween(t, core);
}

}  // namespace

// --- factories ---

Tween Tween::Move(Transform& t, Vector3 to, float duration) {
  return MoveTween(t, to, duration, false);
}
Tween Tween::LocalMove(Transform& t, Vector3 to, float duration) {
  return MoveTween(t, to, duration, true);
}
Tween Tween::Rotate(Transform& t, Vector3 eulerTo, float duration, RotateMode mode) {
  return RotateTween(t, eulerTo, duration, mode, false);
}
Tween Tween::LocalRotate(Transform& t, Vector3 eulerTo, float duration, RotateMode mode) {
  return RotateTween(t, eulerTo, duration, mode, true);
}

Tween Tween::Scale(Transform& t, Vector3 to, float duration) {
  Transform* tr = &t;
  std::function<Vector3()> get = [tr] { return tr->LocalScale(); };
  std::function<void(Vector3)> set = [tr](Vector3 v) { tr->SetLocalScale(v); };
  return TransformTween(
      t, ValueTween<Vector3>(&t.GetGameObject().GetScene(), get, set, to, duration, LerpTo<Vector3>)
             .Core());
}
Tween Tween::Scale(Transform& t, float to, float duration) {
  return Scale(t, Vector3{to, to, to}, duration);
}

Tween Tween::FadeAlpha(Color& color, float to, float duration) {
  // The tween keeps this address and sets no link, so the color must outlive it or the tween must
  // be killed first.
  Color* c = &color;
  return FadeAlpha([c] { return *c; }, [c](Color v) { *c = v; }, to, duration);
}

Tween Tween::FadeAlpha(std::function<Color()> get, std::function<void(Color)> set, float to,
                       float duration) {
  // Only alpha moves: the other channels are read back each step, so a tint set meanwhile stays.
  std::function<float()> getA = [get] { return get().a; };
  std::function<void(float)> setA = [get, set](float a) {
    Color c = get();
    c.a = a;
    set(c);
  };
  return To(getA, setA, to, duration);
}

Tween Tween::To(std::function<float()> get, std::function<void(float)> set, float to,
                float duration) {
  // Uses the current scene, whereas transform tweens use the scene of their own object.
  return ValueTween<float>(Scene::Current(), std::move(get), std::move(set), to, duration,
                           LerpTo<float>);
}
Tween Tween::To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to,
                float duration) {
  return ValueTween<Vector3>(Scene::Current(), std::move(get), std::move(set), to, duration,
                             LerpTo<Vector3>);
}
Tween Tween::To(std::function<Color()> get, std::function<void(Color)> set, Color to,
                float duration) {
  return ValueTween<Color>(
      Scene::Current(), std::move(get), std::move(set), to, duration,
      [](Color a, Color b, float k) { return k == 1.0f ? b : Color::LerpUnclamped(a, b, k); });
}

Sequence Tween::CreateSequence() {
  CorePtr core = NewCore(Scene::Current(), 0);
  core->isSequence = true;
  core->ease = Ease::Linear;
  return Sequence(core);
}

int Tween::Kill(const void* target, bool complete) {
  Scene* s = Scene::Current();
  // Looks the system up and accepts that there is none, in which case nothing is killed and the
  // count is 0.
  TweenSystem* sys = s ? s->FindSystem<TweenSystem>() : nullptr;
  return sys ? sys->Kill(target, complete) : 0;
}

int Tween::KillAll(bool complete) {
  Scene* s = Scene::Current();
  TweenSystem* sys = s ? s->FindSystem<TweenSystem>() : nullptr;
  return sys ? sys->KillAll(complete) : 0;
}

// --- settings ---

Tween& Tween::SetEase(Ease ease) {
  if (core_) {
    core_->ease = ease;
    // Without this an earlier custom function would still win in Factor.
    core_->customEase = nullptr;
  }
  return *this;
}
Tween& Tween::SetEase(std::function<float(float)> ease) {
  if (core_) core_->customEase = std::move(ease);
  return *this;
}
Tween& Tween::SetEase(const Curve& curve) {
  return SetEase([curve](float t) { return curve.Evaluate(t); });
}
Tween& Tween::SetDelay(float seconds) {
  if (core_) core_->delay = std::max(seconds, 0.0f);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (core_) {
    // Any negative count becomes -1, meaning endless, and 0 becomes 1.
    core_->loops = loops < 0 ? -1 : std::max(loops, 1);
    core_->loopType = type;
  }
  return *this;
}
Tween& Tween::SetUnscaledTime(bool unscaled) {
  if (core_) core_->unscaled = unscaled;
  return *this;
}
Tween& Tween::SetRelative(bool relative) {
  if (core_) core_->relative = relative;
  return *this;
}
Tween& Tween::SetLink(GameObject* go) {
  if (core_) {
    core_->link = Handle<GameObject>(go);
    core_->hasLink = go != nullptr;
  }
  return *this;
}
Tween& Tween::SetTarget(const void* target) {
  if (core_) core_->target = target;
  return *this;
}
Tween& Tween::OnStart(std::function<void()> fn) {
  if (core_) core_->onStart = std::move(fn);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (core_) core_->onUpdate = std::move(fn);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (core_) core_->onComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
  if (core_) core_->onKill = std::move(fn);
  return *this;
}

// --- control ---

void Tween::Kill(bool complete) {
  if (!core_ || core_->killed || core_->completed) return;
  TweenCore& c = *core_;
  if (complete && c.Alive()) {
    const double total = c.Total();
    if (std::isfinite(total)) {
      Goto(c, total);
    } else {
      // An endless tween has no final position. Going to the end of the delay runs capture and
      // onStart if they have not run yet, and then the full factor is applied directly.
      if (!c.started) Goto(c, c.delay);
      if (c.apply) c.apply(Factor(c, 1));
      Finish(c);
    }
  }
  // Finish has already run onKill for a completed tween, so it must not run again below.
  const bool ranOnKill = c.completed;
  c.killed = true;
  if (!ranOnKill && c.onKill) c.onKill();
}

void Tween::Pause() {
  if (core_) core_->paused = true;
}
void Tween::Play() {
  if (core_) core_->paused = false;
}
bool Tween::IsActive() const {
  return core_ && !core_->killed && !core_->completed;
}
bool Tween::IsPlaying() const {
  return IsActive() && !core_->paused;
}
bool Tween::IsComplete() const {
  return core_ && core_->completed;
}
float Tween::Duration() const {
  if (!core_) return 0;
  // Covers one loop without the delay, while Elapsed counts from the start of the delay and across
  // all loops.
  return core_->isSequence ? static_cast<float>(core_->sequenceLength) : core_->duration;
}
float Tween::Elapsed() const {
  return core_ ? static_cast<float>(core_->position) : 0.0f;
}

// --- sequences ---

namespace {
void Adopt(TweenCore& seq, const Tween& piece, double at) {
  const CorePtr& child = piece.Core();
  // An empty handle adds nothing, and a sequence inside itself would make Goto recurse without
  // end.
  if (!child || child.get() == &seq) return;
  // From here on the system skips and drops the piece, so its owner is the sequence's item list.
  child->nested = true;
  if (child->loops < 0) child->loops = 1;  // an endless piece would never let the sequence end
  seq.items.push_back({at, child, nullptr});
  // Total is read once, here: a piece at 2 with delay 0.5 and duration 1 extends the length to
  // 3.5. Set a piece's delay and loops before adding it, as later changes do not stretch the
  // sequence.
  seq.sequenceLength = std::max(seq.sequenceLength, at + child->Total());
}
}  // namespace

Sequence& Sequence::Append(Tween t) {
  if (!core_) return *this;
  // Saved before Adopt moves the end, for Join to use. Append 2 s, Append 1 s, Join 3 s start at
  // 0, 2 and 2, and the length becomes 5.
  core_->lastAppendStart = core_->sequenceLength;
  Adopt(*core_, t, core_->sequenceLength);
  return *this;
}
Sequence& Sequence::Join(Tween t) {
  if (core_) Adopt(*core_, t, core_->lastAppendStart);
  return *this;
}
Sequence& Sequence::Insert(float at, Tween t) {
  if (core_) Adopt(*core_, t, std::max(at, 0.0f));
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  // Leaves lastAppendStart alone, so a Join after an interval still lines up with the last
  // appended tween, not with the gap.
  if (core_) core_->sequenceLength += std::max(seconds, 0.0f);
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (core_) core_->items.push_back({core_->sequenceLength, nullptr, std::move(fn)});
  return *this;
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
  if (!core_) return *this;
  const double t = std::max(at, 0.0f);
  core_->items.push_back({t, nullptr, std::move(fn)});
  // Extends the sequence if needed, so that it cannot finish before the callback's time.
  core_->sequenceLength = std::max(core_->sequenceLength, t);
  return *this;
}

// --- system ---

void TweenSystem::Add(const CorePtr& core) {
  tweens_.push_back(core);
}

void TweenSystem::OnUpdate(float dt) {
  const float unscaled = scene_.GetTime().unscaledDeltaTime;
  // Tweens added during the pass are not in this copy and get their first step on the next update.
  // The copy also keeps each core alive while its callbacks run.
  const std::vector<CorePtr> list = tweens_;  // callbacks may start new tweens
  for (const CorePtr& c : list) {
    // Checked for each core in turn, because a callback earlier in this pass may have killed it or
    // put it into a sequence.
    if (c->nested || c->killed || c->completed) continue;
    if (!c->Alive()) {
      c->killed = true;  // its object died: no callbacks
      continue;
    }
    if (c->paused) continue;
    const double step = c->unscaled ? unscaled : dt;
    // A tween that has not started still gets through with a zero step, so without a delay it
    // applies its first value even while time stands still.
    if (step <= 0 && c->started) continue;  // frozen
    // A position of 0.98 with a step of 0.05 stops at a total of 1 and not 1.03.
    Goto(*c, std::min(c->position + step, c->Total()));
  }
  tweens_.erase(
      std::remove_if(tweens_.begin(), tweens_.end(),
                     [](const CorePtr& c) { return c->nested || c->killed || c->completed; }),
      tweens_.end());
}

int TweenSystem::Kill(const void* target, bool complete) {
  int n = 0;
  // Iterates over a copy, since callbacks run by Kill may start tweens and so change the list.
  for (const CorePtr& c : std::vector<CorePtr>(tweens_)) {
    // Pieces of a sequence are passed over; they end with the sequence that drives them.
    if (c->target != target || c->killed || c->completed || c->nested) continue;
    Tween(c).Kill(complete);
    ++n;
  }
  return n;
}

int TweenSystem::KillAll(bool complete) {
  int n = 0;
  for (const CorePtr& c : std::vector<CorePtr>(tweens_)) {
    if (c->killed || c->completed || c->nested) continue;
    Tween(c).Kill(complete);
    ++n;
  }
  return n;
}

int TweenSystem::ActiveCount() const {
  // Filters because tweens that ended since the last update stay in the list until the next one
  // removes them.
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const CorePtr& c) {
    return !c->nested && !c->killed && !c->completed;
  }));
}

}  // namespace engine
