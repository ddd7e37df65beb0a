#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "level/LevelInfo.h"
#include "tutorials/TutorialMessageSO.h"

namespace engine {
class Camera;
}
namespace engine::ui {
class RectTransform;
}
class LevelGenerator;
class LevelTutorial;
class Prefab;
class TutorialMessage;

// A tutorial template: the level it teaches and the template of its behaviour.
struct TutorialPrefab {
  LevelInfo levelInfo;
  const Prefab* prefab = nullptr;
};

// In the level scene: starts the tutorial of a level when the level begins in story play (the
// level controller's OnStartNewLevel), shows its messages over the level, and ends it when the
// level makes way for the next one or is left.
class TutorialManager : public engine::Behaviour {
 public:
  static inline TutorialManager* instance = nullptr;
  // Off while levels are drawn for pictures of the levels alone (the level tour): no lessons.
  static inline bool startTutorials = true;

  engine::Ref<engine::ui::RectTransform> messageParent;  // covers the screen, origin bottom-left
  std::vector<TutorialPrefab> tutorialPrefabs;
  const Prefab* messagePrefab = nullptr;
  engine::Ref<LevelGenerator> levelGenerator;  // the level whose units messages are placed in

  void StartTutorial(LevelInfo level);
  void EndTutorial();
  // Closes the message showing, if any, and shows this one.
  void SendMessage(const TutorialMessageSO& message);
  // Closes the open messages (a lesson learnt).
  void CloseMessages();

  LevelTutorial* currentLevelTutorial() const { return _currentLevelTutorial.Get(); }
  std::vector<TutorialMessage*> messages() const;

  // Level units to world units: from the current section's origin.
  engine::Vector2 LevelToWorld(engine::Vector2 level) const;
  static engine::Camera* LevelCamera();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Sequence StartTutorialOnEndZoom();
  std::map<std::int64_t, const Prefab*> _tutorialPrefabDictionary;  // by LevelInfo::ToInt
  engine::Ref<LevelTutorial> _currentLevelTutorial;
  std::vector<engine::Ref<TutorialMessage>> _messages;
  engine::Subscription _onStartNewLevel, _onLevelTransition, _onLevelInvisible;
};
