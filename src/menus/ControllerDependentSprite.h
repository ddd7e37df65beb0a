#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/input/Controller.h"
#include "engine/render/Sprite.h"

namespace engine::ui {
class Image;
}

// A picture that follows the kind of controller used last: a button glyph for the pad (or the
// remote) and another, or none, for the mouse. The keys keep whatever was shown.
class ControllerDependentSprite : public engine::Behaviour {
 public:
  engine::SpritePtr mouseSprite, controllerSprite, mfiControllerSprite, siriRemoteSprite;
  engine::Ref<engine::ui::Image> image;

  void Apply(const engine::ControllerPtr& controller);

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Subscription _controllerChange;
};
