#include "app/Application.h"

#include <SDL.h>
#include <X11/Xlib.h>  // the types of the error handlers only: the library is SDL's
#include <dlfcn.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/DemoScene.h"
#include "app/GameLoop.h"
#include "app/LevelTour.h"
#include "app/RunPaths.h"
#include "app/WindowPacer.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayPlayer.h"
#include "app/replay/ReplayRecorder.h"
#include "app/replay/RunReport.h"
#include "elements/WinZone.h"
#include "level/BlueprintHolder.h"
#include "level/LevelChecker.h"
#include "play/CurrentLevelStore.h"
#include "play/ProgressLoaderSaver.h"
#include "play/TimerManager.h"
#include "engine/render/SpriteCache.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneHooks.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/SoundBankRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/AppSettings.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/PartialRedrawBackend.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/storage/AtomicFile.h"
#include "engine/input/InputMap.h"
#include "engine/storage/Paths.h"
#include "engine/storage/StoredSettings.h"
#include "play/Assists.h"
#include "play/ControlBindings.h"
#include "platform/DeveloperMode.h"
#include "platform/FeaturesManager.h"
#include "platform/LocalizationManager.h"

namespace {

constexpr float HEADLESS_FRAME_LENGTH = GameLoop::FIXED_FRAME_LENGTH;
// The progress file's name in the data dir (the progress store names it with a leading slash).
constexpr const char* PROGRESS_FILE_NAME = ProgressLoaderSaver::PROGRESS_FILE + 1;
// Where autoplay starts: the first level of the main story slice.
constexpr LevelInfo FIRST_STORY_LEVEL{1, 0};

void RegisterScenes() {
  engine::SceneManager::RegisterBuilder(DEMO_SCENE, BuildDemoScene);
}

// What --record, --replay, --autoplay and --report add to a run.
struct RunTools {
  std::uint64_t seed = 0;
  float frameLength = HEADLESS_FRAME_LENGTH;
  bool fixedFrames = false;  // also in a window, so that recordings and replays are frame-exact
  float dpi = 0;             // a replay's density; 0: the screen's own
  std::string recordPath;
  std::optional<ReplayRun> runStart;  // the stored state a recording starts from
  std::unique_ptr<ReplayPlayer> player;
  std::unique_ptr<ReplayRecorder> recorder;
  RunReport* report = nullptr;
  std::filesystem::path scratchDataDir;  // a whole-run replay's own data dir, removed at the end
  // Autoplay starts every level afresh, as its solution was made: a level reached from the one
  // before would not play the same (the physics world and the pools remember their history).
  bool restartEachLevel = false;
  bool levelWon = false;
  engine::Subscription onWin{WinZone::OnWinLevel, [this] { levelWon = true; }};
  CommandLineOptions* options = nullptr;
  const char* argv0 = nullptr;

  // Between frames: after a won level, the next one with a solution starts in a fresh game.
  // True when it did.
  bool NextLevelIfWon() {
    if (!restartEachLevel || !levelWon || !player || !options) return false;
    levelWon = false;
    const ReplaySegment* next = player->nextUnplayed();
    if (!next) return false;  // the last one: the player's outcome ends the run
    options->level = next->level;
    options->playType = next->playType;
    ShutdownGame();
    InitializeGame(*options, argv0);
    return true;
  }

  // A recording is also saved every few seconds while new input comes, so that a crash or a
  // killed game still leaves what led to it.
  static constexpr long long AUTOSAVE_FRAMES = 600;
  std::size_t savedEvents = 0;
  void SaveNowAndThen(long long framesRun) {
    if (!recorder || framesRun % AUTOSAVE_FRAMES != 0 || recorder->captured() == savedEvents) return;
    savedEvents = recorder->captured();
    recorder->Save(recordPath);  // a failure is reported by the save at the end
  }

