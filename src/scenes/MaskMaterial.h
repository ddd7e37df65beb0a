#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/render/RenderTexture.h"

// What a masking camera hands its snapshot to: named texture slots that the renderers drawing with
// the mask read.
class MaskMaterial {
 public:
  void SetTexture(const std::string& name, engine::RenderTexturePtr texture) { _textures[name] = std::move(texture); }
  engine::RenderTexturePtr GetTexture(const std::string& name) const {
    auto it = _textures.find(name);
    return it == _textures.end() ? nullptr : it->second;
  }

 private:
  std::map<std::string, engine::RenderTexturePtr> _textures;
};

using MaskMaterialPtr = std::shared_ptr<MaskMaterial>;
