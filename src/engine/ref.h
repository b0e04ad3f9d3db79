#pragma once

#include <atomic>
#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

namespace detail {
/// Shared between an object and every handle to it; cleared when the object is destroyed.
struct Liveness {
  // Atomic so a worker thread may ask whether a registered instance still lives.
  std::atomic<bool> alive{true};
};
}  // namespace detail

/// The liveness an engine object hands to its Refs. Ends when the object is destroyed.
class Lifetime {
 public:
  Lifetime() : state_(std::make_shared<detail::Liveness>()) {}
  ~Lifetime() { state_->alive = false; }
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;

  void End() { state_->alive = false; }
  bool Alive() const { return state_->alive; }
  const std::shared_ptr<detail::Liveness>& State() const { return state_; }

 private:
  std::shared_ptr<detail::Liveness> state_;
};

/// A weak handle to a scene object or component. Reads as none once its target is destroyed,
/// so lists of Refs may hold missing entries. T must offer `LifeState()`.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): none converts implicitly
  Ref(T* target)          // NOLINT(google-explicit-constructor): a live pointer converts implicitly
      : target_(target), life_(target ? target->LifeState() : nullptr) {}

  template <typename U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)  // NOLINT(google-explicit-constructor)
      : Ref(other.Get()) {}

  /// The target, or nullptr when it is none or destroyed.
  T* Get() const { return life_ && life_->alive ? target_ : nullptr; }
  T* operator->() const {
    T* p = Get();
    assert(p && "Ref used after its target was destroyed");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }

  void Reset() {
    target_ = nullptr;
    life_.reset();
  }

  /// Two Refs are equal when they name the same live target, or are both none.
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  T* target_ = nullptr;
  std::shared_ptr<detail::Liveness> life_;
};

/// A Ref to a derived type, or none when the target is not one.
template <typename To, typename From>
Ref<To> RefCast(const Ref<From>& from) {
  return Ref<To>(dynamic_cast<To*>(from.Get()));
}

}  // namespace engine
