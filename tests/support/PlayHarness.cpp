/*
 * Turns text rows into a running level inside the engine and drives it one frame at a time. The
 * constructor sets the screen, creates the scene with its event listeners, then builds the section
 * and runs frames until it reports itself loaded. Input methods only queue SDL events; Frame hands
 * the queue to the input system and then steps the engine, so queued input has no effect until a
 * frame runs. Listeners add a name and the current frame number to two parallel lists, which the
 * query methods search.
 */
#include "support/PlayHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "bubble/Bubble.h"
#include "bubble/BubbleHooks.h"
#include "bubble/BubbleTemplate.h"
#include "bubble/ShotManager.h"
#include "bubble/ShotTemplate.h"
#include "bubble/ShotTimeManager.h"
#include "bubble/SurfaceParts.h"
#include "bubble/TouchInputHandler.h"
#include "bubble/Trajectory.h"
#include "effects/EffectTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputMap.h"
#include "engine/input/Screen.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "level/Blueprint.h"
#include "level/LevelSection.h"
#include "level/SBlock.h"
#include "level/SectionTemplate.h"
#include "level/SimplePool.h"
#include "level/TileData.h"
#include "platform/Audio.h"
#include "platform/HapticsManager.h"

using engine::GameObject;
using engine::Vector2;

namespace {

// Returns false and leaves type untouched for a character that builds nothing, which includes '.',
// ' ' and '@'. The caller must skip the cell then, as its type was never set.
bool BlockTypeFor(char c, BlockType& type) {
  switch (c) {
    case '#': type = BlockType::regular; return true;
    case 'I': type = BlockType::ice; return true;
    case 'S': type = BlockType::stickyBlock; return true;
    case 'X': type = BlockType::deadly; return true;
    case 'B': type = BlockType::superBouncy; return true;
    case '=': type = BlockType::oneWay; return true;
    case '~': type = BlockType::water; return true;
    case '^': type = BlockType::current; return true;
    case 'P': type = BlockType::stickySpecial; return true;
    case 'R': type = BlockType::stickyReverse; return true;
    case 'N': type = BlockType::stickyNormal; return true;
    case 'G': type = BlockType::end; return true;
    case 'K': type = BlockType::key; return true;
    default: return false;
  }
}

}  // namespace

// The four aiming references (shotManager, trajectory, shotTimeManager, touch) are filled only
// when Options::shooting is on, so a test that uses their getters needs that option.
struct PlayHarness::Impl {
  engine::Ref<Bubble> bubble;
  engine::Ref<ShotManager> shotManager;
  engine::Ref<Trajectory> trajectory;
  engine::Ref<ShotTimeManager> shotTimeManager;
  engine::Ref<TouchInputHandler> touch;
  engine::Ref<engine::Camera> camera;
  engine::Ref<LevelSection> section;
  // Keyed by (col, row) with row 0 at the top, as in the text. Only cells whose block was spawned
  // have an entry.
  std::map<std::pair<int, int>, engine::Ref<GameObject>> blocks;
  // The listeners capture the harness's this, so they must not outlive it.
  std::vector<engine::Subscription> subscriptions;
};

PlayHarness::PlayHarness(std::vector<std::string> rows) : PlayHarness(std::move(rows), Options{}) {}

// BuildScene has to come before BuildLevel: the latter runs frames, which need the camera and
// bubble in place, and ends by clearing what the listeners recorded meanwhile.
PlayHarness::PlayHarness(std::vector<std::string> rows, Options options)
    : _rows(std::move(rows)), _options(options), _impl(std::make_unique<Impl>()) {
  // Rows may differ in length; the widest sets the column count and the missing cells of shorter
  // rows stay empty.
  for (const std::string& r : _rows) _columns = std::max(_columns, static_cast<int>(r.size()));
  engine::Screen::SetSize(_options.screenWidth, _options.screenHeight);
  engine::Screen::SetDpi(_options.dpi);
  engine::Graphics::SetOutputSize(_options.screenWidth, _options.screenHeight);
  SurfaceParts::Install();
  BuildScene();
  BuildLevel();
}

// Listeners go first because they point back at this object. The section hook is global, so it is
// emptied too, or it would carry over into the next test.
PlayHarness::~PlayHarness() {
  _impl->subscriptions.clear();
  BubbleHooks::currentSection = nullptr;
}

// --- scene ---------------------------------------------------------------------------------------

