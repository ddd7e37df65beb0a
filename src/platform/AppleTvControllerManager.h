#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/input/Controller.h"

// Which controller the player used last, with one rule for the Siri Remote: its touch surface
// alone never makes it the active controller, only its buttons do.
class AppleTvControllerManager : public engine::Behaviour {
 public:
  static constexpr const char* SIRI_REMOTE_GUID = "bc043dba-df07-4135-929c-5b4398d29579";
  static constexpr const char* MFI_CONTROLLER_GUID = "3d919cfa-468e-49f4-bce9-f6c43f2e7e62";

  static inline AppleTvControllerManager* instance = nullptr;
  static inline engine::Event<engine::ControllerPtr> OnControllerChange;

  static bool IsSiriRemote(const engine::ControllerPtr& c);

  const engine::ControllerPtr& lastActiveController() const { return _lastActiveController; }
  engine::ControllerPtr keepEyeOnThisSiriRemote;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void HandleLastActiveControllerChanged(const engine::ControllerPtr& c);

  engine::ControllerPtr _lastActiveController;
  engine::Subscription _changeSubscription;
};
