#pragma once
#include "engine/core/Event.h"
#include "engine/core/Math.h"

// A rotation as stored in level files: a quaternion, x, y, z, w.
struct QuaternionData {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr bool operator==(const QuaternionData&) const = default;
};

// The stored state of one background decoration.
class BackgroundElementData {
 public:
  engine::Vector2 localPosition;
  QuaternionData localRotation;
  bool isFlippedX = false;
  bool isFlippedY = false;
  bool isActive = false;

  // Tells the decoration showing this record to take up its values again; never stored.
  engine::Event<> OnApplyChanges;

  BackgroundElementData() = default;
  BackgroundElementData(engine::Vector2 position, QuaternionData rotation, bool flippedX,
                        bool flippedY, bool active)
      : localPosition(position),
        localRotation(rotation),
        isFlippedX(flippedX),
        isFlippedY(flippedY),
        isActive(active) {}

  void ApplyChanges() {
    if (OnApplyChanges.count() > 0) OnApplyChanges.Raise();
  }
};
