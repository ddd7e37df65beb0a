#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/AppLifecycle.h"
#include "engine/input/Input.h"
#include "engine/input/InputMap.h"
#include "engine/input/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/input/InputEvents.h"
#include "support/EngineTest.h"

// A portrait screen of the reference size (one canvas unit per pixel), frames run as the
// application runs them, and helpers for pointers in screen pixels (origin bottom-left, y up).
class UITest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetScreen(1080, 1920);
    engine::Input::simulateMouseWithTouches = true;
    engine::AppLifecycle::pauseOnFocusLoss = true;
    engine::SortingLayers::ResetToDefaults();
    engine::Graphics::SetBackend(nullptr);
    // The mouse keeps its position between tests: park it off the screen.
    engine::Input::NewFrame();
    engine::Input::HandleEvent(MouseMove({-50, -50}));
  }
  void TearDown() override {
    engine::Screen::ResetToDefaults();
    engine::Graphics::SetOutputSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
    EngineTest::TearDown();
  }

  static void SetScreen(int w, int h) {
    engine::Screen::SetSize(w, h);
    engine::Graphics::SetOutputSize(w, h);
  }

  // One frame: new input frame, its events, the engine frame.
  void Frame(std::initializer_list<SDL_Event> events = {}) {
    engine::Input::NewFrame();
    for (const SDL_Event& e : events) engine::Input::HandleEvent(e);
    engine::Engine::Frame(FRAME);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  // SDL window coordinates are y down.
  static SDL_Event MouseMove(engine::Vector2 p) {
    return input_events::MouseMove(static_cast<int>(p.x), engine::Screen::height() - static_cast<int>(p.y));
  }
  static SDL_Event MouseDown(engine::Vector2 p) {
    return input_events::MouseButton(SDL_BUTTON_LEFT, true, static_cast<int>(p.x),
                                     engine::Screen::height() - static_cast<int>(p.y));
  }
  static SDL_Event MouseUp(engine::Vector2 p) {
    return input_events::MouseButton(SDL_BUTTON_LEFT, false, static_cast<int>(p.x),
                                     engine::Screen::height() - static_cast<int>(p.y));
  }
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, engine::Vector2 p) {
    return input_events::Finger(type, id, p.x / engine::Screen::width(), 1.0f - p.y / engine::Screen::height());
  }
  // Move there, press, release: three frames.
  void Click(engine::Vector2 p) {
    Frame({MouseMove(p)});
    Frame({MouseDown(p)});
    Frame({MouseUp(p)});
  }
  void Tap(engine::Vector2 p, SDL_FingerID id = 1) {
    Frame({Finger(SDL_FINGERDOWN, id, p)});
    Frame({Finger(SDL_FINGERUP, id, p)});
    Frame();
  }
  void Key(engine::KeyCode k, bool down) { Frame({input_events::Key(k, down)}); }
  void PressKey(engine::KeyCode k) {
    Key(k, true);
    Key(k, false);
  }

  // A screen-space canvas; with a scaler at the reference resolution unless scaled is false.
  static engine::ui::Canvas* MakeCanvas(int sortingOrder = 0, bool scaled = true, const std::string& name = "Canvas") {
    auto* go = engine::GameObject::Create(name);
    go->AddComponent<engine::ui::RectTransform>();
    auto* c = go->AddComponent<engine::ui::Canvas>();
    c->sortingOrder = sortingOrder;
    if (scaled) go->AddComponent<engine::ui::CanvasScaler>();
    return c;
  }
  // A plain image of `size` at anchoredPosition from the centre of its parent.
  static engine::ui::Image* Box(engine::Transform& parent, engine::Vector2 position, engine::Vector2 size,
                                const std::string& name = "Box", engine::Color color = engine::Color::white()) {
    auto* rt = engine::ui::RectTransform::Create(name, &parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    auto* img = rt->gameObject().AddComponent<engine::ui::Image>();
    img->SetColor(color);
    return img;
  }
  static engine::ui::EventSystem* MakeEventSystem() {
    return engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
  }
};

// Records the pointer events its object receives, in order.
class EventLog : public engine::Behaviour,
                 public engine::ui::IPointerEnterHandler,
                 public engine::ui::IPointerExitHandler,
                 public engine::ui::IPointerDownHandler,
                 public engine::ui::IPointerUpHandler,
                 public engine::ui::IPointerClickHandler,
                 public engine::ui::IInitializePotentialDragHandler,
                 public engine::ui::IBeginDragHandler,
                 public engine::ui::IDragHandler,
                 public engine::ui::IEndDragHandler,
                 public engine::ui::IDropHandler,
                 public engine::ui::IScrollHandler {
 public:
  std::vector<std::string> events;
  engine::Vector2 lastDelta, lastScroll;

  void OnPointerEnter(engine::ui::PointerEventData&) override { events.push_back("enter"); }
  void OnPointerExit(engine::ui::PointerEventData&) override { events.push_back("exit"); }
  void OnPointerDown(engine::ui::PointerEventData&) override { events.push_back("down"); }
  void OnPointerUp(engine::ui::PointerEventData&) override { events.push_back("up"); }
  void OnPointerClick(engine::ui::PointerEventData&) override { events.push_back("click"); }
  void OnInitializePotentialDrag(engine::ui::PointerEventData&) override { events.push_back("potential"); }
  void OnBeginDrag(engine::ui::PointerEventData&) override { events.push_back("begin"); }
  void OnDrag(engine::ui::PointerEventData& e) override {
    events.push_back("drag");
    lastDelta = e.delta;
  }
  void OnEndDrag(engine::ui::PointerEventData&) override { events.push_back("end"); }
  void OnDrop(engine::ui::PointerEventData&) override { events.push_back("drop"); }
  void OnScroll(engine::ui::PointerEventData& e) override {
    events.push_back("scroll");
    lastScroll = e.scrollDelta;
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (auto& e : events) n += e == name;
    return n;
  }
};

inline ::testing::AssertionResult NearVec(engine::Vector2 a, engine::Vector2 b, float tol = 0.01f) {
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}
