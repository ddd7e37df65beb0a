#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Identifies one subscription; 0 means none.
using EventToken = std::uint64_t;

// Multicast event. Handlers added while raising are not called in that raise;
// handlers removed while raising are not called after their removal.
template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  EventToken Subscribe(Handler h) {
    auto slot = std::make_shared<Slot>(Slot{++_nextToken, std::move(h), true});
    _slots.push_back(slot);
    return slot->token;
  }
  EventToken operator+=(Handler h) { return Subscribe(std::move(h)); }

  void Unsubscribe(EventToken token) {
    for (auto it = _slots.begin(); it != _slots.end(); ++it) {
      if ((*it)->token == token) {
        (*it)->alive = false;
        _slots.erase(it);
        return;
      }
    }
  }
  void operator-=(EventToken token) { Unsubscribe(token); }

  void Raise(Args... args) const {
    auto snapshot = _slots;  // re-entrant: the list may change under us
    for (auto& s : snapshot)
      if (s->alive) s->handler(args...);
  }
  void operator()(Args... args) const { Raise(args...); }

  size_t count() const { return _slots.size(); }
  void Clear() {
    for (auto& s : _slots) s->alive = false;
    _slots.clear();
  }

 private:
  struct Slot {
    EventToken token;
    Handler handler;
    bool alive;
  };
  std::vector<std::shared_ptr<Slot>> _slots;
  EventToken _nextToken = 0;
};

// Leaves its event when it goes out of scope or is reset; for members of behaviours.
class Subscription {
 public:
  Subscription() = default;
  template <typename... Args>
  Subscription(Event<Args...>& e, typename Event<Args...>::Handler h)
      : _leave([&e, t = e.Subscribe(std::move(h))] { e.Unsubscribe(t); }) {}
  Subscription(Subscription&& o) noexcept : _leave(std::move(o._leave)) { o._leave = nullptr; }
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      _leave = std::move(o._leave);
      o._leave = nullptr;
    }
    return *this;
  }
  ~Subscription() { Reset(); }
  void Reset() {
    if (_leave) {
      auto f = std::move(_leave);
      _leave = nullptr;
      f();
    }
  }
  bool active() const { return static_cast<bool>(_leave); }

 private:
  std::function<void()> _leave;
};

}  // namespace engine
