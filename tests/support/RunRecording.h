#pragma once
#include <SDL_events.h>
#include <SDL_gamecontroller.h>
#include <SDL_keycode.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameLoop.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayRecorder.h"
#include "app/replay/RunReport.h"
#include "engine/input/Controller.h"
#include "support/PathsGuard.h"
#include "support/TempDir.h"

// Whole-run recordings for tests that go through the game from start-up, menus and all: record
// one by playing the real game (RunSession) or write its events by frame (RunScript), then play
// it as `mulloop --headless --replay FILE --report FILE` does (PlayRun) and read the report.
//
//   RunSession session;                         // the real game, headless, from its first scene
//   ASSERT_TRUE(session.WaitForScene("Menu"));  // current, loaded, no transition running
//   ASSERT_TRUE(session.Click("Play"));         // the button named "Play" in the scene on top
//   ASSERT_TRUE(session.WaitForScene("LevelSelect"));
//   ASSERT_TRUE(session.Click("PlayLevel"));     // the selected level's play button
//   ASSERT_TRUE(session.WaitForLevelStart());
//   RunResult r = PlayRun(session.Finish());    // replayed in a fresh data dir
//   ASSERT_EQ(r.exitCode, 0) << r.stderrText;
//   EXPECT_EQ(r.SceneNames(),                   // the level's base scene shows with it
//             (std::vector<std::string>{"Splash", "Menu", "LevelSelect", "Level", "LevelBase"}));
//   EXPECT_EQ(r.report["levels"][0]["level"], "1:0");
//
// Clicks press and release the left mouse button over the middle of the button, a frame apart;
// keys and pad buttons go down and up a frame apart too. Every call runs the frames it needs.
// Pad input comes from one pad the session plugs in at its first use.
// A test that needs a starting state gives the stored settings (and a progress file) it begins
// with: they travel in the recording, and the replay starts from them.

// How a recorded run starts.
struct RunStart {
  std::uint64_t seed = 1;
  int width = 540, height = 960;  // window pixels
  float dpi = 150;
  nlohmann::json settings = nlohmann::json::object();  // settings.json of the data dir
  nlohmann::json progress;                             // progress.json; null for none
  std::string assetsDir;                               // "" for the packaged assets
};

// Plays the real game headless while a recorder takes the whole run.
class RunSession {
 public:
  static constexpr int DEFAULT_WAIT_FRAMES = 1200;  // 20 s at 60 frames a second

  explicit RunSession(RunStart start = {});
  ~RunSession();
  RunSession(const RunSession&) = delete;
  RunSession& operator=(const RunSession&) = delete;

  // Frames run so far (the frame the next input goes into).
  long long frame() const { return _loop.frame(); }
  void Frames(int n);
  void Wait(float seconds);  // in frames of 1/60 s
  // Runs frames until the condition holds; false when it did not within maxFrames.
  bool WaitUntil(const std::function<bool()>& condition, int maxFrames = DEFAULT_WAIT_FRAMES);
  // That scene (by build name: "Menu", "LevelSelect", "Level"...) is the one the player is in,
  // shown, and nothing is loading or covering the screen. The level counts as the current scene
  // while its base scene (loaded under it, without a screen) is.
  bool WaitForScene(const std::string& scene, int maxFrames = DEFAULT_WAIT_FRAMES);
  // A level has started (InSceneLevel::OnStartNewLevel) since the call.
  bool WaitForLevelStart(int maxFrames = DEFAULT_WAIT_FRAMES);

  // Waits until an interactable button of that object name is in the current scene (as for
  // WaitForScene; or in `scene`) with nothing loading, then clicks its middle; false when none came.
  bool Click(const std::string& button, const std::string& scene = "", int maxFrames = DEFAULT_WAIT_FRAMES);
  // Clicks at window pixels (origin top-left, y down).
  void ClickAt(float x, float y);
  // Presses at (x0, y0), moves to (x1, y1) over `frames` frames and lets go (window pixels):
  // the shooter's drag, in a level.
  void Drag(float x0, float y0, float x1, float y1, int frames = 6);
  void Key(SDL_Keycode key);
  void PadButton(SDL_GameControllerButton button);
  // Feeds recorded input (a level's solution, say) at its frames from the next frame on, and
  // runs until its last event.
  void Play(const std::vector<ReplayEvent>& events);
  // Holds the pad's stick (or trigger) at value (-1 to 1) from this frame on; 0 lets it go.
  void PadAxis(SDL_GameControllerAxis axis, float value);
  // Hands an event to the next frame as the window loop would (SDL's own queue, say).
  void Deliver(const SDL_Event& e) { Queue(e); }
  // The current scene's build name, as WaitForScene sees it ("" for none).
  static std::string CurrentScene();
  // Where the middle of that button is now, in window pixels; nothing when there is none.
  std::optional<SDL_Point> ButtonPosition(const std::string& button, const std::string& scene = "") const;

  // Ends the game and gives the recording (with the whole run).
  ReplayFile Finish();
  // What the game reported while it was recorded (valid until Finish).
  const RunReport& liveReport() const { return *_report; }

 private:
  void Queue(const SDL_Event& e) { _loop.Queue(e); }
  SDL_JoystickID Pad();

  PathsGuard _guard;
  TempDir _dir{"run-session"};
  std::unique_ptr<RunReport> _report;
  std::unique_ptr<ReplayRecorder> _recorder;
  GameLoop _loop;
  engine::ControllerPtr _pad;
  std::uint64_t _seed;
  bool _finished = false;
};

// Where the middle of an active button of that object name is now, in window pixels (origin
// top-left), in the current scene or in `scene`; for a game running headless or in a window
// without high density.
std::optional<SDL_Point> ButtonWindowPosition(const std::string& button, const std::string& scene = "");

// Writes a whole run's events by hand, by frame from start-up.
class RunScript {
 public:
  explicit RunScript(RunStart start = {});

  RunScript& Click(std::int64_t frame, float x, float y);  // down at frame, up at frame + 1
  RunScript& Key(std::int64_t frame, SDL_Keycode key);
  RunScript& PadButton(std::int64_t frame, SDL_GameControllerButton button);
  RunScript& Add(const ReplayEvent& e);  // events must be added in frame order
  // The run lasts at least this many frames (the replay ends a second after).
  RunScript& Until(std::int64_t frames);

  const ReplayFile& file() const { return _file; }
  ReplayFile& file() { return _file; }

 private:
  ReplayFile _file;
};

// What a replay of a whole run gave.
struct RunResult {
  int exitCode = -1;
  std::string reportText;
  nlohmann::ordered_json report;  // keys in the report's order
  std::string stderrText;         // what the run printed on standard error
  std::filesystem::path dataDir;  // the replay's data dir, kept until the result goes
  std::shared_ptr<TempDir> dir;

  // The scenes shown, in order.
  std::vector<std::string> SceneNames() const;
};

// Extra for PlayRun: anything set here overrides or adds to the replay's options.
struct PlayOptions {
  std::optional<std::pair<int, int>> window;  // --window (a recording's own size applies anyway)
  std::string assetsDir;
  bool ownDataDir = true;  // false: no --data-dir, the game makes and removes its own
  std::function<void(CommandLineOptions&)> adjust;  // anything else (--level, --screenshot...)
};

// Saves the recording and plays it with RunApplication, headless, with a report.
RunResult PlayRun(const ReplayFile& file, const PlayOptions& options = {});
// The same for a file as it is (a damaged one, say); `dir` holds the report and the data dir.
RunResult PlayRunFile(const std::filesystem::path& replay, const PlayOptions& options = {},
                      std::shared_ptr<TempDir> dir = nullptr);
