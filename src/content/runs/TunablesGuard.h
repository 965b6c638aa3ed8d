// Puts the tunable values a run may set (the map order, random maps, the record button) back when
// the run ends, so one run never leaks into the next.
#pragma once

#include <string>

#include "race/FirebaseController.h"

namespace content {

class TunablesGuard {
 public:
  TunablesGuard()
      : mapIds_(FirebaseController::MapIDList.Value()),
        random_(FirebaseController::RandomMap),
        recordOn_(FirebaseController::RecordOn) {}
  ~TunablesGuard() {
    FirebaseController::MapIDList = mapIds_;
    FirebaseController::RandomMap = random_;
    FirebaseController::RecordOn = recordOn_;
  }
  TunablesGuard(const TunablesGuard&) = delete;
  TunablesGuard& operator=(const TunablesGuard&) = delete;

 private:
  std::string mapIds_;
  bool random_;
  bool recordOn_;
};

}  // namespace content
