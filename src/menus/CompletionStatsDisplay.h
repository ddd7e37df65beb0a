#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "play/LevelStats.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
class PauseAnimation;

// The completion panel after a replay or challenge win: this run's time, real time and shots
// against the stored best, the gems taken before (pale) and now (popping in one by one once the
// panel has slid in), marks for a best real time and for fewer shots than ever, and in challenge
// play the challenge badges. Replay and next-level buttons lead on.
class CompletionStatsDisplay : public engine::Behaviour {
 public:
  static constexpr int BEST_FONT_SIZE = 60;
  // {0} this run, {1} the best's size, {2} the best; a term, so a language may reorder it.
  static constexpr const char* FORMAT_TERM = "Complete/Stat";
  // {0} the level's par, {1} its size; shown after the shots when the level has a par.
  static constexpr const char* PAR_TERM = "Complete/Par";
  static constexpr float REVEAL_WAIT = 0.18f;
  static constexpr float CHALLENGE_WAIT = 0.2f;
  static constexpr float POP_SCALE = 1.6f;
  static constexpr float POP_TIME = 0.2f;
  static constexpr float SAME_REALTIME = 0.0001f;

  int bestFontSize = BEST_FONT_SIZE;
  engine::SpritePtr gemNotCaptured, gemPreviouslyCaptured, gemCaptured, gemSuper;
  engine::SpritePtr bestTimeSprite, bestRealtimeSprite, bestJumpsSprite;
  engine::Ref<engine::ui::Text> titleText;
  engine::Ref<engine::ui::Image> worldImage;
  engine::Ref<engine::ui::Text> timeText;
  engine::Ref<engine::ui::Image> timeImage;
  engine::Ref<engine::ui::Text> realTimeText;
  engine::Ref<engine::ui::Image> realtimeImage;
  engine::Ref<engine::ui::Text> jumpText;
  engine::Ref<engine::ui::Image> jumpImage;
  std::array<engine::Ref<engine::ui::Image>, LevelStats::GEM_COUNT> gemImages;
  std::vector<engine::Ref<engine::ui::Image>> challangeImages;
  engine::Ref<engine::ui::Button> nextLevelButton;
  engine::Ref<engine::ui::Button> replayButton;  // takes the focus when there is no next level
  engine::Ref<PauseAnimation> pauseAnimation;

  const LevelStats& currentStats() const { return _currentStats; }
  const LevelStats& previousStats() const { return _previousStats; }
  const LevelStats& bestStats() const { return _bestStats; }
  bool isRevealed() const { return _revealed; }

  // "{0}<color=#53B2FF> /</color> <size={1}><color=#FDF992>{2}</color></size>" filled in.
  static std::string FormatStat(const std::string& format, const std::string& run, int bestSize,
                                const std::string& best);

  void DoStats();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Sequence DoStatsCr();
  void Pop(engine::ui::Image* image, engine::SpritePtr sprite);
  void ShowTexts();

  LevelStats _currentStats;
  LevelStats _previousStats;
  LevelStats _bestStats;
  bool _revealed = false;
  engine::Subscription _onAppeared;
  engine::Subscription _onLocalize;
  std::vector<engine::Tween> _tweens;
};

// Marks the completion scene's panel.
class CompletionPanel : public engine::Behaviour {};
