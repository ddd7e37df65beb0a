#include "play/Timer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "play/TimerManager.h"
#include "engine/ui/WideScreenToggle.h"
#include "scenes/ScreenLayout.h"

namespace {

// Above the level's buttons, below every screen that opens over the level (the pause and its
// pages and the completion panel at 10, the comic at 20) and the transitions.
constexpr int SORTING_ORDER = 5;
constexpr float FONT_SIZE = 48;
// Light on the levels' dark sky.
constexpr engine::Color TEXT_COLOR = engine::Color::FromRGB(0xF1ECFF);

// Under the Back button (left) or the Pause button (right), lined up with its outer edge.
engine::ui::Text* CornerText(engine::Transform* parent, bool left) {
  using engine::TextAlignH;
  engine::ui::Text* text =
      engine::ui::DefaultControls::CreateText(parent, "", FONT_SIZE, TEXT_COLOR);
  text->raycastTarget = false;
  text->wrap = false;
  text->alignH = left ? TextAlignH::left : TextAlignH::right;
  engine::ui::RectTransform* rt = text->rectTransform();
  float x = left ? 0.0f : 1.0f;
  rt->SetAnchors({x, 1}, {x, 1});
  rt->SetPivot({x, 1});
  rt->SetSizeDelta(Timer::TEXT_SIZE);
  float inset = ScreenLayout::CORNER_INSET.x;
  rt->SetAnchoredPosition(
      {left ? inset : -inset, -(ScreenLayout::CORNER_INSET.y + ScreenLayout::BACK_BUTTON_SIZE.y + ScreenLayout::TOP_GAP)});
  return text;
}

}  // namespace

Timer* Timer::Create(engine::Transform* parent) {
  engine::ui::Canvas* display = engine::ui::DefaultControls::CreateCanvas("Timer", SORTING_ORDER, parent);
  // Laid out as the level's buttons are: the same scaling and the same column on wide screens.
  if (auto* scaler = display->GetComponent<engine::ui::CanvasScaler>())
    scaler->screenMatchMode = engine::ui::ScreenMatchMode::expand;
  engine::ui::RectTransform* column = engine::ui::RectTransform::Create("Column", &display->transform());
  column->Stretch();
  column->gameObject().AddComponent<engine::ui::WideScreenToggle>();
  engine::Transform* root = &column->transform();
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
