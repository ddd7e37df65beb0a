#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine {

// The runtime of a tween sequence: children (tweens, nested sequences, callbacks) placed at
// times on one timeline. Moving the timeline moves every child that the move reaches, in start
// order forwards and in reverse order backwards, so chained tweens of one property take their
// start values one after the other.
class TweenTimeline : public TweenCore {
 public:
  struct Item {
    std::shared_ptr<TweenCore> tween;  // or none for a callback
    std::function<void()> callback;
    double start = 0;
    double length = 0;
    int order = 0;
  };

  TweenTimeline() { ease.ease = Ease::Linear; }

  // False (and nothing added) when the child cannot be nested: see TweenSequence.
  bool Insert(double at, const std::shared_ptr<TweenCore>& child);
  bool InsertCallback(double at, std::function<void()> callback);
  bool AppendInterval(double interval);
  // Moves everything later by this much (prepending).
  bool ShiftAll(double by);

  double Duration() const override { return _duration; }
  double lastInsertTime() const { return _lastInsert; }
  int TargetState() const override;
  const std::vector<Item>& items() const { return _items; }

 protected:
  void Startup() override;
  void Move(int loop, double from, double to, bool fireCallbacks) override;
  void EnterLoop(int loop, bool forward) override;
  void OnKilled(bool quiet) override;
  void OnRewound() override { _fresh = true; }

 private:
  bool CanEdit() const;
  double Map(int loop, double pos) const;
  void MoveChildren(double a, double b, bool fire, bool includeFrom);
  void ChildGoto(Item& item, double local, bool fire);

  std::vector<Item> _items;
  double _duration = 0;
  double _lastInsert = 0;
  int _nextOrder = 0;
  double _mapped = 0;  // where the children stand on the timeline
  bool _fresh = true;  // the next forward move includes its own start instant
};

}  // namespace engine
