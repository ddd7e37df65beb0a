#include "menus/RestartGameButton.h"

#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "scenes/SceneAssets.h"

using namespace engine;

void RestartGameButton::Awake() {
  if (auto* b = GetComponent<ui::Button>()) {
    _button = Ref<ui::Button>(b);
    _clickToken = b->onClick.Subscribe([this] { Click(); });
  }
}

void RestartGameButton::OnDestroy() {
  if (ui::Button* b = _button.Get()) b->onClick.Unsubscribe(_clickToken);
}

void RestartGameButton::Click() {
  // Once: a second click in the frames before the load must not queue a second tree.
  if (_restarting) return;
  _restarting = true;
  // Between frames, not inside the click that the scene being replaced is still handling.
  SceneManager::LoadSceneAsync(SceneAssets::Main().buildName, LoadSceneMode::single);
}