  // Starts recording with the screen as it is now.
  void StartRecording() {
    if (recordPath.empty()) return;
    ReplayFile header;
    header.seed = seed;
    header.frameLength = frameLength;
    header.screenWidth = engine::Screen::width();
    header.screenHeight = engine::Screen::height();
    header.dpi = engine::Screen::DpiOrFallback();
    header.run = runStart;
    recorder = std::make_unique<ReplayRecorder>(std::move(header));
  }
  void Attach(GameLoop& loop) {
    loop.recorder = recorder.get();
    loop.player = player.get();
    if (report) report->frameClock = [&loop] { return static_cast<std::int64_t>(loop.frame()); };
  }
  void Detach() {
    if (report) report->frameClock = nullptr;
  }
};

// Headless frames are not drawn: only the screenshot's frame is, through the software back end.
int RunHeadless(const CommandLineOptions& options, RunTools& tools) {
  SetUpHeadless(options.windowWidth, options.windowHeight, tools.dpi);
  tools.StartRecording();
  GameLoop loop(tools.frameLength);
  tools.Attach(loop);
  for (long long i = 0; options.frames < 0 || i < options.frames; ++i) {
    loop.Frame();
    if (engine::AppSettings::quitRequested || loop.quitRequested()) break;
    tools.SaveNowAndThen(loop.frame());
    tools.NextLevelIfWon();
    if (options.frames < 0 && tools.player && tools.player->outcome() != ReplayPlayer::Outcome::running) break;
  }
  tools.Detach();
  if (!options.screenshot.empty() && !engine::Graphics::SaveScreenshot(options.screenshot)) return 1;
  return 0;
}

struct Window {
  SDL_Window* window = nullptr;
  WindowPacer* pacer = nullptr;
};

double Seconds(Uint64 counter) {
  return static_cast<double>(counter) / static_cast<double>(SDL_GetPerformanceFrequency());
}

std::function<void(const WindowFrame&)> g_windowFrameObserver;

// Set while a run is on: ends it when its display is lost.
std::function<void()> g_displayLost;

// Reads the window's size and density; a replay keeps its own density and maps its pixels onto
// the window's points.
void UpdateScreen(SDL_Window* window, RunTools& tools) {
  engine::Screen::UpdateFromWindow(window);
  if (tools.dpi > 0) engine::Screen::SetDpi(tools.dpi);
  if (tools.player) {
    int pw = 0, ph = 0;
    SDL_GetWindowSize(window, &pw, &ph);
    tools.player->pointsPerPixel = {static_cast<float>(pw) / static_cast<float>(std::max(engine::Screen::width(), 1)),
                                    static_cast<float>(ph) / static_cast<float>(std::max(engine::Screen::height(), 1))};
  }
}

void ToggleFullscreen(SDL_Window* window) {
  bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Every SDL event of a frame comes through here, before the frame runs. While a replay plays,
// the player's own input would only disturb it: the window still closes and changes size.
void DispatchEvent(const SDL_Event& e, Window& w, GameLoop& loop, RunTools& tools) {
  const bool input = WindowPacer::IsPlayerInput(e.type);
  if (!(tools.player && input)) loop.Deliver(e);
  w.pacer->Event(e, Seconds(SDL_GetPerformanceCounter()));
  switch (e.type) {
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreen(w.window, tools);
      break;
    case SDL_KEYDOWN: {
      const SDL_Keysym& key = e.key.keysym;
      bool altEnter = (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT);
      // A recording or a replay keeps one screen size: its positions are pixels of that size.
      if (!e.key.repeat && (key.sym == SDLK_F11 || altEnter) && !tools.fixedFrames) ToggleFullscreen(w.window);
      break;
    }
    default:
      break;
  }
}

// Whether the window's back buffer keeps its pixels from one present to the next: Mesa's software
// GL on X11 shows a frame by copying it out of its back buffer. A GPU's buffers are not relied on
// (nor needed: it draws fast).
bool BackBufferKept(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (std::strcmp(info.name, "opengl") != 0 || !driver || std::strcmp(driver, "x11") != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int GL_RENDERER_NAME = 0x1F01;  // GL_RENDERER
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const char* name = getString ? reinterpret_cast<const char*>(getString(GL_RENDERER_NAME)) : nullptr;
  return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe"));
}

// A frame that was not drawn is not paced by vsync: it waits out the display's frame instead.
void WaitOutUndrawnFrame(SDL_Window* window, Uint64 frameStart) {
  SDL_DisplayMode mode{};
  int hz = SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
  double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / SDL_GetPerformanceFrequency();
  double left = 1.0 / hz - elapsed;
  if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
}

// Vsync paces the loop; a target frame rate, when set, caps it further.
void WaitForTargetFrameRate(Uint64 frameStart) {
  int fps = engine::AppSettings::targetFrameRate;
  if (fps <= 0) return;
  double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / SDL_GetPerformanceFrequency();
  double left = 1.0 / fps - elapsed;
  if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
}

// Xlib ends the process with exit code 1 when the connection to the X server breaks (the server
// going down, a killed compositor, xkill); it calls this first, and this does not return.
int HandleDisplayLost(Display*) {
  if (g_displayLost) g_displayLost();
  std::_Exit(0);
}

// The window destroyed from outside (the X server's close): Xlib's default answer to the requests
// that then fail is to print them and exit with 1. The game closes as from the close button instead,
// and what fails while it closes is the gone window's and is let be.
XErrorHandler g_previousErrorHandler = nullptr;
bool g_windowLost = false;
int HandleXError(Display* display, XErrorEvent* error) {
  if (!g_windowLost && (error->error_code == BadWindow || error->error_code == BadDrawable)) {
    g_windowLost = true;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
  if (g_windowLost) return 0;
  return g_previousErrorHandler ? g_previousErrorHandler(display, error) : 0;
}

// Where SDL draws through X11, the game hears of the window or the display going away instead of
// being ended by it. Looked up in the X library SDL has loaded, so that the game does not link it.
void WatchForDisplayLoss() {
  // A write to the socket of a server that just went away would end the game by SIGPIPE (exit 141)
  // before Xlib noticed; ignored, the write fails and the handler above closes the game in order.
  std::signal(SIGPIPE, SIG_IGN);
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!x11) return;
  using SetIOErrorHandler = XIOErrorHandler (*)(XIOErrorHandler);
  using SetErrorHandler = XErrorHandler (*)(XErrorHandler);
  if (auto set = reinterpret_cast<SetIOErrorHandler>(dlsym(x11, "XSetIOErrorHandler"))) set(&HandleDisplayLost);
  if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(x11, "XSetErrorHandler"))) {
    g_windowLost = false;
    XErrorHandler previous = set(&HandleXError);
    if (previous != &HandleXError) g_previousErrorHandler = previous;
  }
  dlclose(x11);  // SDL keeps it loaded
}

int RunWindowed(const CommandLineOptions& options, RunTools& tools) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "mulloop: no display available (%s); use --headless to run without a window\n",
                 SDL_GetError());
    return 1;
  }
  // Mappings for unusual pads that the player put beside their saves.
  engine::InputMap::LoadControllerDatabase(engine::Paths::UserDataDir() / engine::InputMap::CONTROLLER_DATABASE_FILE);
  // SDL quietly falls back to an invisible driver when there is no display; a player asked for a window.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  bool invisible = driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"));
  if (invisible && !(requested && !std::strcmp(requested, driver))) {
    std::fprintf(stderr, "mulloop: no display available; use --headless to run without a window\n");
    SDL_Quit();
    return 1;
  }
  // A recording or a replay keeps one window size (a replay its recorded one).
  bool fixedSize = tools.fixedFrames;
  Uint32 flags = (fixedSize ? 0 : SDL_WINDOW_RESIZABLE) | SDL_WINDOW_ALLOW_HIGHDPI |
                 (options.fullscreen && !tools.player ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  Window w;
  const std::string title = LocalizationManager::Translate("Common/GameName");
  w.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.windowWidth,
                              options.windowHeight, flags);
  if (!w.window) {
    std::fprintf(stderr, "mulloop: could not open a window (%s); use --headless to run without a window\n",
                 SDL_GetError());
    SDL_Quit();
    return 1;
  }
  WatchForDisplayLoss();
  // The desktop's task bar and window switcher show the game's own face.
  if (SDL_Surface* icon = IMG_Load((engine::Paths::AssetsDir() / "Icons" / "mulloop.svg").c_str())) {
    SDL_SetWindowIcon(w.window, icon);
    SDL_FreeSurface(icon);
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(
      w.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer) renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::fprintf(stderr, "mulloop: could not draw in the window (%s)\n", SDL_GetError());
    SDL_DestroyWindow(w.window);
    SDL_Quit();
    return 1;
  }
  int code = 0;
  engine::AudioEngine::Initialize({.openDevice = true});
  {
    engine::SdlRenderBackend backend(renderer);
    engine::Graphics::SetBackend(&backend);
    // The window's frames draw again only what changed; screenshots and cameras draw directly.
    // Not with SDL's software renderer: it blits upright textured quads as rectangles, whose texels
    // shift when clipped.
    engine::PartialRedrawBackend partial(backend);
    partial.SetBackBufferKept(BackBufferKept(renderer));
    SDL_RendererInfo info{};
    const bool software = SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || !std::strcmp(info.name, "software");
    engine::RenderBackend& window = software ? static_cast<engine::RenderBackend&>(backend) : partial;
    UpdateScreen(w.window, tools);
    tools.StartRecording();
    GameLoop loop(tools.frameLength);
    tools.Attach(loop);
    Uint64 last = SDL_GetPerformanceCounter();
    // A replay or a recording plays its frames as they come.
    WindowPacer pacer(Seconds(last), tools.fixedFrames);
    w.pacer = &pacer;
    for (long long frame = 0; (options.frames < 0 || frame < options.frames); ++frame) {
      loop.BeginFrame();
      SDL_Event e;
      while (SDL_PollEvent(&e)) DispatchEvent(e, w, loop, tools);
      if (loop.quitRequested()) break;
      Uint64 now = SDL_GetPerformanceCounter();
      float dt = static_cast<float>(now - last) / static_cast<float>(SDL_GetPerformanceFrequency());
      last = now;
      loop.EndFrame(tools.fixedFrames ? tools.frameLength : dt);
      if (engine::AppSettings::quitRequested) break;
      tools.SaveNowAndThen(loop.frame());
      // A whole run ends with its input, in a window too; a level replay plays on until closed.
      if (tools.player && tools.player->playsRun() && tools.player->outcome() != ReplayPlayer::Outcome::running) break;
      const bool restarted = tools.NextLevelIfWon();
      // A screen that shows the same as the last drawn one is not drawn again (now and then it is).
      const double t = Seconds(now);
      bool drawn = false;
      const Uint64 drawStart = SDL_GetPerformanceCounter();
      if (pacer.ShouldLook(t)) {
        const bool force = pacer.MustDraw(t);
        if (force) partial.Invalidate();
        drawn = engine::Graphics::RenderFrameIfChanged(window, force);
        pacer.Looked(t, drawn);
        const double screen = static_cast<double>(backend.outputWidth()) * backend.outputHeight();
        if (drawn && !force && &window == &partial &&
            static_cast<double>(partial.redrawnPixels()) >= WindowPacer::BUSY_SHARE * screen)
          pacer.Busy(t);
      }
      const Uint64 presentStart = SDL_GetPerformanceCounter();
      if (drawn) SDL_RenderPresent(renderer);
      const Uint64 presentEnd = SDL_GetPerformanceCounter();
      if (double wait = pacer.IdleWait(Seconds(SDL_GetPerformanceCounter())); wait > 0) {
        // Left alone: the next frame comes when it is due or at the next event, whichever first.
        SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(std::ceil(wait * 1000.0))));
      } else if (!drawn) {
        WaitOutUndrawnFrame(w.window, now);
      }
      WaitForTargetFrameRate(now);
      if (g_windowFrameObserver)
        g_windowFrameObserver({.index = frame, .start = now, .drawStart = drawStart, .presentStart = presentStart, .presentEnd = presentEnd,
                               .end = SDL_GetPerformanceCounter(), .drawn = drawn,
                               .restarted = restarted});
    }
    // The window went from outside: the run ends as from the close button, and the teardown, all
    // requests about the gone window, is left out.
    if (g_windowLost && g_displayLost) {
      tools.Detach();
      g_displayLost();
    }
    // The last frame's picture, drawn again from the same state: presenting left the back buffer undefined.
    if (!options.screenshot.empty() && !engine::Graphics::SaveScreenshot(options.screenshot)) code = 1;
    tools.Detach();
    // Scene objects may still hold sprites; their SDL textures go now, before the renderer.
    engine::Graphics::SetBackend(nullptr);
  }
  engine::Input::Shutdown();  // closes the pads while SDL is still up
  engine::AudioEngine::Shutdown();
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(w.window);
  SDL_Quit();
  return code;
}

