#pragma once
#include <array>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class Canvas;
class Image;
class LocalizedText;
}  // namespace engine::ui

// The hint over the level for a player whose shots keep failing in world 1: swipes started too
// high on the screen, or released too hastily. Each hint shows at most twice ever (first and
// second text), counted in the stored settings; the next swipe puts it away.
class ShittyReminder : public engine::Behaviour {
 public:
  static constexpr const char* TOP_KEY = "reminderTop";
  static constexpr const char* SPEED_KEY = "reminderSpeed";
  static constexpr int MAX_SHOWINGS = 2;

  static inline ShittyReminder* instance = nullptr;

  std::array<std::string, MAX_SHOWINGS> localizationTermsTop{"Reminder/Top1", "Reminder/Top2"};
  std::array<std::string, MAX_SHOWINGS> localizationTermsSpeed{"Reminder/Speed1", "Reminder/Speed2"};
  engine::SpritePtr v27Top, v27Speed;
  engine::Ref<engine::ui::Canvas> canvas;
  engine::Ref<engine::ui::LocalizedText> localizer;
  engine::Ref<engine::ui::Image> v27Image;

  void ActivateTop();
  void ActivateSpeed();
  void Deactivate();

  bool isActive() const { return _isActive; }
  int timesActivatedTop() const { return _timesActivatedTop; }
  int timesActivatedSpeed() const { return _timesActivatedSpeed; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void Activate(int& times, const std::array<std::string, MAX_SHOWINGS>& terms, const char* key,
                const engine::SpritePtr& sprite);
  void HandleStartSwipe();
  bool _isActive = false;
  int _timesActivatedTop = 0;
  int _timesActivatedSpeed = 0;
  engine::Subscription _onStartSwipe;
  engine::Tween _punch;
};
