#include "play/Timer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "play/TimerManager.h"

namespace {

constexpr int SORTING_ORDER = 50;  // above the level, below pause and transitions
constexpr float FONT_SIZE = 48;
constexpr float MARGIN = 40;
constexpr engine::Vector2 TEXT_SIZE{420, 80};

engine::ui::Text* CornerText(engine::Transform* parent, bool left) {
  using engine::TextAlignH;
  engine::ui::Text* text =
      engine::ui::DefaultControls::CreateText(parent, "", FONT_SIZE, engine::ui::DefaultControls::INK);
  text->raycastTarget = false;
  text->wrap = false;
  text->alignH = left ? TextAlignH::left : TextAlignH::right;
  engine::ui::RectTransform* rt = text->rectTransform();
  float x = left ? 0.0f : 1.0f;
  rt->SetAnchors({x, 1}, {x, 1});
  rt->SetPivot({x, 1});
  rt->SetSizeDelta(TEXT_SIZE);
  rt->SetAnchoredPosition({left ? MARGIN : -MARGIN, -MARGIN});
  return text;
}

}  // namespace

Timer* Timer::Create(engine::Transform* parent) {
  engine::ui::Canvas* display = engine::ui::DefaultControls::CreateCanvas("Timer", SORTING_ORDER, parent);
  engine::Transform* root = &display->transform();
  engine::ui::Text* global = CornerText(root, true);
  global->gameObject().SetName("GlobalTimer");
  engine::ui::Text* level = CornerText(root, false);
  level->gameObject().SetName("LevelTimer");
  Timer* timer = display->gameObject().AddComponent<Timer>();
  timer->canvas = display;
  timer->globalTimerText = global;
  timer->levelTimerText = level;
  timer->HandleChangeEnabled(TimerManager::enableTimer());
  return timer;
}

void Timer::OnEnable() {
  _onChangeEnabled = engine::Subscription(TimerManager::OnChangeEnabled,
                                          [this](bool enabled) { HandleChangeEnabled(enabled); });
  HandleChangeEnabled(TimerManager::enableTimer());
}

void Timer::OnDisable() { _onChangeEnabled.Reset(); }

void Timer::HandleChangeEnabled(bool enabled) {
  if (engine::ui::Canvas* c = canvas.Get()) c->SetEnabled(enabled);
}

void Timer::Update() {
  if (engine::ui::Text* text = globalTimerText.Get())
    text->SetText(TimerManager::TimeToStringLong(TimerManager::globalTimer()));
  if (engine::ui::Text* text = levelTimerText.Get())
    text->SetText(TimerManager::TimeToStringShort(TimerManager::levelTimer()));
}
