// The remote switch for adverts: at launch, until it has once passed, fetch a plain-text file.
// "true", "True" or "TRUE", or no usable answer at all, turns adverts on and is remembered in
// "CHECKED_STs"; any other text leaves them off until the next launch asks again. With no address
// set there is nobody to ask: adverts go on for this launch as for a failed fetch, and nothing is
// remembered, so an address set later is still asked.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Static.h"
#include "engine/services/Http.h"

class AdsStateController : public engine::Behaviour {
  ENGINE_COMPONENT(AdsStateController)

 public:
  static engine::Singleton<AdsStateController> instance;

  // Settings (scene). The address has no built-in value; it comes from the deployment settings.
  std::string stateLink;
  float requestTimeoutSeconds = 10.0f;  // s; a time-out counts as a network error

  AdsStateController();

  void Start() override;
  engine::Routine FetchAdsState();

  // Whether the request of this launch is still under way.
  bool Fetching() const { return fetch_.Running(); }
  // For a run that ends before the answer came in (a headless race): waits for the request, up to
  // its own time-out, and applies the answer now.
  void FinishFetch();

  // Whether an answer lets adverts run.
  static bool AnswerTurnsAdsOn(const engine::HttpResponse& response);

 private:
  void Apply(const engine::HttpResponse& response);

  engine::RoutineHandle fetch_;
  std::shared_ptr<engine::HttpRequest> request_;
};
