// Short vibrations. Without a vibration motor the default ignores them (and logs).
#pragma once

namespace engine {

class IHaptics {
 public:
  virtual ~IHaptics() = default;
  virtual void Vibrate(float seconds) = 0;
};

class LoggingHaptics : public IHaptics {
 public:
  void Vibrate(float seconds) override;
};

class ScriptedHaptics : public IHaptics {
 public:
  int count = 0;
  float lastSeconds = 0;
  void Vibrate(float seconds) override {
    ++count;
    lastSeconds = seconds;
  }
};

}  // namespace engine
