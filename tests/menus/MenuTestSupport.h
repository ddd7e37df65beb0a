/*
 * Starts the game's scenes under a test and steers them by handing SDL events straight to the
 * input system, one engine frame at a time. A test prepares its save first, starts the game, waits
 * with SettleIn and then finds objects by scene and name to click, or uses keys and the pad.
 * FrameWith is the base of all the input helpers, which differ in the events they pass and how
 * many frames they take. Progress, blueprints and the frame rate are static, so they are reset
 * both before and after each test.
 */
#pragma once
#include <SDL_events.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../scenes/SceneTestSupport.h"
#include "../engine/input/InputEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/AppSettings.h"
#include "engine/input/Controller.h"
#include "engine/input/InputMap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "level/BlueprintHolder.h"
#include "play/CurrentLevel.h"
#include "play/LevelStats.h"
#include "play/ProgressLoaderSaver.h"
#include "scenes/GameScenes.h"
#include "scenes/MainScene.h"
#include "scenes/SceneBehaviour.h"
#include "scenes/SceneLoader.h"
#include "scenes/TransitionCanvas.h"

// The real game started from its first scene, headless, driven by injected SDL input: mouse
// clicks at an object's place on screen, keys, and an injected game pad.
class MenuTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    BlueprintHolder::Reset();
    ProgressLoaderSaver::Reset();
    engine::AppSettings::targetFrameRate = -1;
    RegisterGameScenes();
  }
  void TearDown() override {
    // Handlers that a test has added go first, so that none is called during the teardown or in a
    // later test.
    MainScene::OnBuild.Clear();
    SceneTest::TearDown();
    // Reset after the base teardown, so that anything changed while the scenes go down is undone
    // as well.
    BlueprintHolder::Reset();
    ProgressLoaderSaver::Reset();
    engine::AppSettings::targetFrameRate = -1;
  }

  // A save on which the levels of world 1 before `upTo` are completed.
  static void CompleteLevelsBefore(int upTo) {
    // With upTo 2, levels (1, 0) and (1, 1) are completed and (1, 2) becomes current; with 0 none
    // is completed and (1, 0) is current. Times and jumps differ by level so that results can be
    // told apart: 10.5 s and 3 jumps, then 11.5 s and 4 jumps. The second gem is won on even
    // levels.
    for (int i = 0; i < upTo; ++i) {
      LevelStats run;
      run.isCompleted = true;
      run.time = 10.5f + i;
      run.realtime = 12.25f + i;
      run.jumps = 3 + i;
      run.gems = {true, i % 2 == 0, false};
      ProgressLoaderSaver::CompleteLevel({1, i}, run, false);
    }
    ProgressLoaderSaver::SetCurrentLevel({1, upTo});
  }

  static std::string Current() {
    SceneBehaviour* c = SceneBehaviour::current();
    return c ? c->mySceneSO()->buildName : "";
  }
  // Both the loader and the transition canvas must exist and be idle, so this is false until the
  // canvas has been created.
  static bool Settled() {
    return SceneLoader::instance && !SceneLoader::instance->isWorking() && TransitionCanvas::instance &&
           !TransitionCanvas::instance->isWorking();
  }
  bool SettleIn(const std::string& scene, int maxFrames = 900) {
    bool ok = RunUntil([&] { return Current() == scene && Settled(); }, maxFrames);
    // Runs 30 frames more once the scene has settled, then asks again: if the game has moved on by
    // itself meanwhile, the result is false.
    if (ok) Frames(30);
    return ok && Current() == scene && Settled();
  }
  // Depth first, a parent before its children. Inactive objects are found too, so a result does
  // not mean that the object is on show.
  static engine::GameObject* FindIn(engine::GameObject& g, const std::string& name) {
    if (g.name() == name) return &g;
    for (engine::Transform* c : g.transform().children())
      if (engine::GameObject* found = FindIn(c->gameObject(), name)) return found;
    return nullptr;
  }
  static engine::GameObject* FindIn(const std::string& scene, const std::string& name) {
    engine::Scene* s = engine::SceneManager::GetSceneByName(scene);
    if (!s) return nullptr;
    for (engine::GameObject* root : s->GetRootGameObjects())
      if (engine::GameObject* found = FindIn(*root, name)) return found;
    return nullptr;
  }
  template <typename T>
  static T* FindComponent(const std::string& scene) {
    engine::Scene* s = engine::SceneManager::GetSceneByName(scene);
    if (!s) return nullptr;
    for (engine::GameObject* root : s->GetRootGameObjects())
      if (T* found = root->GetComponentInChildren<T>(true)) return found;
    return nullptr;
  }
  static bool CanvasShown(const std::string& scene) {
    engine::Scene* s = engine::SceneManager::GetSceneByName(scene);
    if (!s) return false;
    // Looks at the root objects themselves, not below them; the first root with a canvas decides.
    for (engine::GameObject* root : s->GetRootGameObjects())
      if (auto* c = root->GetComponent<engine::ui::Canvas>()) return c->enabled();
    return false;
  }
  // Empty both when there is no event system and when nothing is selected.
  static std::string SelectedName() {
    engine::ui::EventSystem* es = engine::ui::EventSystem::current();
    engine::GameObject* g = es ? es->currentSelectedGameObject() : nullptr;
    return g ? g->name() : "";
  }

  // One frame with these events.
  void FrameWith(std::initializer_list<SDL_Event> events) {
    // The order matters: NewFrame opens the input frame, the events go into it, and the engine
    // frame then sees them as having just happened.
    engine::Input::NewFrame();
    for (const SDL_Event& e : events) engine::Input::HandleEvent(e);
    engine::Engine::Frame(FRAME);
  }
  // Points have y up while SDL has y down, so y is flipped: on a screen 960 high, y 100 becomes
  // 860.
  static SDL_Event MouseAt(engine::Vector2 p) {
    return input_events::MouseMove(static_cast<int>(p.x), engine::Screen::height() - static_cast<int>(p.y));
  }
  static SDL_Event ButtonAt(engine::Vector2 p, bool down) {
    return input_events::MouseButton(SDL_BUTTON_LEFT, down, static_cast<int>(p.x),
                                     engine::Screen::height() - static_cast<int>(p.y));
  }
  static engine::Vector2 CentreOf(engine::GameObject* g) {
    engine::Rect r = g->GetComponent<engine::ui::RectTransform>()->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  // A real click (move, press, release) at a screen point (y up).
  void ClickAt(engine::Vector2 p) {
    // Each part gets its own frame, so the pointer is over the object before the button goes down,
    // and press and release are seen separately.
    FrameWith({MouseAt(p)});
    FrameWith({ButtonAt(p, true)});
    FrameWith({ButtonAt(p, false)});
  }
  bool Click(const std::string& scene, const std::string& object) {
    engine::GameObject* g = FindIn(scene, object);
    if (!g) return false;
    // The click goes to the middle of the rectangle even if the object is hidden or covered; true
    // means it was sent.
    ClickAt(CentreOf(g));
    return true;
  }
  void Key(engine::KeyCode key) {
    FrameWith({input_events::KeyDown(key)});
    FrameWith({input_events::KeyUp(key)});
  }
  engine::ControllerPtr Pad() {
    // Attached when first needed and then reused, so all events of a test name the same pad.
    if (!_pad) _pad = engine::InputMap::Attach({});
    return _pad;
  }
  SDL_Event PadButtonEvent(engine::GamepadButton button, bool pressed) {
    SDL_Event e{};
    e.type = pressed ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = Pad()->id();
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    return e;
  }
  SDL_Event StickEvent(engine::GamepadAxis axis, float value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = Pad()->id();
    e.caxis.axis = static_cast<Uint8>(axis);
    // Clamped before the cast because a value beyond 1 would not fit 16 bits: 1.5 gives 49150,
    // which is held at 32767 instead of wrapping to a negative number.
    e.caxis.value = static_cast<Sint16>(std::clamp(static_cast<long>(value * 32767.0f), -32768L, 32767L));
    return e;
  }
  void PadPress(engine::GamepadButton button) {
    FrameWith({PadButtonEvent(button, true)});
    FrameWith({PadButtonEvent(button, false)});
  }
  // Pushes the left stick (y up positive as the game reads it) for a few frames and lets go.
  void StickPush(engine::Vector2 axes, int frames = 3) {
    // SDL's y axis points down.
    FrameWith({StickEvent(engine::GamepadAxis::leftX, axes.x), StickEvent(engine::GamepadAxis::leftY, -axes.y)});
    // The first push already ran one frame, so the default of 3 holds the stick for three in all.
    // The pushed value stays until another axis event arrives, so these frames need no events.
    Frames(frames - 1);
    // Without the zero events the stick would stay pushed for the rest of the test.
    FrameWith({StickEvent(engine::GamepadAxis::leftX, 0), StickEvent(engine::GamepadAxis::leftY, 0)});
    Frames(2);
  }

  engine::ControllerPtr _pad;
};