// "<prefix>" followed by three digits or more, then `suffix`.
bool IsNumberedName(const std::string& name, const std::string& prefix, const std::string& suffix) {
  if (name.size() < prefix.size() + 3 + suffix.size() || name.rfind(prefix, 0) != 0) return false;
  if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
  std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The packaged solutions, world by world and level by level: assets/Solutions/WorldNNN/LevelNNN.replay
// (other files there, such as the gem runs, are not the demo's).
std::vector<std::filesystem::path> SolutionFiles() {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  std::error_code ec;
  fs::path root = engine::Paths::AssetsDir() / "Solutions";
  for (const fs::directory_entry& world : fs::directory_iterator(root, ec)) {
    if (!world.is_directory() || !IsNumberedName(world.path().filename().string(), "World", "")) continue;
    std::error_code inner;
    for (const fs::directory_entry& level : fs::directory_iterator(world.path(), inner))
      if (IsNumberedName(level.path().filename().string(), "Level", ReplayFile::EXTENSION)) files.push_back(level.path());
  }
  // Three-digit numbers sort in play order.
  std::sort(files.begin(), files.end());
  return files;
}

void RemoveScratch(RunTools& tools) {
  if (tools.scratchDataDir.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(tools.scratchDataDir, ec);
  tools.scratchDataDir.clear();
}

void ApplyReplaySettings(const ReplayFile& file, CommandLineOptions& options, RunTools& tools) {
  options.seed = tools.seed = file.seed;
  tools.frameLength = file.frameLength;
  tools.dpi = file.dpi;
  tools.player->frameLength = file.frameLength;
  options.windowWidth = file.screenWidth;
  options.windowHeight = file.screenHeight;
}

// A whole-run replay starts from the stored state the recording started from: in a data dir of
// its own, or in the one given, which must hold nothing yet (a player's own data is never
// overwritten). "" when it is ready, else why not.
std::string PrepareRunDataDir(const ReplayFile& file, CommandLineOptions& options, RunTools& tools) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path dir;
  if (options.dataDir.empty()) {
    std::string pattern = (fs::temp_directory_path(ec) / "mulloop-replay-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) return "no temporary data directory could be made";
    dir = tools.scratchDataDir = pattern;
  } else {
    dir = options.dataDir;
    if (fs::exists(dir, ec) && !fs::is_empty(dir, ec))
      return "it starts from its recorded settings and progress, so the data directory " + dir.string() +
             " must be empty";
  }
  std::string why;
  nlohmann::json settings = nlohmann::json::parse(file.run->settings, nullptr, false);
  if (!engine::WriteFileAtomically(dir / engine::StoredSettings::FILE_NAME, settings.dump(2) + "\n", &why))
    return why;
  if (!file.run->progress.empty()) {
    nlohmann::json progress = nlohmann::json::parse(file.run->progress, nullptr, false);
    if (!engine::WriteFileAtomically(dir / PROGRESS_FILE_NAME, progress.dump() + "\n", &why)) return why;
  }
  options.dataDir = dir.string();
  engine::Paths::Configure(tools.argv0, options.dataDir, options.assetsDir);
  return "";
}

// Reads the replay or the solutions and decides where the run starts; the exit code when there is
// nothing to play (logged): 2 for a file refused, 1 for one that could not be read.
int PrepareReplay(CommandLineOptions& options, RunTools& tools) {
  if (!options.replay.empty()) {
    std::string error;
    bool refused = false;
    std::optional<ReplayFile> file = ReplayFile::Load(options.replay, &error, &refused);
    if (!file) {
      engine::LogError(error);
      return refused ? 2 : 1;
    }
    if (file->version != MULLOOP_VERSION)
      engine::LogWarning("Replay " + options.replay + " was recorded by version " + file->version + ", this is " +
                         MULLOOP_VERSION + "; it may play differently");
    // A whole run plays from start-up; with --level, its levels' input plays as a level replay's.
    if (file->run && !options.level) {
      tools.player = std::make_unique<ReplayPlayer>();
      tools.player->PlayRun(*file);
      ApplyReplaySettings(*file, options, tools);
      // Started as the recording was: on its level, or from the first scene.
      options.level = file->run->level;
      options.playType = file->run->playType;
      std::string why = PrepareRunDataDir(*file, options, tools);
      if (!why.empty()) {
        engine::LogError("Replay " + options.replay + " refused: " + why);
        return 2;
      }
      return 0;
    }
    tools.player = std::make_unique<ReplayPlayer>(*file);
    ApplyReplaySettings(*file, options, tools);
    if (!options.level && !file->segments.empty()) options.level = file->segments.front().level;
    if (!options.playType && !file->segments.empty()) options.playType = file->segments.front().playType;
    return 0;
  }
  if (options.autoplay) {
    tools.player = std::make_unique<ReplayPlayer>();
    bool first = true;
    // The Valentine's levels only with their switch on, as the game offers them.
    auto played = [&](const ReplayFile& file) {
      return !file.segments.empty() && !FeaturesManager::IsSwitchedOff(file.segments.front().level, options.features);
    };
    for (const std::filesystem::path& path : SolutionFiles()) {
      std::string error;
      std::optional<ReplayFile> file = ReplayFile::Load(path, &error);
      if (!file) {
        engine::LogError(error);
        continue;
      }
      if (!played(*file)) continue;
      tools.player->Add(*file);
      if (first) ApplyReplaySettings(*file, options, tools);
      first = false;
    }
    if (first) {
      engine::LogError("Autoplay found no solutions in " + (engine::Paths::AssetsDir() / "Solutions").string());
      return 1;
    }
    if (!options.level) options.level = FIRST_STORY_LEVEL;
    tools.restartEachLevel = true;
  }
  return 0;
}

// A level that is neither packaged nor in the data dir cannot be played: one line saying so, and
// what there is instead, rather than an empty scene.
bool CheckLevelExists(LevelInfo level) {
  if (BlueprintHolder::DoesLevelExist(level)) return true;
  std::string name = std::to_string(level.worldNum) + ":" + std::to_string(level.levelNum);
  std::int32_t count = BlueprintHolder::LevelCountOf(level.worldNum);
  std::string world = std::to_string(level.worldNum);
  engine::LogError("There is no level " + name + ": " +
                   (count > 0 ? "world " + world + " has levels " + world + ":0 to " + world + ":" +
                                    std::to_string(count - 1)
                              : "there is no world " + world));
  return false;
}

}  // namespace

void InitializeGame(const CommandLineOptions& options, const char* argv0) {
  engine::Paths::Configure(argv0, options.dataDir, options.assetsDir);
  FeaturesManager::SetOverrides(options.features);
  if (options.developer) DeveloperMode::isDevMode = true;
  // Half-written files of a game that was killed while saving (the user data dir and its worlds).
  engine::RemoveStaleTemporaryFiles(engine::Paths::UserDataDir(), std::filesystem::file_time_type::clock::now());
  engine::AppSettings::quitRequested = false;
  // A run in a process that ran the game before starts from what its data directory holds, as a
  // fresh process would.
  engine::StoredSettings::Reload();
  ControlBindings::Load();
  Assists::Load();
  ProgressLoaderSaver::Reset();
  // The timers' switch is read once at game start, from this start's settings.
  TimerManager::Reset();
  TimerManager::Init();
  engine::Random::Seed(options.seed.value_or(static_cast<std::uint64_t>(SDL_GetTicks64()) ^ 0x5EEDull));
  // The UI lives in the engine and knows no game texts; the game lends it its translations.
  LocalizationManager::ConnectUi();
  ConnectCurrentLevelToProgress();
  SceneHooks::releaseUnusedAssets = [] { engine::SpriteCache::ReleaseUnused(); };
  RegisterScenes();
  RegisterGameScenes();
  if (options.editor) {
    StartEditor(*options.editor);
  } else if (options.level) {
    StartLevel(*options.level, options.playType.value_or(PlayType::story));
  } else if (options.demo) {
    engine::SceneManager::LoadScene(DEMO_SCENE);
  } else {
    StartGame();
  }
}

void SetUpHeadless(int width, int height, float dpi) {
  engine::Graphics::SetBackend(nullptr);
  engine::Graphics::SetOutputSize(width, height);
  engine::Screen::SetSize(width, height);
  engine::Screen::SetDpi(dpi);
}

void ShutdownGame() { engine::Engine::Reset(); }

void SetWindowFrameObserver(std::function<void(const WindowFrame&)> observer) {
  g_windowFrameObserver = std::move(observer);
}

int RunApplication(const CommandLineOptions& given, const char* argv0) {
  CommandLineOptions options = given;
  RunTools tools;
  tools.seed = options.seed.value_or(static_cast<std::uint64_t>(SDL_GetTicks64()) ^ 0x5EEDull);
  options.seed = tools.seed;
  if (!options.soundTestDir.empty()) {
    engine::Paths::Configure(argv0, options.dataDir, options.assetsDir);
    engine::Random::Seed(tools.seed);
    return engine::RenderSoundBankToWav(options.soundTestDir) < 0 ? 1 : 0;
  }
  engine::Paths::Configure(argv0, options.dataDir, options.assetsDir);
  if (std::optional<std::string> problem = CheckRunPaths(options)) {
    std::fprintf(stderr, "mulloop: %s\n", problem->c_str());
    return 2;
  }
  if (options.checkLevels) return LevelChecker::Run(options.checkLevelsDir, std::cout);
  if (!options.levelTourDir.empty()) return RunLevelTour(options, argv0);
  // Listens from the start, so that nothing the start-up logs or plays is missed.
  std::unique_ptr<RunReport> report = options.report.empty() ? nullptr : std::make_unique<RunReport>();
  engine::Paths::Configure(argv0, options.dataDir, options.assetsDir);
  tools.options = &options;
  tools.argv0 = argv0;
  tools.report = report.get();
  if (int refused = PrepareReplay(options, tools)) {
    if (report) report->Write(options.report);
    RemoveScratch(tools);
    return refused;
  }
  if (options.editor && !CheckLevelExists(*options.editor)) {
    RemoveScratch(tools);
    return 2;
  }
  if (options.level && !CheckLevelExists(*options.level)) {
    if (report) report->Write(options.report);
    RemoveScratch(tools);
    // Asked for on the command line: a usage error; named by a replay file: a bad file.
    return given.level ? 2 : 1;
  }
  tools.recordPath = options.record;
  tools.fixedFrames = tools.player || !tools.recordPath.empty();
  // Autoplay starts the game afresh at every level: no one run to play again.
  if (!tools.recordPath.empty() && !options.autoplay) {
    tools.runStart = ReplayRecorder::RunStart();
    tools.runStart->level = options.level;
    tools.runStart->playType = options.playType.value_or(PlayType::story);
  }

  // What ends a run whatever ends it: the report, the recording.
  auto finishRun = [&](int code) {
    if (report) {
      // A whole run's input running out leaves its level as a quit one.
      bool timedOut = tools.player && tools.player->outcome() == ReplayPlayer::Outcome::timeout;
      report->Finish(timedOut ? "timeout" : "quit");
    }
    if (tools.recorder) {
      std::string error;
      if (!tools.recorder->Save(tools.recordPath, &error)) {
        engine::LogError(error);
        code = 1;
      }
    }
    if (report) {
      std::string error;
      if (!report->Write(options.report, &error)) {
        engine::LogError(error);
        code = 1;
      }
    }
    return code;
  };
  // The window gone with its display: a quit as from the close button, without the teardown that
  // would talk to the display. Settings and progress are already on disk (written through).
  g_displayLost = [&] {
    int code = finishRun(0);
    RemoveScratch(tools);
    std::fflush(nullptr);
    std::_Exit(code);
  };

  InitializeGame(options, argv0);
  int code = options.headless ? RunHeadless(options, tools) : RunWindowed(options, tools);
  g_displayLost = nullptr;
  code = finishRun(code);
  ShutdownGame();
  RemoveScratch(tools);
  return code;
}
