#include "app/Application.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/DemoScene.h"
#include "play/CurrentLevelStore.h"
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
#include "engine/render/SdlRenderBackend.h"
#include "engine/storage/Paths.h"
#include "engine/ui/LocalizedText.h"
#include "platform/LocalizationManager.h"

namespace {

constexpr float HEADLESS_FRAME_LENGTH = 1.0f / 60.0f;

// The UI lives in the engine and knows no game texts; the game lends it its translations.
void ConnectLocalizedTexts() {
  engine::ui::LocalizedText::translator = [](const std::string& term) { return LocalizationManager::Translate(term); };
  LocalizationManager::OnLocalizeEvent += [] { engine::ui::LocalizedText::RelocalizeAll(); };
}

void RegisterScenes() {
  engine::SceneManager::RegisterBuilder(DEMO_SCENE, BuildDemoScene);
}

// Headless frames are not drawn: only the screenshot's frame is, through the software back end.
int RunHeadless(const CommandLineOptions& options) {
  engine::Graphics::SetBackend(nullptr);
  engine::Graphics::SetOutputSize(options.windowWidth, options.windowHeight);
  engine::Screen::SetSize(options.windowWidth, options.windowHeight);
  for (long long i = 0; options.frames < 0 || i < options.frames; ++i) {
    engine::Input::NewFrame();
    engine::Engine::Frame(HEADLESS_FRAME_LENGTH);
  }
  if (!options.screenshot.empty() && !engine::Graphics::SaveScreenshot(options.screenshot)) return 1;
  return 0;
}

struct Window {
  SDL_Window* window = nullptr;
  bool running = true;
};

void ToggleFullscreen(SDL_Window* window) {
  bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Every SDL event of a frame comes through here, before the frame runs.
void DispatchEvent(const SDL_Event& e, Window& w) {
  engine::Input::HandleEvent(e);
  switch (e.type) {
    case SDL_QUIT:
      w.running = false;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) engine::Screen::UpdateFromWindow(w.window);
      break;
    case SDL_KEYDOWN: {
      const SDL_Keysym& key = e.key.keysym;
      bool altEnter = (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT);
      if (!e.key.repeat && (key.sym == SDLK_F11 || altEnter)) ToggleFullscreen(w.window);
      break;
    }
    default:
      break;
  }
}

// Vsync paces the loop; a target frame rate, when set, caps it further.
void WaitForTargetFrameRate(Uint64 frameStart) {
  int fps = engine::AppSettings::targetFrameRate;
  if (fps <= 0) return;
  double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / SDL_GetPerformanceFrequency();
  double left = 1.0 / fps - elapsed;
  if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
}

int RunWindowed(const CommandLineOptions& options) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "mulloop: no display available (%s); use --headless to run without a window\n",
                 SDL_GetError());
    return 1;
  }
  // SDL quietly falls back to an invisible driver when there is no display; a player asked for a window.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  bool invisible = driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"));
  if (invisible && !(requested && !std::strcmp(requested, driver))) {
    std::fprintf(stderr, "mulloop: no display available; use --headless to run without a window\n");
    SDL_Quit();
    return 1;
  }
  Uint32 flags =
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  Window w;
  w.window = SDL_CreateWindow("Mulloop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.windowWidth,
                              options.windowHeight, flags);
  if (!w.window) {
    std::fprintf(stderr, "mulloop: could not open a window (%s); use --headless to run without a window\n",
                 SDL_GetError());
    SDL_Quit();
    return 1;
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
    engine::Screen::UpdateFromWindow(w.window);
    Uint64 last = SDL_GetPerformanceCounter();
    for (long long frame = 0; w.running && (options.frames < 0 || frame < options.frames); ++frame) {
      engine::Input::NewFrame();
      SDL_Event e;
      while (SDL_PollEvent(&e)) DispatchEvent(e, w);
      if (!w.running) break;
      Uint64 now = SDL_GetPerformanceCounter();
      float dt = static_cast<float>(now - last) / static_cast<float>(SDL_GetPerformanceFrequency());
      last = now;
      engine::Engine::Frame(dt);
      engine::Graphics::RenderFrame(backend);
      SDL_RenderPresent(renderer);
      WaitForTargetFrameRate(now);
    }
    // The last frame's picture, drawn again from the same state: presenting left the back buffer undefined.
    if (!options.screenshot.empty() && !engine::Graphics::SaveScreenshot(options.screenshot)) code = 1;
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

}  // namespace

int RunApplication(const CommandLineOptions& options, const char* argv0) {
  engine::Paths::Configure(argv0, options.dataDir, options.assetsDir);
  engine::Random::Seed(options.seed.value_or(static_cast<std::uint64_t>(SDL_GetTicks64()) ^ 0x5EEDull));
  if (!options.soundTestDir.empty()) return engine::RenderSoundBankToWav(options.soundTestDir) < 0 ? 1 : 0;
  ConnectLocalizedTexts();
  ConnectCurrentLevelToProgress();
  SceneHooks::releaseUnusedAssets = [] { engine::SpriteCache::ReleaseUnused(); };
  RegisterScenes();
  RegisterGameScenes();
  if (options.level) {
    StartLevel(*options.level);
  } else if (options.demo) {
    engine::SceneManager::LoadScene(DEMO_SCENE);
  } else {
    StartGame();
  }
  int code = options.headless ? RunHeadless(options) : RunWindowed(options);
  engine::Engine::Reset();
  return code;
}
