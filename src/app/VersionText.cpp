/*
 * Builds the version report line by line. SDL and its two companion libraries are asked for both
 * the version compiled against and the one loaded.
 */
#include "app/VersionText.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <box2d/box2d.h>

#include <nlohmann/json.hpp>

#include "engine/storage/Paths.h"

namespace {

std::string Triple(int major, int minor, int patch) {
  return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

std::string Sdl(const SDL_version& built, const SDL_version* running) {
  std::string text = Triple(built.major, built.minor, built.patch);
  if (running && (running->major != built.major || running->minor != built.minor || running->patch != built.patch))
    text += " (running " + Triple(running->major, running->minor, running->patch) + ")";
  return text;
}

}  // namespace

std::string VersionText() {
  SDL_version sdlBuilt, sdlRunning;
  SDL_VERSION(&sdlBuilt);
  SDL_GetVersion(&sdlRunning);
  SDL_version imageBuilt, ttfBuilt;
  SDL_IMAGE_VERSION(&imageBuilt);
  SDL_TTF_VERSION(&ttfBuilt);
  std::string text = std::string("mulloop ") + MULLOOP_VERSION + "\n";
  text += "SDL " + Sdl(sdlBuilt, &sdlRunning) + ", SDL_image " + Sdl(imageBuilt, IMG_Linked_Version()) +
          ", SDL_ttf " + Sdl(ttfBuilt, TTF_Linked_Version()) + "\n";
  text += "Box2D " + Triple(b2_version.major, b2_version.minor, b2_version.revision) + ", nlohmann json " +
          Triple(NLOHMANN_JSON_VERSION_MAJOR, NLOHMANN_JSON_VERSION_MINOR, NLOHMANN_JSON_VERSION_PATCH) + "\n";
  // The paths must be configured before this call; main does so with the same options.
  text += "assets: " + engine::Paths::AssetsDir().string() + "\n";
  return text;
}
