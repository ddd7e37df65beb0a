#pragma once
#include <string>

#include "engine/core/Behaviour.h"

// Shows the application's version as "V" + version.
class AutoVersionNumber : public engine::Behaviour {
 public:
  std::string text;

  void Awake() override { text = VersionText(); }
  static std::string VersionText();
};