void PlayHarness::BuildScene() {
  GameObject* audio = GameObject::Create("Audio");
  audio->AddComponent<Audio>();
  GameObject* haptics = GameObject::Create("Haptics");
  haptics->AddComponent<HapticsManager>();

  // A camera over the whole blueprint.
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  auto* camera = cam->AddComponent<engine::Camera>();
  float aspect = static_cast<float>(_options.screenWidth) / static_cast<float>(_options.screenHeight);
  // Half the view's height, with half a cell of margin, taking whichever of height and width needs
  // more. For 10 columns by 12 rows at 540x960 the aspect is 0.5625: height asks for 6.5, width
  // for 5.5 / 0.5625 = 9.78, so 9.78 is used.
  camera->orthographicSize =
      std::max(static_cast<float>(rows()) * 0.5f + 0.5f, (static_cast<float>(_columns) * 0.5f + 0.5f) / aspect);
  cam->transform().SetPosition({static_cast<float>(_columns) * 0.5f, static_cast<float>(rows()) * 0.5f, -10});
  _impl->camera = camera;

  if (_options.effects) {
    EffectTemplates::CreateEmitters();
  }

  if (_options.shooting) {
    // Created inactive and switched on only after its component is attached and the reference
    // stored.
    GameObject* time = GameObject::Create("Shot Time", nullptr, false);
    _impl->shotTimeManager = time->AddComponent<ShotTimeManager>();
    time->SetActive(true);

    // The aiming rig exactly as the level scene has it.
    GameObject* rig = ShotTemplate::Create();
    _impl->shotManager = rig->GetComponent<ShotManager>();
    _impl->touch = rig->GetComponentInChildren<TouchInputHandler>();
    _impl->trajectory = rig->GetComponentInChildren<Trajectory>();
  }

  _impl->bubble = BubbleTemplate::Create();
  if (_options.bubbleSeenBefore && _impl->bubble->transform().childCount() > 0)
    _impl->bubble->transform().GetChild(0)->SetLocalScale(1.0f);

  // Serves the events without arguments. The lambda keeps the bare name pointer, so pass string
  // literals, which live as long as the program.
  auto record = [this](engine::Event<>& e, const char* name) {
    _impl->subscriptions.emplace_back(e, [this, name] { Record(name); });
  };
  record(Bubble::OnAttach, "OnAttach");
  record(Bubble::OnHitWall, "OnHitWall");
  record(Bubble::OnEndAir, "OnEndAir");
  record(Bubble::OnCorner, "OnCorner");
  record(Bubble::OnUnattach, "OnUnattach");
  record(Bubble::OnFall, "OnFall");
  record(Bubble::OnStickSpecial, "OnStickSpecial");
  record(Bubble::OnSpawn, "OnSpawn");
  record(Bubble::OnHideAway, "OnHideAway");
  record(Bubble::OnPreDie, "OnPreDie");
  record(Bubble::OnDie, "OnDie");
  record(Bubble::OnPostDie, "OnPostDie");
  record(ShotManager::OnStartSwipe, "OnStartSwipe");
  record(ShotManager::OnEndSwipe, "OnEndSwipe");
  record(ShotManager::OnCancelSwipe, "OnCancelSwipe");
  record(ShotManager::OnRegainShots, "OnRegainShots");
  record(ShotTimeManager::OnEnterSlomo, "OnEnterSlomo");
  // These two events carry an argument, which the record helper can't accept; the value is dropped
  // and only the name is kept.
  _impl->subscriptions.emplace_back(Bubble::OnStartShot, [this](Vector2) { Record("OnStartShot"); });
  _impl->subscriptions.emplace_back(Bubble::OnBounce, [this](BubbleAxis) { Record("OnBounce"); });
}

// Collects the tiles and, in step with them, the cells they came from, lets a real section build
// them over several frames, then matches the spawned objects back to the cells by index.
void PlayHarness::BuildLevel() {
  std::shared_ptr<Blueprint> blueprint = Blueprint::FromJson("{}");
  std::vector<std::pair<int, int>> cells;
  for (int row = 0; row < rows(); ++row)
    for (int col = 0; col < static_cast<int>(_rows[static_cast<size_t>(row)].size()); ++col) {
      BlockType type;
      // Skipping here keeps both lists aligned: a cell is added only together with a tile, so
      // cells[i] is the origin of the i-th tile.
      if (!BlockTypeFor(_rows[static_cast<size_t>(row)][static_cast<size_t>(col)], type)) continue;
      blueprint->AddTile(std::make_shared<TileData>(type, CellCentre(col, row), 0.0f));
      cells.emplace_back(col, row);
    }

  GameObject* sectionObject = SimplePool::Spawn(SectionTemplate::Default(), {0, 0, 0}, 0);
  auto* section = sectionObject->GetComponent<LevelSection>();
  _impl->section = section;
  BubbleHooks::currentSection = [ref = engine::Ref<LevelSection>(section)] { return ref.Get(); };
  bool loaded = false;
  // Subscribed before Initialize, so that a load finishing inside that call is noticed as well. It
  // is declared after loaded and so is destroyed first, never leaving a listener on a dead local.
  engine::Subscription onLoaded(LevelSection::OnSectionLoaded, [&] { loaded = true; });
  section->Initialize(blueprint);
  // At the default frame time 600 frames are ten seconds of game time. These frames advance the
  // frame counter, so a test should compare against frame() rather than assume it starts at 0.
  for (int i = 0; i < 600 && !loaded; ++i) Frame();
  EXPECT_TRUE(loaded) << "the level section never finished building";

  const auto& spawned = section->spawnedObjects();
  // Relies on the section listing its objects in the order the tiles were added. If that order
  // changes, BlockAt returns the wrong blocks. Objects that are gone or aren't an SBlock reference
  // get no entry.
  for (size_t i = 0; i < spawned.size() && i < cells.size(); ++i)
    if (SBlock* b = spawned[i].Get()) _impl->blocks[cells[i]] = &b->gameObject();
  // Sounds, log lines and events from loading are dropped, so a test sees only what it caused
  // itself.
  ClearRecords();
}

