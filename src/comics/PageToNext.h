#pragma once
#include "engine/core/Behaviour.h"

// On the closing page: once the book has come close to it, the comic ends (once).
class PageToNext : public engine::Behaviour {
 public:
  bool isTriggered() const { return _isTriggered; }
  void OnEnable() override { _isTriggered = false; }
  void Update() override;

 private:
  bool _isTriggered = false;
};
