// Registries of static events and resettable statics, cleared at scene teardown.
#include <algorithm>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Static.h"

namespace engine {
namespace {
// A function-local static exists from the first call on, so static events in other source files
// can register in whatever order they are initialised.
std::vector<EventBase*>& Events() {
  static std::vector<EventBase*> events;
  return events;
}
std::vector<StaticBase*>& Statics() {
  static std::vector<StaticBase*> statics;
  return statics;
}
template <class T>
void Erase(std::vector<T*>& v, T* p) {
  v.erase(std::remove(v.begin(), v.end(), p), v.end());
}
}  // namespace

EventBase::EventBase() { Events().push_back(this); }
EventBase::~EventBase() { Erase(Events(), this); }
void EventBase::ClearAll() {
  for (EventBase* e : Events()) e->Clear();
}

StaticBase::StaticBase() { Statics().push_back(this); }
StaticBase::~StaticBase() { Erase(Statics(), this); }
void StaticBase::ResetAll() {
  // Walks the live registry, so a reset must not create or destroy a StaticBase: that would change
  // the vector under the loop.
  for (StaticBase* s : Statics()) s->ResetToInitial();
}

}  // namespace engine
