// Static fields that go back to their initial value when a scene is torn down, so one test
// or scene load never leaks singletons or tunable values into the next.
#pragma once

#include <utility>

#include "engine/core/Object.h"

namespace engine {

class StaticBase {
 public:
  StaticBase();
  virtual ~StaticBase();
  StaticBase(const StaticBase&) = delete;
  StaticBase& operator=(const StaticBase&) = delete;
  virtual void ResetToInitial() = 0;
  static void ResetAll();
};

template <class T>
class Static : public StaticBase {
 public:
  Static() : initial_{}, value_{} {}
  Static(T initial) : initial_(initial), value_(std::move(initial)) {}

  Static& operator=(T v) {
    value_ = std::move(v);
    return *this;
  }
  operator const T&() const { return value_; }
  const T& Value() const { return value_; }
  T& Mutable() { return value_; }
  const T* operator->() const { return &value_; }
  T* operator->() { return &value_; }
  void ResetToInitial() override { value_ = initial_; }

 private:
  T initial_;
  T value_;
};

// A singleton's static Instance field: a handle, so it reads empty once the instance dies.
template <class T>
class Singleton : public StaticBase {
 public:
  Singleton& operator=(T* p) {
    handle_ = Handle<T>(p);
    return *this;
  }
  T* Get() const { return handle_.Get(); }
  T* operator->() const { return handle_.Get(); }
  explicit operator bool() const { return handle_.Get() != nullptr; }
  bool operator==(const T* p) const { return handle_.Get() == p; }
  void ResetToInitial() override { handle_.Reset(); }

 private:
  Handle<T> handle_;
};

}  // namespace engine
