/*
 * Runs each particle system as a list of ages plus a clock for its emission cycle. Enabling a
 * system registers it with the scene's updater, whose OnUpdate calls Simulate. Simulate ages and
 * removes particles, spawns new ones, and calls Finish once nothing is emitted and nothing lives.
 * Play, Stop and Pause only change state that the next Simulate reads, so a stop action runs from
 * Simulate, not from Stop.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

template <class Fn>
void ParticleSystem::ForEach(bool withChildren, Fn fn) {
  if (!withChildren) return fn(*this);
  for (ParticleSystem* p : GetGameObject().GetComponentsInChildren<ParticleSystem>(true)) fn(*p);
}

void ParticleSystem::Play(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& p) {
    // Resuming keeps the clock, the carry and the burst position; only a fresh start resets them.
    if (p.paused_) {
      p.paused_ = false;
      return;
    }
    if (p.playing_) return;
    p.playing_ = true;
    p.emitting_ = true;
    p.time_ = 0;
    p.delayLeft_ = p.main.startDelay;
    p.emitCarry_ = 0;
    p.nextBurst_ = 0;
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  ForEach(withChildren, [behavior](ParticleSystem& p) {
    p.emitting_ = false;
    // A paused system skips Simulate's work, so it must be unpaused to reach Finish. playing_
    // stays true until then.
    p.paused_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) p.ages_.clear();
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& p) {
    // Pausing an idle system would make the next Play merely clear the flag instead of starting
    // it.
    if (p.playing_) p.paused_ = true;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& p) { p.ages_.clear(); });
}

void ParticleSystem::Emit(int count) {
  Spawn(count);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (!withChildren) return playing_ || !ages_.empty();
  for (ParticleSystem* p : GetGameObject().GetComponentsInChildren<ParticleSystem>(true))
    if (p->playing_ || !p->ages_.empty()) return true;
  return false;
}

void ParticleSystem::Spawn(int count) {
  // Particles over the limit are dropped, not postponed: with 995 of 1000 alive, a count of 10
  // adds 5.
  const int room = std::max(main.maxParticles - ParticleCount(), 0);
  ages_.insert(ages_.end(), static_cast<size_t>(std::min(std::max(count, 0), room)), 0.0f);
}

void ParticleSystem::Simulate(float dt) {
  if (paused_ || dt <= 0) return;
  dt *= main.simulationSpeed;
  // Ageing comes before spawning, so new particles end this step at age 0.
  for (float& a : ages_) a += dt;
  ages_.erase(std::remove_if(ages_.begin(), ages_.end(),
                             [this](float a) { return a >= main.startLifetime; }),
              ages_.end());
  // Particles from Emit on an idle system still age and die above, but trigger no stop action.
  if (!playing_) return;

  if (emitting_) {
    float t = dt;
    // The delay uses up only its share of the step: with 0.3 left and a step of 0.5, 0.2 remains
    // for emitting.
    if (delayLeft_ > 0) {
      const float wait = std::min(delayLeft_, t);
      delayLeft_ -= wait;
      t -= wait;
    }
    // Emits cycle by cycle so that a long step still fires each cycle's bursts.
    while (t > 0 && emitting_) {
      const float step = std::min(t, main.duration - time_);
      const float end = time_ + step;
      if (emission.enabled) {
        // The carry keeps fractions between steps: at rate 10 and steps of 0.016 each adds 0.16,
        // so the seventh reaches 1.12, spawns one and keeps 0.12.
        emitCarry_ += emission.rateOverTime * step;
        const int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Spawn(n);
        // Stops at the first burst that is not yet due, so bursts must be sorted by time.
        for (; nextBurst_ < emission.bursts.size() && emission.bursts[nextBurst_].time <= end;
             ++nextBurst_)
          Spawn(emission.bursts[nextBurst_].count);
      }
      time_ = end;
      t -= step;
      if (time_ >= main.duration) {
        if (main.loop) {
          time_ = 0;
          nextBurst_ = 0;
        } else {
          emitting_ = false;
        }
      }
      // The step is 0 here, so t would not shrink and a looping system would never leave the loop.
      if (main.duration <= 0) break;  // a zero-length cycle emits its bursts once per step
    }
  }
  if (!emitting_ && ages_.empty()) Finish();
}

void ParticleSystem::Finish() {
  // Cleared before the action runs, so that onStopped can call Play to start again.
  playing_ = false;
  switch (main.stopAction) {
    case ParticleStopAction::None:
      break;
    case ParticleStopAction::Disable:
      GetGameObject().SetActive(false);
      break;
    case ParticleStopAction::Destroy:
      GetScene().Destroy(&GetGameObject());
      break;
    case ParticleStopAction::Callback:
      if (onStopped) onStopped();
      break;
  }
}

void ParticleSystem::OnEnable() {
  GetScene().System<ParticleSystemUpdater>().Register(this);
  // Play(false) leaves child systems to their own OnEnable and playOnAwake.
  if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  if (auto* u = GetScene().FindSystem<ParticleSystemUpdater>()) u->Unregister(this);
}

void ParticleSystemUpdater::Register(ParticleSystem* p) {
  Handle<ParticleSystem> h(p);
  // A system listed twice would advance twice per frame.
  if (std::find(systems_.begin(), systems_.end(), h) == systems_.end()) systems_.push_back(h);
}

void ParticleSystemUpdater::Unregister(ParticleSystem* p) {
  Handle<ParticleSystem> h(p);
  systems_.erase(std::remove(systems_.begin(), systems_.end(), h), systems_.end());
}

void ParticleSystemUpdater::OnUpdate(float dt) {
  const float unscaled = scene_.GetTime().unscaledDeltaTime;
  // Iterates over a copy because a stop action can enable or disable systems, which changes
  // systems_ during the loop.
  const std::vector<Handle<ParticleSystem>> list = systems_;
  for (const Handle<ParticleSystem>& h : list) {
    ParticleSystem* p = h.Get();
    if (!p || p->IsDestroyed() || !p->IsActiveAndEnabled()) continue;
    p->Simulate(p->main.useUnscaledTime ? unscaled : dt);
  }
  systems_.erase(std::remove_if(systems_.begin(), systems_.end(),
                                [](const Handle<ParticleSystem>& h) { return !h; }),
                 systems_.end());
}

}  // namespace engine
