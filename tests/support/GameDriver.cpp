#include "support/GameDriver.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Controller.h"
#include "engine/input/InputMap.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "bubble/Bubble.h"
#include "menus/ScrollWheelTile.h"
#include "menus/SwipeMenus.h"
#include "play/InSceneLevel.h"
#include "scenes/Hole.h"
#include "scenes/SceneBehaviour.h"
#include "scenes/SceneButton.h"
#include "scenes/SceneLoader.h"
#include "scenes/TransitionCanvas.h"

using namespace engine;

namespace {

SDL_Event KeyEvent(KeyCode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = SdlFromKeyCode(key);
  return e;
}

SDL_Event Mouse(Uint32 type, Vector2 screen) {
  // SDL's window points: origin top-left, y down.
  SDL_Event e{};
  e.type = type;
  int x = static_cast<int>(screen.x), y = Screen::height() - static_cast<int>(screen.y);
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = 1;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

std::string PathOf(GameObject& g) {
  std::string path = g.name();
  for (Transform* p = g.transform().parent(); p; p = p->parent()) path = p->gameObject().name() + "/" + path;
  return path;
}

bool Within(GameObject* hit, GameObject& button) {
  for (GameObject* g = hit; g; g = g->transform().parent() ? &g->transform().parent()->gameObject() : nullptr)
    if (g == &button) return true;
  return false;
}

}  // namespace

GameDriver::GameDriver(int width, int height, std::optional<LevelInfo> level, const std::string& settingsJson) {
  CommandLineOptions o;
  o.headless = true;
  o.seed = 11;
  o.windowWidth = width;
  o.windowHeight = height;
  o.dataDir = (_dir.path() / "data").string();
  o.level = level;
  o.editor = editorLevel;
  editorLevel.reset();
  if (!settingsJson.empty()) _dir.Write("data/settings.json", settingsJson);
  InitializeGame(o, "mulloop");
  SetUpHeadless(width, height);
}

GameDriver::~GameDriver() { ShutdownGame(); }

void GameDriver::Frame(std::initializer_list<SDL_Event> events) {
  for (const SDL_Event& e : events) _loop.Queue(e);
  _loop.Frame();
}

void GameDriver::Frames(int n) {
  for (int i = 0; i < n; ++i) Frame();
}

bool GameDriver::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Frame();
  }
  return done();
}

bool GameDriver::Settled() {
  SceneLoader* loader = SceneLoader::instance;
  TransitionCanvas* cover = TransitionCanvas::instance;
  if (!loader || loader->isWorking() || !SceneBehaviour::current()) return false;
  if (cover && cover->isWorking()) return false;
  // The main menu's pages are screens of their own: it has settled once its pager rests.
  if (Scene* menu = SceneManager::GetSceneByName("Menu"))
    for (GameObject* root : menu->GetRootGameObjects())
      if (SwipeMenus* pager = root->GetComponentInChildren<SwipeMenus>(); pager && pager->state() != SwipeMenus::State::relaxed)
        return false;
  // A comic over the level is read while the level's iris is closed under it.
  bool comicOnTop = SceneBehaviour::current() == SceneBehaviour::Find("Comic");
  if (InSceneLevel* level = InSceneLevel::instance; level && !comicOnTop) {
    if (Hole* h = level->hole.Get(); h && h->isShown()) return false;
    // A won level on top goes on by itself (to the next level or a screen over it).
    bool onTop = SceneBehaviour::current() == SceneBehaviour::Find("LevelBase");
    if (onTop && (level->isWinning() || (Bubble::instance && Bubble::instance->isWinning()))) return false;
  }
  return true;
}

bool GameDriver::Uncovered() {
  TransitionCanvas* cover = TransitionCanvas::instance;
  return Settled() && !(cover && cover->isActive());
}

bool GameDriver::Settle(int maxFrames) {
  // Some screens start a second step a few frames after the first one ends (the level's iris),
  // and panels slide in: calm is when the tree rests and the buttons stay where they are.
  constexpr int CALM_FRAMES = 12;
  auto layout = [] {
    std::string s;
    for (const Clickable& c : Buttons(false))
      s += c.path + "@" + std::to_string(static_cast<int>(c.rect.x)) + "," + std::to_string(static_cast<int>(c.rect.y)) + ";";
    return s;
  };
  int calm = 0;
  std::string last;
  for (int i = 0; i < maxFrames && calm < CALM_FRAMES; ++i) {
    Frame();
    std::string now = Settled() ? layout() : std::string();
    calm = Settled() && now == last ? calm + 1 : 0;
    last = now;
  }
  return calm >= CALM_FRAMES;
}

