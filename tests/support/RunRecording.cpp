/*
 * Plays the game in-process with made-up SDL input while recording it, and plays such recordings
 * back. RunSession starts the game on a temporary data folder, queues events and steps the loop,
 * whose attached recorder collects the run until Finish takes the file out and shuts the game
 * down. RunScript writes the same kind of file by hand without running anything. PlayRun saves a
 * file to disk and PlayRunFile runs the application on it, gathering exit code, error output and
 * report.
 */
#include "support/RunRecording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <tuple>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/replay/ReplayPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputMap.h"
#include "engine/input/Screen.h"
#include "engine/storage/Paths.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "level/BlueprintHolder.h"
#include "play/InSceneLevel.h"
#include "scenes/SceneAssets.h"
#include "scenes/SceneBehaviour.h"
#include "scenes/SceneLoader.h"
#include "scenes/TransitionCanvas.h"

namespace {

using Kind = ReplayEvent::Kind;

// Coordinates are window pixels with y from the top, passed on unchanged. Motion and button data
// share a union in SDL_Event, so only the member that fits the type may be filled.
SDL_Event MouseEvent(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  // Filled in beside the key code, so that code reading either one recognises the key.
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  return e;
}

// Depth first, a parent before its children, and the first match wins. Inactive objects match as
// well, so the caller has to check for that.
engine::GameObject* FindIn(engine::GameObject& g, const std::string& name) {
  if (g.name() == name) return &g;
  for (engine::Transform* c : g.transform().children())
    if (engine::GameObject* found = FindIn(c->gameObject(), name)) return found;
  return nullptr;
}

// The scene the player is in: the current one, or the level when its base scene (loaded under it,
// with no screen of its own) is current.
SceneBehaviour* TopScene() {
  // May return null when no scene is current. A level base with nothing loaded above it is
  // returned itself.
  SceneBehaviour* current = SceneBehaviour::current();
  if (current && SameScene(current->mySceneSO(), &SceneAssets::LevelBase()) && current->superSceneBehaviour())
    return current->superSceneBehaviour();
  return current;
}

// An active button of that name in the scene (by build name), or in the top one for "".
engine::ui::Button* FindButton(const std::string& name, const std::string& sceneName) {
  engine::Scene* scene = nullptr;
  if (sceneName.empty()) {
    SceneBehaviour* top = TopScene();
    scene = top ? top->myScene() : nullptr;
  } else {
    scene = engine::SceneManager::GetSceneByName(sceneName);
  }
  if (!scene) return nullptr;
  for (engine::GameObject* root : scene->GetRootGameObjects()) {
    engine::GameObject* go = FindIn(*root, name);
    // A root whose match is missing or inactive is passed over and the search goes on with the
    // next root.
    if (!go || !go->activeInHierarchy()) continue;
    if (auto* b = go->GetComponent<engine::ui::Button>()) return b;
  }
  return nullptr;
}

// Without a SceneLoader the game isn't ready, so that counts as moving; without a TransitionCanvas
// there is nothing to wait for.
bool NothingMoving() {
  return SceneLoader::instance && !SceneLoader::instance->isWorking() &&
         (!TransitionCanvas::instance || !TransitionCanvas::instance->isWorking());
}

void WriteJson(const std::filesystem::path& path, const nlohmann::json& j) {
  std::filesystem::create_directories(path.parent_path());
  // The stream is a temporary, closed at the end of the statement, so the whole file is written
  // before the function returns.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << j.dump(2) << "\n";
}

}  // namespace

// --- RunSession ---

