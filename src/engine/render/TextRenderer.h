#pragma once
#include <array>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/TextStyle.h"

namespace engine {

// Text in the world. The box (boxSize local units, placed by boxPivot on the object's position)
// wraps and aligns the text; with a zero box the text is aligned on the position itself.
// style.fontSize is in points, pointsPerUnit of them per local unit.
class TextRenderer : public Renderer {
 public:
  std::string text;
  TextStyle style;
  Vector2 boxSize{0, 0};
  Vector2 boxPivot{0.5f, 0.5f};
  float pointsPerUnit = 100;

  // Size of the laid-out text in local units (wrapped at the box width).
  Vector2 PreferredSize() const;
  // The box's corners in world units, counter-clockwise from the bottom-left.
  std::array<Vector2, 4> WorldBox() const;

 protected:
  void Draw(DrawList& list) override;
};

}  // namespace engine
