#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

// A blob of the zoom effect. Pooled blobs come back grown; each use starts from the template's scale.
class ZoomBlob : public engine::Behaviour {
 public:
  void Awake() override;
  void OnEnable() override;

 private:
  engine::Vector3 _orgScale{1, 1, 1};
};
