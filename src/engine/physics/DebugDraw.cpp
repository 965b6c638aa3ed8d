// The cast recorder.
#include "engine/physics/DebugDraw.h"

#include "engine/core/Static.h"

namespace engine {

namespace {
// A function-local static is built on first use, so a cast recorded during start-up still finds
// its list.
Static<std::vector<CastRecord>>& Casts() {
  static Static<std::vector<CastRecord>> casts;
  return casts;
}
Static<bool>& Recording() {
  static Static<bool> on(false);
  return on;
}
}  // namespace

void CastRecorder::SetEnabled(bool on) {
  Recording() = on;
}
bool CastRecorder::Enabled() {
  return Recording();
}
const std::vector<CastRecord>& CastRecorder::Records() {
  return Casts().Value();
}
void CastRecorder::Clear() {
  Casts().Mutable().clear();
}
void CastRecorder::Record(const CastRecord& r) {
  // Checked here, so callers need not ask first. Switching recording off keeps earlier records
  // until Clear().
  if (Recording()) Casts().Mutable().push_back(r);
}

}  // namespace engine
