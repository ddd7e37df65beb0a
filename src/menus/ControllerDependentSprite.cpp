/*
 * Swaps an image's sprite to suit the controller used last. Enabling subscribes to later changes
 * and applies the current controller at once; disabling drops the subscription, so a change made
 * meanwhile shows only at the next enabling.
 */
#include "menus/ControllerDependentSprite.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/input/InputMap.h"
#include "engine/ui/Image.h"
#include "platform/AppleTvControllerManager.h"

using namespace engine;

void ControllerDependentSprite::OnEnable() {
  // Added to its image's object, it may be enabled before anyone sets the field.
  if (!image.Get()) image = gameObject().GetComponent<ui::Image>();
  _controllerChange = Subscription(AppleTvControllerManager::OnControllerChange, [this](ControllerPtr c) { Apply(c); });
  Apply(AppleTvControllerManager::instance ? AppleTvControllerManager::instance->lastActiveController()
                                           : InputMap::lastActiveController());
}

void ControllerDependentSprite::OnDisable() { _controllerChange.Reset(); }

void ControllerDependentSprite::Apply(const ControllerPtr& controller) {
  ui::Image* img = image.Get();
  if (!img) return;
  // Nothing used yet counts as the mouse.
  ControllerType type = controller ? controller->type() : ControllerType::mouse;
  switch (type) {
    // These cases break rather than return, so the colour is still set below: an image that has no
    // sprite yet turns clear even when the keys were used first.
    case ControllerType::keyboard:
    case ControllerType::custom:
      break;
    case ControllerType::mouse:
      img->sprite = mouseSprite;
      break;
    case ControllerType::joystick:
      // The controller can't be null here, since null was mapped to mouse above. The remote is
      // tested first, then the GUID; other pads get controllerSprite.
      img->sprite = AppleTvControllerManager::IsSiriRemote(controller) ? siriRemoteSprite
                    : controller->hardwareTypeGuid() == AppleTvControllerManager::MFI_CONTROLLER_GUID
                        ? mfiControllerSprite
                        : controllerSprite;
      break;
    default:
      throw std::out_of_range("Unknown controller type");
  }
  // Without a picture the image would draw a plain rectangle.
  img->SetColor(img->sprite ? Color::white() : Color::clear());
}
