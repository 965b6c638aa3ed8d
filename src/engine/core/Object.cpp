/*
 * Numbers objects from 1, leaving 0 to empty handles, and empties their shared slot on
 * destruction.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
int64_t NextId() {
  static int64_t next = 0;
  return ++next;
}
}  // namespace

Object::Object() : slot_(std::make_shared<detail::LiveSlot>()), id_(NextId()) {
  slot_->target = this;
}

Object::~Object() { slot_->target = nullptr; }

}  // namespace engine