LevelSection* PlayHarness::section() const { return _impl->section.Get(); }

Vector2 PlayHarness::CellCentre(int col, int row) const {
  // Text rows run downwards while world y runs up, hence the flip. With 5 rows, cell (2, 0) is
  // centred at (2.5, 4.5) and cell (2, 4) at (2.5, 0.5).
  return {static_cast<float>(col) + 0.5f, static_cast<float>(rows() - 1 - row) + 0.5f};
}

// The short-circuit lowers n only on a matching character, so n = 1 passes over the first match
// and returns the second.
Vector2 PlayHarness::Find(char c, int n) const {
  for (int row = 0; row < rows(); ++row)
    for (int col = 0; col < static_cast<int>(_rows[static_cast<size_t>(row)].size()); ++col)
      if (_rows[static_cast<size_t>(row)][static_cast<size_t>(col)] == c && n-- == 0) return CellCentre(col, row);
  ADD_FAILURE() << "no cell '" << c << "' in the blueprint";
  return {};
}

GameObject* PlayHarness::BlockAt(int col, int row) const {
  // Uses find because operator[] would insert empty entries; coordinates outside the blueprint
  // simply miss and give null.
  auto it = _impl->blocks.find({col, row});
  return it == _impl->blocks.end() ? nullptr : it->second.Get();
}

GameObject* PlayHarness::BlockAt(Vector2 p) const {
  // The inverse of CellCentre: with 5 rows, (2.3, 4.7) gives column 2, row 0. The floor matters
  // left of and below the level, where a plain cast would turn -0.2 into cell 0 instead of -1.
  int col = static_cast<int>(std::floor(p.x));
  int row = rows() - 1 - static_cast<int>(std::floor(p.y));
  return BlockAt(col, row);
}

// --- bubble and frames ---------------------------------------------------------------------------

Bubble& PlayHarness::bubble() const { return *_impl->bubble.Get(); }

void PlayHarness::Spawn(Vector2 at) { bubble().Spawn(at); }

void PlayHarness::Frame() { Frame(_options.frameTime); }

void PlayHarness::Frames(int n) {
  for (int i = 0; i < n; ++i) Frame();
}

// The order is fixed: the input frame opens, the queued events are applied, then the engine runs
// and sees them.
void PlayHarness::Frame(float unscaledDt) {
  engine::Input::NewFrame();
  std::vector<SDL_Event> pending;
  // Swapped out before handling, so an event pushed meanwhile waits for the next frame and can't
  // disturb the loop.
  pending.swap(_pending);
  for (const SDL_Event& e : pending) engine::Input::HandleEvent(e);
  // Raised before the engine step, so events recorded during the step carry this frame's number.
  ++_frame;
  engine::Engine::Frame(unscaledDt);
}

// At least one frame runs before the first check, so a condition that already holds returns 1, not
// 0.
int PlayHarness::RunUntil(const std::function<bool()>& condition, int maxFrames) {
  for (int i = 1; i <= maxFrames; ++i) {
    Frame();
    if (condition()) return i;
  }
  return -1;
}

// --- input ---------------------------------------------------------------------------------------

Vector2 PlayHarness::WorldToScreen(Vector2 world) const {
  engine::Vector3 s = _impl->camera->WorldToScreenPoint({world.x, world.y, 0});
  return {s.x, s.y};
}

void PlayHarness::Push(const SDL_Event& e) { _pending.push_back(e); }

