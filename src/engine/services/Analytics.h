// Outside analytics services: an analytics service that only needs starting, and a social
// network whose start reports the app's activation. Neither exists here: the defaults log.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class IAnalyticsService {
 public:
  virtual ~IAnalyticsService() = default;
  virtual void Initialize() = 0;
};

class ISocialNetwork {
 public:
  virtual ~ISocialNetwork() = default;
  virtual bool IsInitialized() = 0;
  // onDone runs when the start attempt is over (IsInitialized tells how it went);
  // onVisibility(shown) when the network's own screens hide or show the game again.
  virtual void Initialize(std::function<void()> onDone,
                          std::function<void(bool shown)> onVisibility) = 0;
  virtual void ActivateApp() = 0;
  virtual void LogAppEvent(const std::string& name, const std::string& parameter,
                           const std::string& value) = 0;
};

class LoggingAnalyticsService : public IAnalyticsService {
 public:
  void Initialize() override;
};

// A device without the social network: its start finishes at once, never initialised.
class LoggingSocialNetwork : public ISocialNetwork {
 public:
  bool IsInitialized() override { return false; }
  void Initialize(std::function<void()> onDone,
                  std::function<void(bool shown)> onVisibility) override;
  void ActivateApp() override;
  void LogAppEvent(const std::string& name, const std::string& parameter,
                   const std::string& value) override;
};

class ScriptedAnalyticsService : public IAnalyticsService {
 public:
  int initCount = 0;
  void Initialize() override { ++initCount; }
};

class ScriptedSocialNetwork : public ISocialNetwork {
 public:
  bool initialized = false;    // already started before the game asks
  bool initSucceeds = true;    // what a start attempt ends with
  bool completeAtOnce = true;  // else the test calls CompleteInit()
  int initCount = 0;
  int activations = 0;
  std::vector<std::string> events;  // "name parameter=value"
  std::function<void()> onDone;
  std::function<void(bool)> onVisibility;

  void CompleteInit();
  void SetGameShown(bool shown) {
    if (onVisibility) onVisibility(shown);
  }

  bool IsInitialized() override { return initialized; }
  void Initialize(std::function<void()> done, std::function<void(bool shown)> visibility) override;
  void ActivateApp() override { ++activations; }
  void LogAppEvent(const std::string& name, const std::string& parameter,
                   const std::string& value) override {
    events.push_back(name + " " + parameter + "=" + value);
  }
};

}  // namespace engine
