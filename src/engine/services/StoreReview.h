// The app store's rating prompt. The platform decides whether a requested prompt really shows.
#pragma once

namespace engine {

class IStoreReview {
 public:
  virtual ~IStoreReview() = default;
  virtual bool CanRequestReview() = 0;  // whether a request may be made now
  virtual void RequestReview() = 0;
};

// No store on this device: requests are allowed and only logged.
class LoggingStoreReview : public IStoreReview {
 public:
  bool CanRequestReview() override;
  void RequestReview() override;
};

class ScriptedStoreReview : public IStoreReview {
 public:
  bool allowed = true;
  int checks = 0;
  int requests = 0;
  bool CanRequestReview() override {
    ++checks;
    return allowed;
  }
  void RequestReview() override { ++requests; }
};

}  // namespace engine
