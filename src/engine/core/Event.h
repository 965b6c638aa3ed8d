// Static multicast events. Raising calls the handlers subscribed at that moment, in order;
// handlers added or removed during a raise are safe. Every event is cleared on scene teardown.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class EventBase {
 public:
  EventBase();
  virtual ~EventBase();
  EventBase(const EventBase&) = delete;
  EventBase& operator=(const EventBase&) = delete;
  virtual void Clear() = 0;
  static void ClearAll();  // scene teardown
};

using SubscriptionId = uint64_t;

template <class... Args>
class Event : public EventBase {
 public:
  using Fn = std::function<void(Args...)>;

  // A plain callable; remove it with the returned id.
  SubscriptionId Add(Fn fn) { return Push(std::move(fn), nullptr, {}, {}); }

  // obj->method, removable by the same pair. Adding a pair that is already subscribed does
  // nothing, so a second start-up or scene reload never doubles a handler. When obj is an
  // engine Object the handler also detaches itself once obj is destroyed.
  template <class T>
  void Add(T* obj, void (T::*method)(Args...)) {
    auto key = KeyOf(method);
    for (const auto& s : subs_)
      if (!s.removed && s.obj == obj && s.method == key) return;
    std::weak_ptr<detail::LiveSlot> owner;
    if constexpr (std::is_base_of_v<Object, T>) owner = static_cast<Object*>(obj)->Slot();
    Push([obj, method](Args... a) { (obj->*method)(a...); }, obj, key, owner);
  }

  template <class T>
  void Remove(T* obj, void (T::*method)(Args...)) {
    auto key = KeyOf(method);
    for (auto& s : subs_)
      if (!s.removed && s.obj == obj && s.method == key) s.removed = true;
    Compact();
  }
  void Remove(SubscriptionId id) {
    for (auto& s : subs_)
      if (s.id == id) s.removed = true;
    Compact();
  }

  bool HasSubscribers() const {
    return std::any_of(subs_.begin(), subs_.end(), [](const Sub& s) { return s.Live(); });
  }
  int Count() const {
    return static_cast<int>(
        std::count_if(subs_.begin(), subs_.end(), [](const Sub& s) { return s.Live(); }));
  }

  void Raise(Args... args) {
    ++raising_;
    const size_t n = subs_.size();  // handlers added during the raise wait for the next one
    for (size_t i = 0; i < n; ++i) {
      if (!subs_[i].Live()) continue;
      Fn fn = subs_[i].fn;  // the vector may grow while the handler runs
      fn(args...);
    }
    --raising_;
    Compact();
  }

  void Clear() override {
    for (auto& s : subs_) s.removed = true;
    Compact();
  }

 private:
  struct Sub {
    SubscriptionId id;
    Fn fn;
    const void* obj;
    std::vector<unsigned char> method;
    std::weak_ptr<detail::LiveSlot> owner;
    bool hasOwner;
    bool removed = false;
    bool Live() const {
      if (removed) return false;
      if (!hasOwner) return true;
      auto slot = owner.lock();
      return slot && slot->target;
    }
  };

  template <class M>
  static std::vector<unsigned char> KeyOf(M method) {
    std::vector<unsigned char> key(sizeof(M));
    std::memcpy(key.data(), &method, sizeof(M));
    return key;
  }

  SubscriptionId Push(Fn fn, const void* obj, std::vector<unsigned char> method,
                      std::weak_ptr<detail::LiveSlot> owner) {
    const bool hasOwner = !owner.expired();
    subs_.push_back({++nextId_, std::move(fn), obj, std::move(method), std::move(owner), hasOwner});
    return nextId_;
  }

  void Compact() {
    if (raising_ > 0) return;
    subs_.erase(std::remove_if(subs_.begin(), subs_.end(), [](const Sub& s) { return !s.Live(); }),
                subs_.end());
  }

  std::vector<Sub> subs_;
  SubscriptionId nextId_ = 0;
  int raising_ = 0;
};

}  // namespace engine
