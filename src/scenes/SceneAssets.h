#pragma once
#include "scenes/BuildSettingsSO.h"
#include "scenes/SceneSO.h"

// The game's scene descriptions and build settings, authored here once; everything refers to them
// by address. Names are the engine's scene names (the builders registered by RegisterGameScenes).
class SceneAssets {
 public:
  static const SceneSO& First();  // opens Main; not part of the tree
  static const SceneSO& Main();   // the root
  static const SceneSO& Splash();
  static const SceneSO& Menu();
  static const SceneSO& LevelSelect();
  static const SceneSO& Level();
  static const SceneSO& LevelBase();
  static const SceneSO& Complete();
  static const SceneSO& Settings();  // pause and settings
  static const SceneSO& Comic();
  static const SceneSO& End();
  static const SceneSO& Builder();  // the level editor
  static const SceneSO& PcReminder();
  static const SceneSO& Controls();  // the settings' controls page
  static const SceneSO& Assists();   // the settings' assists page
  static const SceneSO& Dummy();

  static const SceneSettingsSO& SceneSettings();
  static const GlobalBuildSettingsSO& GlobalBuildSettings();
  static const PersonalizedBuildSettingSO& DefaultBuild();
  static const PersonalizedBuildSettingsSO& PersonalizedBuilds();
  static const CurrentBuildSettingsSO& CurrentBuildSettings();
};
