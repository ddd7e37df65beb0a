/*
 * Loads the scene named by mainSceneName as the only open scene.
 */
#include "scenes/LoadMain.h"

#include "engine/core/SceneManager.h"

void LoadMain::Start() { engine::SceneManager::LoadScene(mainSceneName, engine::LoadSceneMode::single); }
