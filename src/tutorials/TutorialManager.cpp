/*
 * Turns level events into the life of one tutorial at a time. A story level's start looks up its
 * prefab by level number, instantiates it under this object and starts it once the camera has
 * stopped zooming; a level transition or the scene going invisible ends it. The running tutorial
 * and its messages are kept as Refs and checked at each use, since their objects can be gone by
 * then.
 */
#include "tutorials/TutorialManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "level/LevelGenerator.h"
#include "level/LevelSection.h"
#include "level/Prefab.h"
#include "play/CurrentLevel.h"
#include "play/InSceneLevel.h"
#include "tutorials/ShittyReminder.h"
#include "scenes/CameraManager.h"
#include "tutorials/LevelTutorial.h"
#include "tutorials/TutorialMessage.h"

using engine::Ref;

void TutorialManager::Awake() {
  instance = this;
  for (const TutorialPrefab& t : tutorialPrefabs) {
    if (!t.prefab) continue;
    // emplace keeps the entry already there, so of two tutorials for one level the first in the
    // list wins and the second is only logged.
    if (!_tutorialPrefabDictionary.emplace(t.levelInfo.ToInt(), t.prefab).second)
      engine::LogError("Two tutorials for level " + std::to_string(t.levelInfo.ToInt()));
  }
}

void TutorialManager::OnEnable() {
  _onStartNewLevel = engine::Subscription(InSceneLevel::OnStartNewLevel, [this] {
    if (CurrentLevel::playType == PlayType::story) StartTutorial(CurrentLevel::levelInfo());
  });
  _onLevelTransition = engine::Subscription(InSceneLevel::OnStartLevelTransition, [this] { EndTutorial(); });
  _onLevelInvisible = engine::Subscription(InSceneLevel::OnSceneInvisible, [this] {
    EndTutorial();
    if (ShittyReminder::instance) ShittyReminder::instance->Deactivate();
  });
}

void TutorialManager::OnDisable() {
  _onStartNewLevel.Reset();
  _onLevelTransition.Reset();
  _onLevelInvisible.Reset();
}

void TutorialManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void TutorialManager::StartTutorial(LevelInfo level) {
  if (!startTutorials) return;
  auto it = _tutorialPrefabDictionary.find(level.ToInt());
  if (it == _tutorialPrefabDictionary.end()) return;
  EndTutorial();  // a tutorial still running from before goes first
  engine::GameObject* object = it->second->Instantiate(&transform());
  object->SetActive(true);
  LevelTutorial* tutorial = object->GetComponent<LevelTutorial>();
  if (!tutorial) {
    engine::Destroy(object);
    return;
  }
  _currentLevelTutorial = Ref<LevelTutorial>(tutorial);
  // The tutorial is given its manager before the sequence below can start it.
  tutorial->Init(this);
  StartSequence(StartTutorialOnEndZoom());
}

engine::Sequence TutorialManager::StartTutorialOnEndZoom() {
  co_await engine::WaitUntil{[] { return !CameraManager::instance || !CameraManager::instance->isZooming; }};
  // Looked up again after the wait, because the tutorial may have gone while the camera was
  // zooming.
  if (LevelTutorial* t = _currentLevelTutorial.Get()) t->StartTutorial();
}

void TutorialManager::EndTutorial() {
  LevelTutorial* tutorial = _currentLevelTutorial.Get();
  if (!tutorial) return;
  // Also drops a start still waiting for the zoom, so an ended tutorial cannot begin afterwards.
  StopAllSequences();
  CloseMessages();
  tutorial->EndTutorial();
  _currentLevelTutorial = Ref<LevelTutorial>();
}

void TutorialManager::SendMessage(const TutorialMessageSO& message) {
  if (!messagePrefab) return;
  // One lesson at a time: the next message takes the place of the one before.
  CloseMessages();
  engine::GameObject* object = messagePrefab->Instantiate(messageParent ? &messageParent->transform() : &transform());
  object->SetActive(true);
  TutorialMessage* m = object->GetComponent<TutorialMessage>();
  if (!m) return;
  m->Initialize(message);
  _messages.emplace_back(m);
}

void TutorialManager::CloseMessages() {
  for (Ref<TutorialMessage>& m : _messages)
    if (TutorialMessage* open = m.Get()) open->Close();
  _messages.clear();
}

std::vector<TutorialMessage*> TutorialManager::messages() const {
  std::vector<TutorialMessage*> open;
  for (const Ref<TutorialMessage>& m : _messages)
    if (TutorialMessage* message = m.Get()) open.push_back(message);
  return open;
}

engine::Vector2 TutorialManager::LevelToWorld(engine::Vector2 level) const {
  LevelGenerator* g = levelGenerator.Get();
  LevelSection* section = g ? g->currentSection() : nullptr;
  // With the section at (0, 16), level point (0.4, 0.1) becomes (0.4, 16.1); with no generator or
  // section the point comes back unchanged.
  if (!section) return level;
  return engine::Vector2(section->transform().position()) + level;
}

engine::Camera* TutorialManager::LevelCamera() {
  if (CameraManager::instance)
    if (engine::Camera* c = CameraManager::instance->cam.Get()) return c;
  return engine::Camera::main();
}
