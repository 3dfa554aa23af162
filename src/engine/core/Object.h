#pragma once

#include <memory>

namespace engine {

// Anything that scene code may hold a reference to. The life token expires when
// the object is deleted, so a Ref to it reads as empty instead of dangling.
class Object {
 public:
  Object() : lifeToken_(std::make_shared<char>(0)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  std::weak_ptr<void> LifeToken() const { return lifeToken_; }

 private:
  std::shared_ptr<char> lifeToken_;
};

// A non-owning reference that becomes empty once its target is deleted.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: allows `ref = nullptr`
  Ref(T* target) : ptr_(target) {  // NOLINT: a raw pointer converts like a reference
    if (target) token_ = target->LifeToken();
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT

  T* get() const { return ptr_ && !token_.expired() ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<void> token_;
};

}  // namespace engine
