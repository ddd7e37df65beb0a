#pragma once
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

// One handler on an event of a block's behaviour (SBlock's nine events, IsEdgeBlock.OnCheckEdge),
// held by another behaviour of the block. It leaves the event when the holder goes, and does
// nothing if the event's owner went first (a whole block is torn down in one sweep, in no
// particular order). The subscription stays while the block is pooled.
class BlockEventHook {
 public:
  BlockEventHook() = default;
  template <typename... Args>
  BlockEventHook(const engine::Object& owner, engine::Event<Args...>& event,
                 typename engine::Event<Args...>::Handler handler)
      : _ownerLife(owner.lifeToken()),
        _leave([&event, token = event.Subscribe(std::move(handler))] { event.Unsubscribe(token); }) {}
  BlockEventHook(BlockEventHook&& other) noexcept
      : _ownerLife(std::move(other._ownerLife)), _leave(std::move(other._leave)) {
    other._leave = nullptr;
  }
  BlockEventHook& operator=(BlockEventHook&& other) noexcept {
    if (this != &other) {
      Reset();
      _ownerLife = std::move(other._ownerLife);
      _leave = std::move(other._leave);
      other._leave = nullptr;
    }
    return *this;
  }
  BlockEventHook(const BlockEventHook&) = delete;
  BlockEventHook& operator=(const BlockEventHook&) = delete;
  ~BlockEventHook() { Reset(); }

  void Reset() {
    auto leave = std::move(_leave);
    _leave = nullptr;
    if (leave && OwnerAlive()) leave();
    _ownerLife.reset();
  }
  bool active() const { return _leave && OwnerAlive(); }

 private:
  bool OwnerAlive() const {
    auto life = _ownerLife.lock();
    return life && *life;
  }
  std::weak_ptr<bool> _ownerLife;
  std::function<void()> _leave;
};
