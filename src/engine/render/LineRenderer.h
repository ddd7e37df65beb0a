#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

// A polyline of some width, its width and colour going from the start values to the end values
// along its length. Corners are mitred (mitres capped at three half-widths); ends can be rounded.
class LineRenderer : public Renderer {
 public:
  bool useWorldSpace = true;  // false: points are in the object's local space
  float startWidth = 0.1f, endWidth = 0.1f;
  float widthMultiplier = 1;
  Color startColor = Color::white(), endColor = Color::white();
  bool loop = false;       // joins the last point back to the first
  int numCapVertices = 0;  // > 0 rounds both ends with that many extra points each
  TexturePtr texture;      // stretched along the line; null: plain colour
  BlendMode blend = BlendMode::alpha;

  int positionCount() const { return static_cast<int>(_positions.size()); }
  // Growing adds points at the origin; shrinking drops the last ones.
  void SetPositionCount(int count);
  Vector3 GetPosition(int index) const;
  void SetPosition(int index, Vector3 position);
  void SetPositions(const std::vector<Vector3>& positions) { _positions = positions; }
  const std::vector<Vector3>& positions() const { return _positions; }
  // The points in world units.
  std::vector<Vector2> WorldPoints() const;

 protected:
  void Draw(DrawList& list) override;

 private:
  std::vector<Vector3> _positions;
};

}  // namespace engine
