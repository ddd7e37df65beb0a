#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class RectTransform;
}  // namespace ui
}  // namespace engine
class Book;
class InSceneComic;

// One dot of the row: fully lit while the progress is at its placement, fading as it moves away.
class ProgressionDot : public engine::Behaviour {
 public:
  engine::Color hideColor = engine::Color::FromRGB(0xFFFFFF, 0.25f);
  engine::Color activeColor = engine::Color::FromRGB(0xFFD166);
  engine::Ref<engine::ui::Image> innerDot;

  void Init(float placement);
  void HandleProgress(float progress);
  float placement() const { return _placement; }

  void OnDisable() override { _onProgress = engine::Subscription(); }

 private:
  float _placement = 0;
  engine::Subscription _onProgress;
};

// The row of dots under a comic: one per picture of the strip, the page being read lit.
class Progress : public engine::Behaviour {
 public:
  enum class State { none = 0, level = 1, comic = 2 };
  static constexpr float DOT_SIZE = 34, DOT_SPACING = 58, ROW_Y = 90;

  static inline engine::Event<float> OnProgress;

  engine::Ref<engine::ui::RectTransform> progressDotParent;

  State state() const { return _state; }
  float progress() const { return _progress; }
  size_t dotCount() const { return _progressionDots.size(); }
  const std::vector<engine::Ref<ProgressionDot>>& dots() const { return _progressionDots; }

  // The row at the bottom of a canvas's content.
  static Progress* BuildDots(engine::ui::RectTransform* content);

  void Awake() override;
  void Update() override;

 private:
  void HandleComicVisible(InSceneComic* comic);
  void RemoveDots();
  ProgressionDot* AddDot(float placement, float x);

  State _state = State::none;
  engine::Ref<Book> _book;
  std::vector<engine::Ref<ProgressionDot>> _progressionDots;
  float _progress = 0;
  engine::Subscription _onReady, _onComic;
};
