#pragma once
#include <algorithm>
#include <vector>

namespace engine {

// The live components of one type in creation order, kept current as they go live and stop
// (see Component::OnLiveChanged), so the frame finds them without walking every component.
template <typename T>
class LiveRegistry {
 public:
  void Set(T* c, bool live) {
    auto it = std::lower_bound(_items.begin(), _items.end(), c, [](const T* a, const T* b) {
      return a->creationOrder() < b->creationOrder();
    });
    bool present = it != _items.end() && *it == c;
    if (live && !present) _items.insert(it, c);
    if (!live && present) _items.erase(it);
  }
  const std::vector<T*>& items() const { return _items; }

 private:
  std::vector<T*> _items;
};

}  // namespace engine
