// Timed moves, turns, scalings and fades, driven by the frame loop.
//
//   Tween::Move(t, {0, 5, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
//   Sequence s = Tween::CreateSequence();
//   s.Append(Tween::Scale(a, 1.2f, 0.1f)).Append(Tween::Scale(a, 1.0f, 0.1f)).AppendCallback(f);
//
// Tweens advance in the scene's tween update (after the components' Update) by the frame's
// scaled time, or by unscaled time after SetUnscaledTime(true); a time scale of 0 freezes them.
// A tween reads its start value when its delay is over and lands exactly on its end value at its
// duration. A tween whose object is destroyed is killed silently (no callbacks).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Static.h"
#include "engine/math/Color.h"
#include "engine/math/Curve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"

namespace engine {

class GameObject;
class Transform;
class TweenSystem;
class Sequence;

enum class LoopType {
  Restart,  // each cycle runs from the start value to the end value again
  Yoyo,     // every second cycle runs back
};

enum class RotateMode {
  Fast,           // the shortest way to the target rotation
  FastBeyond360,  // Euler angles interpolated as numbers, so 0 -> 720 turns twice
};

namespace detail {

struct TweenCore;
struct SequenceItem {
  double start = 0;
  std::shared_ptr<TweenCore> tween;  // or
  std::function<void()> callback;
};

struct TweenCore {
  float duration = 0;
  float delay = 0;
  int loops = 1;  // -1: forever
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  std::function<float(float)> customEase;
  bool unscaled = false;
  bool relative = false;

  Handle<GameObject> link;
  bool hasLink = false;
  const void* target = nullptr;  // what Tween::Kill(target) matches

  std::function<void()> capture;     // reads the start value
  std::function<void(float)> apply;  // writes the value for an eased factor (1 = exact end)
  std::function<void()> onStart, onUpdate, onComplete, onKill;

  double position = 0;  // seconds since it began, delay included
  bool started = false;
  bool completed = false;
  bool killed = false;
  bool paused = false;
  bool nested = false;  // driven by a sequence, not by the system

  bool isSequence = false;
  std::vector<SequenceItem> items;
  double sequenceLength = 0;
  double lastAppendStart = 0;
  double lastLocal = -1;

  bool Alive() const;
  double Total() const;  // delay + all loops; infinite for endless loops
};

}  // namespace detail

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

  // The ease of every new tween; OutQuad unless a game changes it. Reset at scene teardown.
  static Static<Ease> defaultEase;

  // --- Factories (the transform's object is the tween's link) ---
  static Tween Move(Transform& t, Vector3 to, float duration);
  static Tween LocalMove(Transform& t, Vector3 to, float duration);
  static Tween Rotate(Transform& t, Vector3 eulerTo, float duration,
                      RotateMode mode = RotateMode::Fast);
  static Tween LocalRotate(Transform& t, Vector3 eulerTo, float duration,
                           RotateMode mode = RotateMode::Fast);
  static Tween Scale(Transform& t, Vector3 to, float duration);  // local scale
  static Tween Scale(Transform& t, float to, float duration);
  // Fades the alpha of a colour that must outlive the tween (SetLink to its owner).
  static Tween FadeAlpha(Color& color, float to, float duration);
  static Tween FadeAlpha(std::function<Color()> get, std::function<void(Color)> set, float to,
                         float duration);
  static Tween To(std::function<float()> get, std::function<void(float)> set, float to,
                  float duration);
  static Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to,
                  float duration);
  static Tween To(std::function<Color()> get, std::function<void(Color)> set, Color to,
                  float duration);
  static Sequence CreateSequence();

  // Kills every tween on this transform (or other target); returns how many.
  static int Kill(const void* target, bool complete = false);
  static int KillAll(bool complete = false);

  // --- Settings (chainable; set them in the frame the tween is made) ---
  Tween& SetEase(Ease ease);
  Tween& SetEase(std::function<float(float)> ease);
  Tween& SetEase(const Curve& curve);  // the curve maps 0..1 to the factor
  Tween& SetDelay(float seconds);
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1 forever
  Tween& SetUnscaledTime(bool unscaled = true);
  Tween& SetRelative(bool relative = true);  // the end value is an offset from the start value
  Tween& SetLink(GameObject* go);            // dies (silently) with go
  Tween& SetTarget(const void* target);      // what Tween::Kill(target) matches

  Tween& OnStart(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);
  Tween& OnComplete(std::function<void()> fn);
  Tween& OnKill(std::function<void()> fn);  // after Kill() and after completing

  // --- Control ---
  // Stops it; with complete, it first jumps to its end and runs its completion.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  void Pause();
  void Play();

  bool IsActive() const;  // neither finished nor killed
  bool IsPlaying() const;
  bool IsComplete() const;
  float Duration() const;  // one cycle, without the delay
  float Elapsed() const;   // since it began, delay included
  explicit operator bool() const { return IsActive(); }

  const std::shared_ptr<detail::TweenCore>& Core() const { return core_; }

 protected:
  std::shared_ptr<detail::TweenCore> core_;
};

// Tweens and callbacks laid on one timeline. The pieces are driven by the sequence (their own
// delays count inside it); loops of pieces inside a sequence play once.
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}

  Sequence& Append(Tween t);                // after everything so far
  Sequence& Join(Tween t);                  // with the last appended piece
  Sequence& Insert(float at, Tween t);      // at a time from the start
  Sequence& AppendInterval(float seconds);  // a pause
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float at, std::function<void()> fn);
};

// Owns and advances the tweens of one scene.
class TweenSystem : public SceneSystem {
 public:
  explicit TweenSystem(Scene& scene) : scene_(scene) {}
  void OnUpdate(float dt) override;
  void Add(const std::shared_ptr<detail::TweenCore>& core);
  int Kill(const void* target, bool complete);
  int KillAll(bool complete);
  int ActiveCount() const;

 private:
  Scene& scene_;
  std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
};

}  // namespace engine