RunSession::RunSession(RunStart start) : _seed(start.seed) {
  BlueprintHolder::Reset();
  std::filesystem::path data = _dir.path() / "data";
  std::filesystem::create_directories(data);
  // The stored files must exist before the game starts and reads them. Null progress writes no
  // file, so the game begins without any.
  WriteJson(data / "settings.json", start.settings);
  if (!start.progress.is_null()) WriteJson(data / "progress.json", start.progress);

  CommandLineOptions o;
  o.headless = true;
  o.seed = start.seed;
  o.windowWidth = start.width;
  o.windowHeight = start.height;
  o.dataDir = data.string();
  o.assetsDir = start.assetsDir;
  // As the application does it: the report listens from the start, the recording starts from
  // the stored state found before the game touches it.
  _report = std::make_unique<RunReport>();
  // Must come before RunStart, which would otherwise take the stored state from another folder.
  engine::Paths::Configure("mulloop", o.dataDir, o.assetsDir);
  ReplayFile header;
  header.run = ReplayRecorder::RunStart();
  InitializeGame(o, "mulloop");
  SetUpHeadless(start.width, start.height, start.dpi);
  header.seed = start.seed;
  // Read back from the loop and the screen after set-up, so the header holds the values the game
  // really runs with.
  header.frameLength = _loop.frameLength;
  header.screenWidth = engine::Screen::width();
  header.screenHeight = engine::Screen::height();
  header.dpi = engine::Screen::DpiOrFallback();
  _recorder = std::make_unique<ReplayRecorder>(std::move(header));
  // The loop gets a plain pointer while the session keeps ownership, so it has to be cleared
  // before the recorder is destroyed.
  _loop.recorder = _recorder.get();
  _report->frameClock = [this] { return static_cast<std::int64_t>(_loop.frame()); };
}

// Shuts down a game the test left running; the recording is dropped then.
RunSession::~RunSession() {
  if (!_finished) Finish();
}

void RunSession::Frames(int n) {
  for (int i = 0; i < n; ++i) _loop.Frame();
}

// Counts 60 frames to the second and rounds: 0.5 gives 30 frames, 0.005 gives none.
void RunSession::Wait(float seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }

// Checks before each frame, so a condition that already holds costs no frame, and once more after
// the last, so maxFrames = 0 still checks once.
bool RunSession::WaitUntil(const std::function<bool()>& condition, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (condition()) return true;
    _loop.Frame();
  }
  return condition();
}

bool RunSession::WaitForScene(const std::string& scene, int maxFrames) {
  return WaitUntil(
      [&] {
        SceneBehaviour* c = TopScene();
        // The name alone isn't enough: the scene becomes current before it need be loaded or its
        // transition over, and input sent then could be lost.
        return c && c->mySceneSO() && c->mySceneSO()->buildName == scene && c->isLoaded() && NothingMoving();
      },
      maxFrames);
}

bool RunSession::WaitForLevelStart(int maxFrames) {
  bool started = false;
  // Hears only starts that happen during this call; a level that started earlier doesn't count and
  // the wait goes on.
  engine::Subscription s(InSceneLevel::OnStartNewLevel, [&] { started = true; });
  return WaitUntil([&] { return started; }, maxFrames);
}

std::optional<SDL_Point> RunSession::ButtonPosition(const std::string& button, const std::string& scene) const {
  return ButtonWindowPosition(button, scene);
}

