#pragma once
#include <string>

#include "engine/core/Behaviour.h"

// The first scene's one behaviour: on its first frame it opens the root scene in place of the
// first scene.
class LoadMain : public engine::Behaviour {
 public:
  std::string mainSceneName = "Main";

  void Start() override;
};
