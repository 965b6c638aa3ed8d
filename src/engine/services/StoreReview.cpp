/*
 * Stands in for a store by logging each call and permitting each review request.
 */
#include "engine/services/StoreReview.h"

#include "engine/core/Log.h"

namespace engine {

bool LoggingStoreReview::CanRequestReview() {
  Log::Info("[review] may request: yes");
  return true;
}

void LoggingStoreReview::RequestReview() {
  Log::Info("[review] rating prompt requested");
}

}  // namespace engine
