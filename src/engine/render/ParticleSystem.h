// Particle systems as timing only: how many particles live, whether the system still plays,
// and what happens when it has finished. Particles have an age and a lifetime, no look.
//
// A system plays on enable (playOnAwake), emits for `duration` seconds (again and again when
// looping), and finishes when it no longer emits and its last particle has died; then its
// stopAction runs (Destroy removes its object, the usual choice for one-shot effects).
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/math/Color.h"

namespace engine {

enum class ParticleStopAction { None, Disable, Destroy, Callback };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct ParticleBurst {
  float time = 0;  // seconds into each cycle
  int count = 1;
};

struct ParticleMainSettings {
  float duration = 5.0f;  // seconds of one emission cycle
  bool loop = true;
  float startDelay = 0.0f;     // seconds before the first emission
  float startLifetime = 5.0f;  // seconds each particle lives
  float startSpeed = 5.0f;     // units per second (data only)
  float startSize = 1.0f;
  Color startColor = Color::White();
  int maxParticles = 1000;
  bool playOnAwake = true;
  bool useUnscaledTime = false;
  float simulationSpeed = 1.0f;
  ParticleStopAction stopAction = ParticleStopAction::None;
};

struct ParticleEmissionSettings {
  bool enabled = true;
  float rateOverTime = 10.0f;  // particles per second
  std::vector<ParticleBurst> bursts;
};

class ParticleSystem : public Component {
  ENGINE_COMPONENT(ParticleSystem)
 public:
  ParticleMainSettings main;
  ParticleEmissionSettings emission;
  std::function<void()> onStopped;  // for ParticleStopAction::Callback

  // withChildren: also the particle systems of the child objects.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  void Emit(int count);

  bool IsPlaying() const { return playing_ && !paused_; }
  bool IsPaused() const { return paused_; }
  bool IsStopped() const { return !playing_; }
  bool IsEmitting() const { return playing_ && !paused_ && emitting_; }
  // Playing, or particles still alive (here or, withChildren, below).
  bool IsAlive(bool withChildren = true) const;
  int ParticleCount() const { return static_cast<int>(ages_.size()); }
  float Time() const { return time_; }  // seconds into the current cycle

  // Advances by dt seconds (the particle update calls it).
  void Simulate(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  template <class Fn>
  void ForEach(bool withChildren, Fn fn);
  void Spawn(int count);
  void Finish();

  std::vector<float> ages_;
  float time_ = 0;
  float delayLeft_ = 0;
  float emitCarry_ = 0;
  size_t nextBurst_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  bool emitting_ = false;
};

// Advances the scene's particle systems each frame (scaled time, unless a system says not).
class ParticleSystemUpdater : public SceneSystem {
 public:
  explicit ParticleSystemUpdater(Scene& scene) : scene_(scene) {}
  void Register(ParticleSystem* p);
  void Unregister(ParticleSystem* p);
  void OnUpdate(float dt) override;

 private:
  Scene& scene_;
  std::vector<Handle<ParticleSystem>> systems_;
};

}  // namespace engine
