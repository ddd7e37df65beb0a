#pragma once
#include <memory>
#include <string>

namespace engine {

// Base of scene objects and components: a name and a life token that weak references watch.
class Object {
 public:
  Object() : _life(std::make_shared<bool>(true)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { *_life = false; }

  const std::string& name() const { return _name; }
  void SetName(std::string n) { _name = std::move(n); }
  std::weak_ptr<bool> lifeToken() const { return _life; }

 protected:
  std::string _name;

 private:
  std::shared_ptr<bool> _life;
};

// A pointer that knows when its object has been destroyed. Get() is null after destruction.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : _ptr(p) {
    if (p) _life = static_cast<const Object*>(p)->lifeToken();
  }
  T* Get() const {
    auto l = _life.lock();
    return (l && *l) ? _ptr : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { _ptr = nullptr; _life.reset(); }

 private:
  T* _ptr = nullptr;
  std::weak_ptr<bool> _life;
};

}  // namespace engine