std::optional<SDL_Point> ButtonWindowPosition(const std::string& button, const std::string& scene) {
  engine::ui::Button* b = FindButton(button, scene);
  if (!b) return std::nullopt;
  // The centre is flipped to window coordinates: on a 960 high screen, a rect with y = 100 and
  // height 50 has its centre at 125, which becomes 835.
  engine::Rect r = b->rectTransform()->screenRect();
  // Screen points run up from the bottom; headless, a window pixel is a point.
  float x = r.x + r.width / 2, y = static_cast<float>(engine::Screen::height()) - (r.y + r.height / 2);
  return SDL_Point{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
}

// True means the click was sent, not that the button reacted; false means it never became ready in
// time.
bool RunSession::Click(const std::string& button, const std::string& scene, int maxFrames) {
  bool ready = WaitUntil(
      [&] {
        engine::ui::Button* b = FindButton(button, scene);
        return b && b->IsInteractable() && NothingMoving();
      },
      maxFrames);
  if (!ready) return false;
  // Looked up only after the wait, since the button may have moved while the scene was settling.
  std::optional<SDL_Point> at = ButtonPosition(button, scene);
  if (!at) return false;
  ClickAt(static_cast<float>(at->x), static_cast<float>(at->y));
  return true;
}

// Move and press share one frame and the release comes in the next, so the game sees the button
// held across a frame boundary.
void RunSession::ClickAt(float x, float y) {
  int px = static_cast<int>(std::lround(x)), py = static_cast<int>(std::lround(y));
  Queue(MouseEvent(SDL_MOUSEMOTION, px, py));
  Queue(MouseEvent(SDL_MOUSEBUTTONDOWN, px, py));
  _loop.Frame();
  Queue(MouseEvent(SDL_MOUSEBUTTONUP, px, py));
  _loop.Frame();
}

void RunSession::Key(SDL_Keycode key) {
  Queue(KeyEvent(SDL_KEYDOWN, key));
  _loop.Frame();
  Queue(KeyEvent(SDL_KEYUP, key));
  _loop.Frame();
}

// Attached on first use and kept, so a session without pad input has none, and later events carry
// the same id.
SDL_JoystickID RunSession::Pad() {
  if (!_pad) _pad = engine::InputMap::Attach({});
  return _pad->id();
}

std::string RunSession::CurrentScene() {
  SceneBehaviour* c = TopScene();
  return c && c->mySceneSO() ? c->mySceneSO()->buildName : "";
}

// Runs frames + 2 frames: one for the press, one per step and one for the release. The last step
// lands on the end point.
void RunSession::Drag(float x0, float y0, float x1, float y1, int frames) {
  auto at = [](float v) { return static_cast<int>(std::lround(v)); };
  Queue(MouseEvent(SDL_MOUSEMOTION, at(x0), at(y0)));
  Queue(MouseEvent(SDL_MOUSEBUTTONDOWN, at(x0), at(y0)));
  _loop.Frame();
  for (int i = 1; i <= frames; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(std::max(frames, 1));
    Queue(MouseEvent(SDL_MOUSEMOTION, at(x0 + (x1 - x0) * t), at(y0 + (y1 - y0) * t)));
    _loop.Frame();
  }
  Queue(MouseEvent(SDL_MOUSEBUTTONUP, at(x1), at(y1)));
  _loop.Frame();
}

void RunSession::Play(const std::vector<ReplayEvent>& events) {
  // The player's conversion, as a replay would deliver them; in its whole-run mode it seeds the
  // random numbers at a level start just as the recorder does.
  ReplayFile f;
  // The session's own seed and an engaged run put the converter in the whole-run mode; it only
  // translates events here, and the session's loop runs the frames.
  f.seed = _seed;
  f.run = ReplayRun{};
  ReplayPlayer converter;
  converter.PlayRun(f);
  // Event frames count from this call, not from the session's start, and must be in ascending
  // order, as an early event listed after a later one waits for it. Events at 0, 0 and 3 send two
  // before the first frame and one before the fourth, then stop after 4 frames.
  size_t next = 0;
  for (std::int64_t frame = 0; next < events.size(); ++frame) {
    while (next < events.size() && events[next].frame <= frame) Queue(converter.ToSdl(events[next++]));
    _loop.Frame();
  }
}

void RunSession::PadAxis(SDL_GameControllerAxis axis, float value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = Pad();
  e.caxis.axis = static_cast<Uint8>(axis);
  // Clamped before scaling, so 1 gives 32767 and -1 gives -32767, and a larger value can't
  // overflow. The axis stays there until set again.
  e.caxis.value = static_cast<Sint16>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767));
  Queue(e);
  _loop.Frame();
}

void RunSession::PadButton(SDL_GameControllerButton button) {
  SDL_JoystickID pad = Pad();
  for (bool down : {true, false}) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    Queue(e);
    _loop.Frame();
  }
}

ReplayFile RunSession::Finish() {
  if (_finished) return _recorder->file();
  _finished = true;
  // The report is completed while its frame clock still works. The clock captures this session, so
  // it is removed right after.
  _report->Finish();
  _report->frameClock = nullptr;
  // Copied out before the recorder goes. The loop then lets go of the recorder and the pad is
  // released, all ahead of the game's shutdown.
  ReplayFile file = _recorder->file();
  _loop.recorder = nullptr;
  _recorder.reset();
  _pad.reset();
  ShutdownGame();
  BlueprintHolder::Reset();
  return file;
}

// --- RunScript ---

RunScript::RunScript(RunStart start) {
  // Settings and progress are stored as JSON text, and null progress is left unset. The run must
  // be engaged here, because Add and Until dereference it without checking.
  _file.seed = start.seed;
  _file.screenWidth = start.width;
  _file.screenHeight = start.height;
  _file.dpi = start.dpi;
  _file.run = ReplayRun{};
  _file.run->settings = start.settings.dump();
  if (!start.progress.is_null()) _file.run->progress = start.progress.dump();
}

