#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Identifies one subscription; 0 means none.
using EventToken = std::uint64_t;

// Multicast event. Handlers added while raising are not called in that raise;
// handlers removed while raising are not called after their removal. Raising walks the list in
// place (no copy, no allocation); removals made during a raise are swept after the outermost one.
template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  EventToken Subscribe(Handler h) {
    auto slot = std::make_shared<Slot>(Slot{++_nextToken, std::move(h), true});
    _slots.push_back(std::move(slot));
    ++_alive;
    return _nextToken;
  }
  EventToken operator+=(Handler h) { return Subscribe(std::move(h)); }

  void Unsubscribe(EventToken token) {
    for (auto it = _slots.begin(); it != _slots.end(); ++it) {
      if ((*it)->token == token && (*it)->alive) {
        (*it)->alive = false;
        --_alive;
        if (_raising == 0)
          _slots.erase(it);
        else
          _swept = true;
        return;
      }
    }
  }
  void operator-=(EventToken token) { Unsubscribe(token); }

  void Raise(Args... args) const {
    ++_raising;
    const size_t n = _slots.size();  // handlers added in this raise come after n
    for (size_t i = 0; i < n && i < _slots.size(); ++i) {
      if (!_slots[i]->alive) continue;
      std::shared_ptr<Slot> s = _slots[i];  // keeps the handler alive if the list grows under it
      s->handler(args...);
    }
    if (--_raising == 0 && _swept) {
      _swept = false;
      std::erase_if(_slots, [](const std::shared_ptr<Slot>& s) { return !s->alive; });
    }
  }
  void operator()(Args... args) const { Raise(args...); }

  size_t count() const { return _alive; }
  void Clear() {
    for (auto& s : _slots) s->alive = false;
    _alive = 0;
    if (_raising == 0)
      _slots.clear();
    else
      _swept = true;
  }

 private:
  struct Slot {
    EventToken token;
    Handler handler;
    bool alive;
  };
  mutable std::vector<std::shared_ptr<Slot>> _slots;
  EventToken _nextToken = 0;
  size_t _alive = 0;
  mutable int _raising = 0;
  mutable bool _swept = false;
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
