// Starts the outside analytics service and the social network at launch, and reports the app's
// activation to the social network.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Static.h"

class QuarnFBAnalyticsManager : public engine::Behaviour {
  ENGINE_COMPONENT(QuarnFBAnalyticsManager)

 public:
  // The first component created; later ones remove their object.
  static engine::Singleton<QuarnFBAnalyticsManager> instance;

  void Awake() override;
  void OnEnable() override;
  void Start() override;

 private:
  bool IsInstance() const { return instance == this; }
};