// Takes points with the origin at the bottom-left, while SDL counts y from the top: at height 960,
// y = 200 is sent as 760. The relative y is reversed for the same reason. The last position is
// updated when the move is queued, so several moves within one frame each get their own step.
void PlayHarness::PointerMove(Vector2 screen) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = static_cast<Sint32>(std::lround(screen.x));
  e.motion.y = static_cast<Sint32>(std::lround(static_cast<float>(_options.screenHeight) - screen.y));
  e.motion.xrel = static_cast<Sint32>(std::lround(screen.x - _mouse.x));
  e.motion.yrel = static_cast<Sint32>(std::lround(_mouse.y - screen.y));
  _mouse = screen;
  Push(e);
}

void PlayHarness::PointerDown(Vector2 screen) {
  // The move puts the pointer on the spot before the button changes, and keeps the stored position
  // current for the next relative step.
  PointerMove(screen);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.x = static_cast<Sint32>(std::lround(screen.x));
  e.button.y = static_cast<Sint32>(std::lround(static_cast<float>(_options.screenHeight) - screen.y));
  Push(e);
}

void PlayHarness::PointerUp(Vector2 screen) {
  PointerMove(screen);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_RELEASED;
  e.button.x = static_cast<Sint32>(std::lround(screen.x));
  e.button.y = static_cast<Sint32>(std::lround(static_cast<float>(_options.screenHeight) - screen.y));
  Push(e);
}

// The press takes a frame, each step one and the release one, so frames = 10 runs 12 frames. With
// release false the button stays held until a later PointerUp.
void PlayHarness::Drag(Vector2 from, Vector2 to, int frames, bool release) {
  PointerDown(from);
  Frame();
  for (int i = 1; i <= frames; ++i) {
    // Ends at exactly 1, so the last move lands on the target; with 4 frames the steps are 0.25,
    // 0.5, 0.75 and 1.
    float t = static_cast<float>(i) / static_cast<float>(std::max(frames, 1));
    PointerMove(from + (to - from) * t);
    Frame();
  }
  if (release) {
    PointerUp(to);
    Frame();
  }
}

// Only the key code is filled in, the scancode stays zero. The key counts as held until KeyUp is
// queued.
void PlayHarness::KeyDown(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  Push(e);
}

void PlayHarness::KeyUp(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  e.key.keysym.sym = key;
  Push(e);
}

// Pad events go through the same queue as the pointer's, so that they arrive after the next
// frame's Input::NewFrame() and their down and up edges are seen by that frame.
void PlayHarness::Stick(Vector2 axes) {
  if (!_pad) _pad = engine::InputMap::Attach({});
  auto axis = [&](engine::GamepadAxis a, float value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = _pad->id();
    e.caxis.axis = static_cast<Uint8>(a);
    // Scaled to SDL's 16-bit range: 0.5 becomes 16384, and 2.0 is held at 32767 rather than
    // wrapping round. The L suffixes match the long that lround returns, which clamp needs to
    // deduce one type.
    e.caxis.value = static_cast<Sint16>(std::clamp(std::lround(value * 32767.0f), -32768L, 32767L));
    Push(e);
  };
  // Both axes are queued for the same frame, and the stick keeps this position until the next
  // call; pass (0, 0) to let go.
  axis(engine::GamepadAxis::leftX, axes.x);
  axis(engine::GamepadAxis::leftY, axes.y);
}

void PlayHarness::PadButton(engine::GamepadButton button, bool pressed) {
  if (!_pad) _pad = engine::InputMap::Attach({});
  SDL_Event e{};
  e.type = pressed ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = _pad->id();
  e.cbutton.button = static_cast<Uint8>(button);
  e.cbutton.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  Push(e);
}

// --- records -------------------------------------------------------------------------------------

void PlayHarness::Record(const char* name) {
  events.emplace_back(name);
  eventFrames.push_back(_frame);
}

int PlayHarness::CountEvent(const std::string& name) const {
  return static_cast<int>(std::count(events.begin(), events.end(), name));
}

int PlayHarness::FirstEventFrame(const std::string& name) const {
  for (size_t i = 0; i < events.size(); ++i)
    if (events[i] == name) return eventFrames[i];
  return -1;
}

// Both event lists must be emptied together, or FirstEventFrame would pair names with the wrong
// frames. The frame counter keeps running.
void PlayHarness::ClearRecords() {
  audio.Clear();
  log.Clear();
  events.clear();
  eventFrames.clear();
}

ShotManager* PlayHarness::shotManager() const { return _impl->shotManager.Get(); }
Trajectory* PlayHarness::trajectory() const { return _impl->trajectory.Get(); }
ShotTimeManager* PlayHarness::shotTimeManager() const { return _impl->shotTimeManager.Get(); }
TouchInputHandler* PlayHarness::touchInput() const { return _impl->touch.Get(); }
engine::Camera* PlayHarness::camera() const { return _impl->camera.Get(); }

bool PlayHarness::Screenshot(const std::string& path) { return engine::Graphics::SaveScreenshot(path); }