std::string GameDriver::Current() {
  SceneBehaviour* c = SceneBehaviour::current();
  return c && c->mySceneSO() ? c->mySceneSO()->buildName : "";
}

std::string GameDriver::Chain() {
  std::string chain;
  for (SceneBehaviour* n = SceneBehaviour::current(); n; n = n->superSceneBehaviour())
    chain = n->mySceneSO()->buildName + (chain.empty() ? "" : ">" + chain);
  return chain;
}

std::string GameDriver::State() {
  std::string chain = Chain(), state = chain;
  std::vector<std::string> names;
  for (Scene* s : SceneManager::loadedScenes()) names.push_back(s->name());
  std::sort(names.begin(), names.end());
  for (const std::string& n : names)
    if (("%" + chain + ">").find(">" + n + ">") == std::string::npos && chain.rfind(n, 0) != 0) state += " +" + n;
  // On the main menu, the page it shows.
  if (Current() == "Menu")
    if (Scene* menu = SceneManager::GetSceneByName("Menu"))
      for (GameObject* root : menu->GetRootGameObjects())
        if (ScrollWheelTilePlacer* tiles = root->GetComponentInChildren<ScrollWheelTilePlacer>())
          state += " page " + std::to_string(tiles->GetCurrentTile());
  return state;
}

std::vector<GameDriver::Clickable> GameDriver::Clickables() { return Buttons(true); }

std::vector<GameDriver::Clickable> GameDriver::Buttons(bool onTopOnly) {
  std::vector<Clickable> found;
  for (Scene* scene : SceneManager::loadedScenes()) {
    for (GameObject* root : scene->GetRootGameObjects()) {
      for (ui::Button* b : root->GetComponentsInChildren<ui::Button>()) {
        if (!b->isActiveAndEnabled() || !b->IsInteractable()) continue;
        ui::Canvas* canvas = b->GetComponentInParent<ui::Canvas>();
        if (!canvas || !canvas->isActiveAndEnabled() || !canvas->rootCanvas()->isActiveAndEnabled()) continue;
        if (SceneButton* sb = b->GetComponent<SceneButton>(); onTopOnly && sb && !sb->AnswersNow()) continue;
        auto* rt = b->GetComponent<ui::RectTransform>();
        if (!rt) continue;
        Rect r = rt->screenRect();
        Vector2 c{r.x + r.width / 2, r.y + r.height / 2};
        if (c.x < 0 || c.y < 0 || c.x >= Screen::width() || c.y >= Screen::height()) continue;
        if (onTopOnly) {
          std::vector<ui::RaycastResult> hits = ui::EventSystem::RaycastAll(c);
          if (hits.empty() || !Within(hits.front().gameObject.Get(), b->gameObject())) continue;
        }
        found.push_back({scene->name(), PathOf(b->gameObject()), c, r});
      }
    }
  }
  return found;
}

std::optional<GameDriver::Clickable> GameDriver::FindClickable(const std::string& scene, const std::string& path) {
  for (const Clickable& c : Clickables())
    if (c.scene == scene && c.path == path) return c;
  return std::nullopt;
}

GameObject* GameDriver::Find(const std::string& scene, const std::string& path) {
  Scene* s = SceneManager::GetSceneByName(scene);
  if (!s) return nullptr;
  for (GameObject* root : s->GetRootGameObjects()) {
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      if (PathOf(*g) == path) return g;
      for (Transform* c : g->transform().children()) stack.push_back(&c->gameObject());
    }
  }
  return nullptr;
}

void GameDriver::Tap(Vector2 p) {
  Frame({Mouse(SDL_MOUSEMOTION, p)});
  Frame({Mouse(SDL_MOUSEBUTTONDOWN, p)});
  Frame({Mouse(SDL_MOUSEBUTTONUP, p)});
}

void GameDriver::Key(KeyCode key) {
  Frame({KeyEvent(key, true)});
  Frame({KeyEvent(key, false)});
}

void GameDriver::PadButton(Uint8 sdlButton) {
  if (_padId < 0 || !InputMap::FindController(_padId)) {
    InputMap::InjectedDevice d;
    d.type = ControllerType::joystick;
    _padId = InputMap::Attach(d)->id();
    Frame();
  }
  for (bool down : {true, false}) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = _padId;
    e.cbutton.button = sdlButton;
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    Frame({e});
  }
}

void GameDriver::Close() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  Frame({e});
}

void GameDriver::Resize(int width, int height) {
  SetUpHeadless(width, height);
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  e.window.data1 = width;
  e.window.data2 = height;
  Frame({e});
}
