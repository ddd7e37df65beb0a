/*
 * Loads menu icons through the sprite cache, maps world numbers to colours and decides whether a
 * scene may react to input. The page tint is computed from the world colour, so a changed table
 * entry alters both.
 */
#include "menus/MenuArt.h"

#include <array>

#include "engine/render/SpriteCache.h"
#include "scenes/SceneBehaviour.h"
#include "scenes/SceneLoader.h"
#include "scenes/SceneSO.h"
#include "scenes/TransitionCanvas.h"

using namespace engine;

namespace {
// World 0 is the developers' world; 1 to 6 the story; the rest share the last colours.
constexpr std::array<Color, 7> WORLD_COLORS{Color::FromRGB(0x7A8299), Color::FromRGB(0x3BAF6E), Color::FromRGB(0x2E8BD6),
                                            Color::FromRGB(0xE0663D), Color::FromRGB(0x8F5BD6), Color::FromRGB(0xD64F7E),
                                            Color::FromRGB(0x2EA9B6)};
}  // namespace

SpritePtr MenuArt::Icon(const std::string& name) {
  SpriteLoadOptions options;
  options.resolution = 2;
  return SpriteCache::Load(std::string(FOLDER) + name, options);
}

Color MenuArt::WorldColor(int worldNum) {
  // Out-of-range numbers are clamped, never rejected: -1 takes entry 0, and 9 takes the last one,
  // 6.
  size_t i = worldNum < 0 ? 0 : static_cast<size_t>(worldNum);
  return WORLD_COLORS[i < WORLD_COLORS.size() ? i : WORLD_COLORS.size() - 1];
}

Color MenuArt::WorldTint(int worldNum) { return Color::Lerp(WorldColor(worldNum), Color::white(), 0.82f); }

bool IsTopScene(const SceneSO* scene) {
  SceneBehaviour* current = SceneBehaviour::current();
  // No current scene counts as not on top, while a missing loader or transition canvas counts as
  // idle.
  if (!current || current->mySceneSO() != scene) return false;
  if (SceneLoader::instance && SceneLoader::instance->isWorking()) return false;
  return !(TransitionCanvas::instance && TransitionCanvas::instance->isWorking());
}

