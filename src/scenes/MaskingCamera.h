#pragma once
#include <map>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/render/RenderTexture.h"
#include "scenes/MaskMaterial.h"

namespace engine {
class Camera;
}

// A secondary camera that draws one snapshot of the level into a texture shared by name, for
// materials that use the level's shape as a mask. It renders one frame after each change of the
// level or its background, and stays off otherwise.
class MaskingCamera : public engine::Behaviour {
 public:
  // Scene values.
  std::string renderTextureName;
  engine::RenderTexturePtr renderTextureDescriptor;  // template of the texture (none: the main camera's size)
  MaskMaterialPtr applyMaterial;
  std::string textureName;

  // The shared texture of that name, or none.
  static engine::RenderTexturePtr GetRenderTexture(const std::string& name);
  static size_t sharedTextureCount() { return _renderTextures.size(); }

  engine::RenderTexturePtr renderTexture() const { return _renderTexture; }
  // Renders one frame into the texture, while the object is active.
  void TakeSnapshot();

  void Awake() override;
  void OnDestroy() override;

 private:
  static void EnsureResetHook();
  engine::Sequence SnapshotCr();

  static inline std::map<std::string, engine::RenderTexturePtr> _renderTextures;
  engine::Ref<engine::Camera> _maskingCam;
  engine::RenderTexturePtr _renderTexture;
  engine::SequenceHandle _snapshot;
  engine::Subscription _sectionLoaded, _sectionChange, _backgroundChange;
};
