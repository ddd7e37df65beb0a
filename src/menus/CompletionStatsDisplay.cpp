/*
 * Fills a level-complete panel and then reveals the run's achievements one by one. OnEnable copies
 * the run's and the previous stats from StatsRecorder, sets texts, focus and the starting look of
 * the images, and listens for the panel's OnAppeared. DoStats then starts the DoStatsCr coroutine,
 * which pops captured gems, record marks and challenge images with pauses in between. Nothing is
 * filled in for a run that was not completed.
 */
#include "menus/CompletionStatsDisplay.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/PanelParts.h"
#include "menus/PauseAnimation.h"
#include "platform/Audio.h"
#include "platform/LocalizationManager.h"
#include "play/CurrentLevel.h"
#include "play/LevelPar.h"
#include "play/StatsRecorder.h"
#include "play/TimerManager.h"

using namespace engine;

// Replaces {0} with run, {1} with bestSize and {2} with best in one pass, so inserted text is not
// scanned again. The format "{0} ({2})" with run "12" and best "9" gives "12 (9)"; other braces
// such as {3} are copied unchanged.
std::string CompletionStatsDisplay::FormatStat(const std::string& format, const std::string& run, int bestSize,
                                               const std::string& best) {
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}') {
      char n = format[i + 1];
      if (n == '0' || n == '1' || n == '2') {
        out += n == '0' ? run : n == '1' ? std::to_string(bestSize) : best;
        i += 2;
        continue;
      }
    }
    out += format[i];
  }
  return out;
}

void CompletionStatsDisplay::OnEnable() {
  _currentStats = StatsRecorder::currentStats;
  _previousStats = StatsRecorder::previousStats;
  _revealed = false;
  if (!_currentStats.isCompleted) return;
  if (PauseAnimation* panel = pauseAnimation.Get()) {
    _onAppeared = Subscription(panel->OnAppeared, [this] { DoStats(); });
    if (panel->hasAppeared()) DoStats();
  }
  _bestStats = CurrentLevel::currentStats();
  if (ui::Image* w = worldImage.Get()) w->sprite = PanelParts::WorldIcon(CurrentLevel::levelInfo().worldNum, "iconComplete");
  ShowTexts();
  _onLocalize = Subscription(LocalizationManager::OnLocalizeEvent, [this] { ShowTexts(); });

  ui::Button* next = nextLevelButton.Get();
  bool hasNext = CurrentLevel::CheckNextLevel();
  if (next) next->SetInteractable(hasNext);
  // Focus goes to the replay button when there is no next level, as the next button is then not
  // interactable.
  ui::Button* focus = hasNext ? next : replayButton.Get();
  if (ui::EventSystem* es = ui::EventSystem::current(); es && focus) es->SetSelectedGameObject(&focus->gameObject());

  // Image i stands for gem i, so gemImages must not be longer than the gems of the stats. Gems
  // from before are shown as such until this run's are popped over them.
  for (size_t i = 0; i < gemImages.size(); ++i)
    if (ui::Image* g = gemImages[i].Get()) g->sprite = _previousStats.gems[i] ? gemPreviouslyCaptured : gemNotCaptured;
  for (auto* mark : {timeImage.Get(), realtimeImage.Get(), jumpImage.Get()})
    if (mark) mark->SetEnabled(false);
  bool challenge = CurrentLevel::playType == PlayType::challenge;
  for (Ref<ui::Image>& c : challangeImages)
    if (ui::Image* image = c.Get()) image->gameObject().SetActive(challenge);
  // Until the reveal they wait small and hidden.
  for (Ref<ui::Image>& c : challangeImages)
    if (ui::Image* image = c.Get()) image->transform().SetLocalScale({0, 0, 1});
}

void CompletionStatsDisplay::OnDisable() {
  _onAppeared.Reset();
  _onLocalize.Reset();
}

void CompletionStatsDisplay::OnDestroy() {
  // Tweens started by the reveal still point at the images' transforms, so they end with this
  // component.
  for (Tween& t : _tweens) t.Kill();
}

