// The listener list of an interface control (a button's onClick, a field's onEndEdit). Listeners
// run in the order they were added; adding or removing during a call is safe and takes effect
// from the next call.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class UiAction {
 public:
  using Fn = std::function<void(Args...)>;
  using Id = uint64_t;

  Id AddListener(Fn fn) {
    listeners_.push_back({++lastId_, std::move(fn)});
    return lastId_;
  }
  void RemoveListener(Id id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int ListenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke(Args... args) const {
    const std::vector<Entry> snapshot = listeners_;
    for (const Entry& e : snapshot) e.fn(args...);
  }

 private:
  struct Entry {
    Id id;
    Fn fn;
  };
  std::vector<Entry> listeners_;
  Id lastId_ = 0;
};

}  // namespace engine
