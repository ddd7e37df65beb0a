#pragma once
#include <deque>
#include <vector>

#include "comics/ComicStripSO.h"
#include "comics/Page.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class InputPlayer;
}
class Prefab;

// Turns the pages of the current strip: by dragging sideways (or a quick fling), by the arrow keys
// and the stick, and on by the confirm action. The pages are its children: the frames in order, then the closing page.
class Book : public engine::Behaviour {
 public:
  using State = BookState;
  static inline bool DEBUG = false;
  static inline engine::Event<const ComicStripSO*> OnLoad;

  static constexpr int MAX_DRAG_POSITIONS = 10;
  static constexpr float STICK_THRESHOLD = 0.3f;
  static constexpr float STICK_REPEAT = 0.4f;  // unscaled seconds between stick turns
  static constexpr float GRAB_FOLLOW = 0.9f, REST_FOLLOW = 0.1f;
  static constexpr float HINT_AMOUNT = 0.12f, HINT_TIME = 0.5f;
  static constexpr float PROMPT_PERIOD = 2.2f;  // unscaled seconds between prompts to turn
  // A press and release this close together and this still is a tap, turning by the side it hit.
  static constexpr float TAP_TIME = 0.3f, TAP_MOVE = 0.02f;
  static constexpr const char* SIRI_REMOTE = "bc043dba-df07-4135-929c-5b4398d29579";

  const ComicStripSO* currentComic = nullptr;
  const ComicStripSO* backupComic = nullptr;
  const Prefab* pagePrefab = nullptr;
  const Prefab* pageToNextPrefab = nullptr;
  float velocityThreshold = 0.02f;  // screen widths per frame
  float transitionSpeedSoundFactor = 10;
  float transition = 0;
  float animatedTransition = 0;

  void FlipToNextPage();
  void FlipToPreviousPage();
  void ActivateFlippable();
  void DespawnPages();
  void SetState(State s);

  State state() const { return _state; }
  int pageNumber() const { return _pageNumberInt; }
  int numberOfPages() const { return _numberOfPages; }
  float target() const { return _target; }
  bool isPageGrabbed() const { return _isPageGrabbed; }
  const std::vector<engine::Ref<Page>>& pages() const { return _pages; }
  // The prompt to turn ("next") is playing.
  bool nextFlag() const { return _nextFlag; }
  int hintsPlayed() const { return _hintsPlayed; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void LoadComic(const ComicStripSO& strip);
  void UpdateState();
  void UpdatePageTurn();
  void Release(float d);
  void SwitchPage();
  void PlayHint();
  bool ConfirmIsMine() const;
  Page* CurrentPage() const;
  bool OnLastPage() const { return _pageNumberInt >= _numberOfPages - 1; }

  std::vector<engine::Ref<Page>> _pages;
  int _numberOfPages = 0;
  int _pageNumberInt = 0;
  float _target = 0;
  bool _isPageGrabbed = false;
  float _pageGrabOffset = 0;
  std::deque<float> _lastYPositions;
  float _transitionSpeed = 0;
  float _lastPageTurnTime = -1000;
  State _state = State::inactive;
  engine::InputPlayer* _player = nullptr;
  bool _invertControls = false;
  bool _nextFlag = false;
  int _hintsPlayed = 0;
  float _nextPromptTime = 0;
  float _grabTime = 0;
  float _grabX = 0;
  engine::Tween _hint;
};
