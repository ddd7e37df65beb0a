#pragma once
#include "engine/core/Behaviour.h"

namespace engine {
class LineRenderer;
}

// Holds the line of a juice effect; the line is drawn as authored.
class JuiceLine : public engine::Behaviour {
 public:
  engine::LineRenderer* lineRenderer() const { return _lineRenderer; }
  void Awake() override;

 private:
  engine::LineRenderer* _lineRenderer = nullptr;
};
