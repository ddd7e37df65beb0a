#pragma once
#include <iterator>
#include <utility>
#include <vector>

namespace engine {

// For a std::map whose entries come and go every few frames: an erased entry's node is kept
// (its value reset) and the next insert takes it instead of allocating.
template <typename Map>
class KeptNodes {
 public:
  using Key = typename Map::key_type;
  using Iterator = typename Map::iterator;

  // Erases the entry at `it`; the entry after it.
  Iterator Erase(Map& map, Iterator it) {
    Iterator next = std::next(it);
    auto node = map.extract(it);
    node.mapped() = typename Map::mapped_type{};
    _spare.push_back(std::move(node));
    return next;
  }
  bool Erase(Map& map, const Key& key) {
    Iterator it = map.find(key);
    if (it == map.end()) return false;
    Erase(map, it);
    return true;
  }
  // The entry of `key`, added with a default value when there is none; `added` says which.
  Iterator Find(Map& map, const Key& key, bool& added) {
    Iterator it = map.find(key);
    added = it == map.end();
    if (!added) return it;
    if (_spare.empty()) return map.try_emplace(key).first;
    auto node = std::move(_spare.back());
    _spare.pop_back();
    node.key() = key;
    return map.insert(std::move(node)).position;
  }
  typename Map::mapped_type& operator()(Map& map, const Key& key) {
    bool added = false;
    return Find(map, key, added)->second;
  }
  size_t spare() const { return _spare.size(); }

 private:
  std::vector<typename Map::node_type> _spare;
};

}  // namespace engine
