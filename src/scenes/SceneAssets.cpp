/*
 * Hands out the scene descriptions and build settings as function-local statics, so each is built
 * on its first call and keeps one address for the rest of the run. The settings functions call one
 * another and the scene functions while they initialize, so what a setting points at exists before
 * the setting does, whatever order callers come in. The values steer SceneBehaviour: whether a
 * node hides for its child, and whether leaving it unloads the engine's scene.
 */
#include "scenes/SceneAssets.h"

namespace {

using enum TransitionType;
using enum UnloadStrategy;

// SubsceneStrategy is spelled out here and below because its none and hide would clash with the
// names the two using enum lines already bring in.
SceneSO Describe(const char* name, TransitionType transition, UnloadStrategy unloadStrategy,
                 SubsceneStrategy subsceneStrategy = SubsceneStrategy::none, bool isRoot = false) {
  return SceneSO{name, isRoot, transition, unloadStrategy, subsceneStrategy};
}

}  // namespace

// The menu and the level selection step aside for what opens over them; the level stays visible
// under its pause, completion and comic screens. The level selection is kept loaded (hidden) when
// left, since it is visited again and again and builds many buttons.
const SceneSO& SceneAssets::First() {
  static const SceneSO s = Describe("First", none, unload);
  return s;
}
const SceneSO& SceneAssets::Main() {
  // The last argument makes this the root: its node is current from Initialize on, and Unload and
  // UnloadUntil refuse to take it away.
  static const SceneSO s = Describe("Main", none, unload, SubsceneStrategy::none, true);
  return s;
}
const SceneSO& SceneAssets::Splash() {
  static const SceneSO s = Describe("Splash", outOnly, unload);
  return s;
}
const SceneSO& SceneAssets::Menu() {
  static const SceneSO s = Describe("Menu", full, unload, SubsceneStrategy::hide);
  return s;
}
const SceneSO& SceneAssets::LevelSelect() {
  // With hide as the unload strategy UnloadCr skips the engine's unload, so the next LoadCr finds
  // the scene by name and just shows it again.
  static const SceneSO s = Describe("LevelSelect", full, hide, SubsceneStrategy::hide);
  return s;
}
const SceneSO& SceneAssets::Level() {
  static const SceneSO s = Describe("Level", full, unload);
  return s;
}
const SceneSO& SceneAssets::LevelBase() {
  static const SceneSO s = Describe("LevelBase", none, unload);
  return s;
}
const SceneSO& SceneAssets::Complete() {
  static const SceneSO s = Describe("Complete", none, unload);
  return s;
}
const SceneSO& SceneAssets::Settings() {
  // Its controls and assists pages open over the panel, which steps aside meanwhile.
  static const SceneSO s = Describe("Settings", none, unload, SubsceneStrategy::hide);
  return s;
}
const SceneSO& SceneAssets::Comic() {
  static const SceneSO s = Describe("Comic", full, unload);
  return s;
}
const SceneSO& SceneAssets::End() {
  static const SceneSO s = Describe("End", full, unload);
  return s;
}
const SceneSO& SceneAssets::Builder() {
  static const SceneSO s = Describe("Builder", full, unload);
  return s;
}
const SceneSO& SceneAssets::PcReminder() {
  static const SceneSO s = Describe("PcReminder", none, unload);
  return s;
}
const SceneSO& SceneAssets::Controls() {
  static const SceneSO s = Describe("Controls", none, unload);
  return s;
}
const SceneSO& SceneAssets::Assists() {
  static const SceneSO s = Describe("Assists", none, unload);
  return s;
}
const SceneSO& SceneAssets::Dummy() {
  static const SceneSO s = Describe("Dummy", none, unload);
  return s;
}

// A new scene must be added to this list as well: the loader makes one tree node per entry, and
// LoadSubScene logs an error for a scene without a node. The separate first member is the scene
// opened at start.
const SceneSettingsSO& SceneAssets::SceneSettings() {
  static const SceneSettingsSO s{&Splash(),
                                 {&Main(), &Splash(), &Menu(), &LevelSelect(), &Level(), &LevelBase(), &Complete(),
                                  &Settings(), &Comic(), &End(), &Builder(), &PcReminder(), &Controls(), &Assists(), &Dummy()}};
  return s;
}

const GlobalBuildSettingsSO& SceneAssets::GlobalBuildSettings() {
  static const GlobalBuildSettingsSO s{};
  return s;
}

const PersonalizedBuildSettingSO& SceneAssets::DefaultBuild() {
  static const PersonalizedBuildSettingSO s{&SceneSettings()};
  return s;
}

const PersonalizedBuildSettingsSO& SceneAssets::PersonalizedBuilds() {
  static const PersonalizedBuildSettingsSO s{{{&DefaultBuild(), true}}};
  return s;
}

const CurrentBuildSettingsSO& SceneAssets::CurrentBuildSettings() {
  static const CurrentBuildSettingsSO s{&GlobalBuildSettings(), &DefaultBuild()};
  return s;
}