RunScript& RunScript::Add(const ReplayEvent& e) {
  _file.run->events.push_back(e);
  // Keeps the run long enough to include the event: one at frame 10 needs at least 11 frames.
  // Events stay in call order and aren't sorted, so add them by ascending frame.
  _file.run->frames = std::max<std::int64_t>(_file.run->frames, e.frame + 1);
  return *this;
}

// Only ever lengthens the run, to let the game go on after the last event; Until(300) after an
// event at frame 500 leaves 501.
RunScript& RunScript::Until(std::int64_t frames) {
  _file.run->frames = std::max<std::int64_t>(_file.run->frames, frames);
  return *this;
}

// One event object is reused, as Add stores a copy each time. Click(10, ...) gives a move and a
// press at frame 10 and a release at 11, so the run lasts at least 12 frames.
RunScript& RunScript::Click(std::int64_t frame, float x, float y) {
  ReplayEvent e;
  e.frame = frame;
  e.x = x;
  e.y = y;
  e.kind = Kind::mouseMove;
  Add(e);
  e.kind = Kind::mouseDown;
  e.button = SDL_BUTTON_LEFT;
  Add(e);
  e.frame = frame + 1;
  e.kind = Kind::mouseUp;
  return Add(e);
}

RunScript& RunScript::Key(std::int64_t frame, SDL_Keycode key) {
  ReplayEvent e;
  e.frame = frame;
  e.kind = Kind::keyDown;
  e.key = key;
  Add(e);
  e.frame = frame + 1;
  e.kind = Kind::keyUp;
  return Add(e);
}

RunScript& RunScript::PadButton(std::int64_t frame, SDL_GameControllerButton button) {
  ReplayEvent e;
  e.frame = frame;
  e.kind = Kind::padButtonDown;
  e.button = button;
  Add(e);
  e.frame = frame + 1;
  e.kind = Kind::padButtonUp;
  return Add(e);
}

// --- PlayRun ---

std::vector<std::string> RunResult::SceneNames() const {
  std::vector<std::string> names;
  // A report that couldn't be parsed isn't an object and contains nothing, so it gives an empty
  // list as well.
  if (report.contains("scenes"))
    for (const auto& s : report["scenes"]) names.push_back(s["scene"].get<std::string>());
  return names;
}

RunResult PlayRun(const ReplayFile& file, const PlayOptions& options) {
  auto dir = std::make_shared<TempDir>("run-replay");
  std::string error;
  std::filesystem::path path = dir->path() / "run.replay";
  // A failed save marks the test as failed but doesn't stop it; the run still goes ahead.
  EXPECT_TRUE(file.Save(path, &error)) << error;
  return PlayRunFile(path, options, dir);
}

RunResult PlayRunFile(const std::filesystem::path& replay, const PlayOptions& options, std::shared_ptr<TempDir> dir) {
  if (!dir) dir = std::make_shared<TempDir>("run-replay");
  // The application points the global paths at its own folders; the guard puts them back when this
  // function returns.
  PathsGuard guard;
  BlueprintHolder::Reset();
  RunResult r;
  // The result shares ownership of the folder, so its files can still be read after this function
  // returns.
  r.dir = dir;
  CommandLineOptions o;
  o.headless = true;
  o.replay = replay.string();
  o.report = (dir->path() / "report.json").string();
  o.assetsDir = options.assetsDir;
  if (options.ownDataDir) {
    r.dataDir = dir->path() / "data";
    o.dataDir = r.dataDir.string();
  }
  if (options.window) std::tie(o.windowWidth, o.windowHeight) = *options.window;
  // Runs last, so a test can override any option set above. The report is still read from
  // report.json in the folder.
  if (options.adjust) options.adjust(o);
  testing::internal::CaptureStderr();
  r.exitCode = RunApplication(o, "mulloop");
  r.stderrText = testing::internal::GetCapturedStderr();
  r.reportText = dir->Read("report.json");
  // The false turns off exceptions: an empty or broken report gives a discarded value, and the
  // test can still look at the exit code and error output.
  r.report = nlohmann::ordered_json::parse(r.reportText, nullptr, false);
  BlueprintHolder::Reset();
  return r;
}
