#pragma once
#include <string>

#include "engine/core/Behaviour.h"

// Shows the application's version as "V" + version in the text on its object.
class AutoVersionNumber : public engine::Behaviour {
 public:
  std::string text;

  void Awake() override;
  static std::string VersionText();
};