// Also runs on a language change, so it reads only the stored stats and rebuilds the texts whole.
void CompletionStatsDisplay::ShowTexts() {
  std::string format = LocalizationManager::Translate(FORMAT_TERM);
  if (ui::Text* t = timeText.Get())
    t->SetText(FormatStat(format, TimerManager::TimeToStringShort(_currentStats.time), bestFontSize,
                          TimerManager::TimeToStringShort(_bestStats.time)));
  if (ui::Text* t = realTimeText.Get())
    t->SetText(FormatStat(format, TimerManager::TimeToStringShort(_currentStats.realtime), bestFontSize,
                          TimerManager::TimeToStringShort(_bestStats.realtime)));
  if (ui::Text* t = jumpText.Get()) {
    std::string shots =
        FormatStat(format, std::to_string(_currentStats.jumps), bestFontSize, std::to_string(_bestStats.jumps));
    // The solver's fewest shots, for a story level that ships one.
    if (std::optional<int> par = LevelPar::Shots(CurrentLevel::levelInfo()))
      shots += " " + FormatStat(LocalizationManager::Translate(PAR_TERM), std::to_string(*par), bestFontSize, "");
    t->SetText(shots);
  }
}

void CompletionStatsDisplay::DoStats() {
  // Dropped first so that a second OnAppeared cannot start a second reveal.
  _onAppeared.Reset();
  StartSequence(DoStatsCr());
}

void CompletionStatsDisplay::Pop(ui::Image* image, SpritePtr sprite) {
  if (!image) return;
  image->sprite = std::move(sprite);
  image->SetEnabled(true);
  image->transform().SetLocalScale({POP_SCALE, POP_SCALE, 1});
  _tweens.push_back(Tween::Scale(image->transform(), 1, POP_TIME).SetEase(Ease::OutBack));
  Audio::Event("heart_count");
}

Sequence CompletionStatsDisplay::DoStatsCr() {
  if (!_currentStats.isCompleted) co_return;
  // One sprite is chosen for the whole row: collecting all GEM_COUNT gems gives each of them the
  // super one.
  SpritePtr gem = _currentStats.CollectedGems() == LevelStats::GEM_COUNT ? gemSuper : gemCaptured;
  for (size_t i = 0; i < gemImages.size(); ++i) {
    // A missed gem takes no wait, so the reveal has no gaps.
    if (!_currentStats.gems[i]) continue;
    co_await WaitSeconds{REVEAL_WAIT};
    Pop(gemImages[i].Get(), gem);
  }
  // Realtimes are floating-point, so matching the best means a difference below SAME_REALTIME
  // rather than equality.
  if (std::fabs(_currentStats.realtime - _bestStats.realtime) < SAME_REALTIME) {
    co_await WaitSeconds{REVEAL_WAIT};
    Pop(realtimeImage.Get(), bestRealtimeSprite);
  }
  // Only strictly fewer jumps earn the mark: 4 against a previous 5 does, 5 against 5 does not.
  if (_currentStats.jumps < _previousStats.jumps) {
    co_await WaitSeconds{REVEAL_WAIT};
    Pop(jumpImage.Get(), bestJumpsSprite);
  }
  bool challenge = CurrentLevel::playType == PlayType::challenge;
  if (challenge) co_await WaitSeconds{CHALLENGE_WAIT};
  for (Ref<ui::Image>& c : challangeImages) {
    ui::Image* image = c.Get();
    if (!image) continue;
    image->gameObject().SetActive(challenge);
    if (!challenge) continue;
    image->transform().SetLocalScale({1, 1, 1});
    _tweens.push_back(Tween::ShakePosition(image->transform(), 0.4f, 10, 20, 90, true));
    _tweens.push_back(Tween::PunchScale(image->transform(), Vector3{0.1f, 0.1f, 0.1f}, 0.2f, 10, 1));
    Audio::Event("ui_var_interact");
  }
  _revealed = true;
}
