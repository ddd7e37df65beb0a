#include "app/Application.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/storage/Paths.h"

namespace {

constexpr float HEADLESS_FRAME_LENGTH = 1.0f / 60.0f;
constexpr const char* FIRST_SCENE = "Placeholder";

void RegisterScenes() {
  engine::SceneManager::RegisterBuilder(FIRST_SCENE, [](engine::Scene& scene) {
    engine::GameObject::Create("Placeholder", scene);
  });
}

int RunHeadless(const CommandLineOptions& options) {
  for (long long i = 0; options.frames < 0 || i < options.frames; ++i) engine::Engine::Frame(HEADLESS_FRAME_LENGTH);
  return 0;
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
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_Window* window = SDL_CreateWindow("Mulloop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.windowWidth, options.windowHeight, flags);
  if (!window) {
    std::fprintf(stderr, "mulloop: could not open a window (%s); use --headless to run without a window\n",
                 SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  Uint64 last = SDL_GetPerformanceCounter();
  bool running = true;
  for (long long frame = 0; running && (options.frames < 0 || frame < options.frames); ++frame) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) running = false;
    Uint64 now = SDL_GetPerformanceCounter();
    float dt = static_cast<float>(now - last) / static_cast<float>(SDL_GetPerformanceFrequency());
    last = now;
    engine::Engine::Frame(dt);
    if (renderer) {
      SDL_SetRenderDrawColor(renderer, 0x2B, 0x1E, 0x3F, 0xFF);
      SDL_RenderClear(renderer);
      SDL_RenderPresent(renderer);
    }
  }
  if (renderer) SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace

int RunApplication(const CommandLineOptions& options, const char* argv0) {
  engine::Paths::Configure(argv0, options.dataDir, options.assetsDir);
  engine::Random::Seed(options.seed.value_or(static_cast<std::uint64_t>(SDL_GetTicks64()) ^ 0x5EEDull));
  RegisterScenes();
  engine::SceneManager::LoadScene(FIRST_SCENE);
  int code = options.headless ? RunHeadless(options) : RunWindowed(options);
  engine::Engine::Reset();
  return code;
}
