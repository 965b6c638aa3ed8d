/*
 * Keeps the race events and the slot for the one registered director, which is stored as a
 * component and handed out as the interface.
 */
#include "race/IRaceDirector.h"

#include "engine/core/Log.h"

engine::Event<> IRaceDirector::StartSearchingEvent;
engine::Event<Level*> IRaceDirector::LevelCreatedEvent;
engine::Event<Level*> IRaceDirector::GameStartedEvent;
engine::Event<GameMode, int> IRaceDirector::GameFinishedEvent;
engine::Singleton<engine::Component> IRaceDirector::current_;

IRaceDirector* IRaceDirector::Current() {
  return dynamic_cast<IRaceDirector*>(current_.Get());
}

void IRaceDirector::Register(engine::Component& owner) {
  // A component of the wrong type leaves the earlier registration in place.
  if (!dynamic_cast<IRaceDirector*>(&owner)) {
    engine::Log::Error("race director '" + owner.Name() + "' does not implement IRaceDirector");
    return;
  }
  current_ = &owner;
}
