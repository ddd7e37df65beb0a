/*
 * Runs the game inside a test and plays it through queued SDL events. A test calls Start or
 * StartLevel, waits with SettleIn or RunUntil, then finds objects by name and taps, drags or
 * presses keys. The input helpers queue their events on the shared loop and run a frame
 * themselves, so the game has handled the input when they return. Start and Stop keep `started` in
 * step with the game's life, which lets a test start again or never start at all.
 */
#pragma once
#include <SDL_events.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/Application.h"
#include "app/GameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputMap.h"
#include "engine/render/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "level/BlueprintHolder.h"
#include "scenes/SceneBehaviour.h"
#include "scenes/SceneLoader.h"
#include "scenes/SceneSO.h"
#include "scenes/TransitionCanvas.h"
#include "support/PathsGuard.h"
#include "support/TempDir.h"

// The real game in this process, headless, driven by SDL events as a window would deliver them:
// taps on named objects, keys and pad buttons. The data dir is a fresh temporary one.
class MenuGameTest : public ::testing::Test {
 public:
  // The window options, the headless set-up and the y flip in WindowPoint all use this size; if
  // they differed, taps would land in the wrong place.
  static constexpr int WIDTH = 540, HEIGHT = 960;
  static constexpr float DPI = 150;

  PathsGuard guard;
  // GoogleTest builds a new fixture for each test, so tests do not share saves. Starting twice
  // within one test with Options() uses the same data directory again.
  TempDir dir{"menus"};
  GameLoop loop;
  bool started = false;

  void TearDown() override { Stop(); }

  std::filesystem::path data() const { return dir.path() / "data"; }

  CommandLineOptions Options() const {
    CommandLineOptions o;
    o.headless = true;
    // A fixed seed, so that random choices drawn from it repeat from run to run.
    o.seed = 5;
    o.windowWidth = WIDTH;
    o.windowHeight = HEIGHT;
    o.dataDir = data().string();
    return o;
  }
  // Ends a run still going before the new one is set up, so a test may call this more than once.
  void Start(CommandLineOptions o) {
    Stop();
    BlueprintHolder::Reset();
    InitializeGame(o, "mulloop");
    SetUpHeadless(WIDTH, HEIGHT, DPI);
    // The loop is a member and outlives a run; a new one keeps state of the last run out of this
    // one.
    loop = GameLoop();
    started = true;
  }
  void StartLevel(LevelInfo level, PlayType type = PlayType::story) {
    CommandLineOptions o = Options();
    o.level = level;
    o.playType = type;
    Start(o);
  }
  void Stop() {
    // Makes Stop harmless before any Start and when called twice, as happens when a test stops the
    // game itself and TearDown follows.
    if (!started) return;
    ShutdownGame();
    engine::InputMap::ResetState();
    BlueprintHolder::Reset();
    started = false;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) loop.Frame();
  }
  // The condition is tested before each frame, so one that already holds costs no frame, and once
  // more after the last. With maxFrames 0 it is tested once and nothing runs.
  template <typename F>
  bool RunUntil(F&& condition, int maxFrames = 900) {
    for (int i = 0; i < maxFrames; ++i) {
      if (condition()) return true;
      loop.Frame();
    }
    return condition();
  }

  static std::string Current() {
    SceneBehaviour* c = SceneBehaviour::current();
    return c ? c->mySceneSO()->buildName : "";
  }
  // A loader must exist and be idle, but a transition canvas that does not exist counts as
  // finished.
  static bool Settled() {
    return SceneLoader::instance && !SceneLoader::instance->isWorking() &&
           (!TransitionCanvas::instance || !TransitionCanvas::instance->isWorking());
  }
  // Both must hold at the same moment: a scene that is already current while its transition still
  // runs does not count.
  bool SettleIn(const std::string& scene, int maxFrames = 1200) {
    return RunUntil([&] { return Current() == scene && Settled(); }, maxFrames);
  }

  // Depth first, a parent before its children, and active objects only, so a hidden panel counts
  // as absent. Names are compared whole: "Pause/Resume" is the name of one object, not a path.
  static engine::GameObject* FindIn(engine::GameObject& g, const std::string& name) {
    if (g.name() == name && g.activeInHierarchy()) return &g;
    for (engine::Transform* c : g.transform().children())
      if (engine::GameObject* found = FindIn(c->gameObject(), name)) return found;
    return nullptr;
  }
  // The active object of that name, searched in the scene given (any scene when empty).
  static engine::GameObject* Find(const std::string& name, const std::string& scene = "") {
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
      engine::Scene* s = engine::SceneManager::GetSceneAt(i);
      if (!s || (!scene.empty() && s->name() != scene)) continue;
      for (engine::GameObject* root : s->GetRootGameObjects())
        if (engine::GameObject* found = FindIn(*root, name)) return found;
    }
    return nullptr;
  }
  // Null both when there is no such object and when the first one found lacks the component; later
  // objects of that name are not tried.
  template <typename T>
  static T* FindComponent(const std::string& name, const std::string& scene = "") {
    engine::GameObject* g = Find(name, scene);
    return g ? g->GetComponent<T>() : nullptr;
  }

  // Where an object's rectangle centre is, in window pixels (y down).
  static engine::Vector2 WindowPoint(engine::GameObject& g, engine::Vector2 offset = {0, 0}) {
    // The object must have a RectTransform. Screen rectangles have y up, so y is flipped: a
    // rectangle at y 100 with height 40 has its centre at 120, which gives 960 - 120 = 840. A
    // positive offset.y moves the point up, so an offset of 60 gives 780.
    auto* rt = g.GetComponent<engine::ui::RectTransform>();
    engine::Rect r = rt->screenRect();
    return {r.x + r.width / 2 + offset.x, HEIGHT - (r.y + r.height / 2) - offset.y};
  }
  static SDL_Event Mouse(Uint32 type, engine::Vector2 at) {
    SDL_Event e{};
    e.type = type;
    int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    // SDL_Event is a union, and motion and button events keep their position in different members.
    // Any type other than motion is filled in as a left button event.
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  // The motion is queued first so that the pointer is already at the spot when the button goes
  // down.
  void Press(engine::Vector2 at) {
    loop.Queue(Mouse(SDL_MOUSEMOTION, at));
    loop.Queue(Mouse(SDL_MOUSEBUTTONDOWN, at));
    loop.Frame();
  }
  void Release(engine::Vector2 at) {
    loop.Queue(Mouse(SDL_MOUSEMOTION, at));
    loop.Queue(Mouse(SDL_MOUSEBUTTONUP, at));
    loop.Frame();
  }
  // A tap on the named object; false when there is none.
  bool Tap(const std::string& name, const std::string& scene = "") {
    engine::GameObject* g = Find(name, scene);
    if (!g) return false;
    // Worked out once, so the release goes to the same point even if the press moves the object.
    // True means the events were sent, not that the object reacted.
    engine::Vector2 at = WindowPoint(*g);
    Press(at);
    Release(at);
    return true;
  }
  // Presses at `from`, moves by `by` (window pixels) over `steps` frames and lets go.
  void Drag(engine::Vector2 from, engine::Vector2 by, int steps = 8) {
    Press(from);
    // The sum is done in floats, so small moves are not lost to integer division. With `by` {0,
    // -160} and 8 steps the pointer goes up 20 pixels a frame, and the last step is already at the
    // release point.
    for (int i = 1; i <= steps; ++i) {
      loop.Queue(Mouse(SDL_MOUSEMOTION, {from.x + by.x * i / steps, from.y + by.y * i / steps}));
      loop.Frame();
    }
    Release({from.x + by.x, from.y + by.y});
  }
  void Key(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    loop.Queue(e);
    loop.Frame();
  }
  void KeyTap(SDL_Keycode key) {
    Key(key, true);
    Key(key, false);
  }
  void PadButton(engine::GamepadButton button, bool down) {
    // Attached on first use and then kept, so that a press and its release carry the same pad id.
    if (!_pad) _pad = engine::InputMap::Attach({});
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = _pad->id();
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    loop.Queue(e);
    loop.Frame();
  }
  void PadTap(engine::GamepadButton button) {
    PadButton(button, true);
    PadButton(button, false);
  }
  // The loss gets a frame of its own before the focus returns, so the game is run once while
  // unfocused.
  void FocusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    loop.Queue(e);
    loop.Frame();
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    loop.Queue(e);
    loop.Frame();
  }

  // With MULLOOP_SCENE_SHOTS=<dir>, what the screen shows now, for looking at.
  static void MaybeSaveShot(const std::string& name) {
    const char* d = std::getenv("MULLOOP_SCENE_SHOTS");
    // Does nothing when the variable is unset or empty, so tests can call this unconditionally.
    if (!d || !*d) return;
    std::filesystem::create_directories(d);
    engine::Graphics::SaveScreenshot((std::filesystem::path(d) / (name + ".png")).string());
  }

  engine::ControllerPtr _pad;
};
