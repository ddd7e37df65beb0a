/*
 * Fills the panel from the selected level button and sets the play type that goes with it. Listen
 * subscribes to new selections and to the challenge toggle, then shows the present selection at
 * once. HandleSelectNew draws the level's picture and number and goes on to RedrawStats, which the
 * toggle also calls, so that the figures shown and CurrentLevel::playType change together.
 * ShowNothing is the other state, and _showsNothing tells Update which of the two is on display.
 * Parts that were not given are skipped.
 */
#include "menus/LevelInfoDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "level/BlueprintHolder.h"
#include "menus/LevelButton.h"
#include "menus/MenuArt.h"
#include "platform/Audio.h"
#include "platform/DeveloperMode.h"
#include "platform/FeaturesManager.h"
#include "play/CurrentLevel.h"
#include "play/LevelProgress.h"
#include "play/TimerManager.h"
#include "scenes/SceneAssets.h"

using namespace engine;
using namespace engine::ui;

namespace {
constexpr Vector3 STATS_PUNCH{-0.05f, 0.05f, 0};
}

void LevelInfoDisplay::Awake() { _player = InputMap::GetPlayer(0); }

void LevelInfoDisplay::OnEnable() { Listen(); }

// The panel is made before its parts are given to it: it listens again once they are.
void LevelInfoDisplay::Start() { Listen(); }

// Selections made before the panel was listening raise no event here, so the present one is read
// directly after subscribing.
void LevelInfoDisplay::Listen() {
  _onSelect = Subscription(LevelButton::OnSelectNew, [this](LevelButton* b) { HandleSelectNew(b); });
  if (Toggle* t = challengeToggle.Get()) _onToggle = Subscription(t->onValueChanged, [this](bool on) { HandleToggle(on); });
  if (LevelButton* selected = LevelButton::selectedLevelButton())
    HandleSelectNew(selected);
  else
    ShowNothing();
}

void LevelInfoDisplay::ShowNothing() {
  _levelButton.Reset();
  // Keeps Update from running this again on every frame while nothing is selected.
  _showsNothing = true;
  if (ui::Image* s = levelSilhuette.Get()) {
    s->sprite = nullptr;
    s->SetColor(Color::clear());
  }
  if (ui::Image* badge = levelBadge.Get()) badge->SetColor(MenuArt::LOCKED_BUTTON);
  if (Text* t = levelText.Get()) {
    // The term is set through LocalizedText, added on first use, because the same text later shows
    // a level number by another term.
    auto* localized = t->GetComponent<LocalizedText>();
    if (!localized) localized = t->gameObject().AddComponent<LocalizedText>();
    localized->SetTerm("LevelSelect/NoLevel");
    t->SetColor(DefaultControls::MUTED_INK);
  }
  if (GameObject* stats = statsArea.Get()) stats->SetActive(false);
  if (GameObject* challenge = challengeArea.Get()) challenge->SetActive(false);
  if (Text* t = notPlayedText.Get()) {
    t->gameObject().SetActive(true);
    if (auto* localized = t->GetComponent<LocalizedText>()) localized->SetTerm("LevelSelect/ChooseLevel");
  }
  if (Button* play = playButton.Get()) play->gameObject().SetActive(false);
}

void LevelInfoDisplay::OnDisable() {
  _onSelect.Reset();
  _onToggle.Reset();
}

void LevelInfoDisplay::OnDestroy() {
  for (Tween* t : {&_punch, &_thumbPunch, &_textPunch, &_statsPunch, &_challengePunch}) t->Kill();
}

void LevelInfoDisplay::Update() {
  // The shown button went with a redraw and no other took its place.
  if (!_showsNothing && !_levelButton.Get() && !LevelButton::selectedLevelButton()) ShowNothing();
  // The toggle flips only while it can be seen, so "Start" does nothing on a level whose challenge
  // mode is not offered, nor under another scene on top.
  if (_player && _player->GetButtonDown("Start") && IsTopScene(&SceneAssets::LevelSelect()))
    if (Toggle* t = challengeToggle.Get(); t && t->gameObject().activeInHierarchy()) t->SetIsOn(!t->isOn());
}

void LevelInfoDisplay::Activate() {
  LevelButton* selected = LevelButton::selectedLevelButton();
  if (!selected) return;
  // Ends a punch still under way before the next begins; otherwise quick repeats would start from
  // a half-punched scale and the panel could settle at the wrong size.
  _punch.Complete();
  _punch = Tween::PunchScale(transform(), {PANEL_PUNCH, PANEL_PUNCH, PANEL_PUNCH}, 0.2f, 10, 1).SetUpdate(true);
  selected->Click();
}

void LevelInfoDisplay::HandleSelectNew(LevelButton* button) {
  if (!button) {
    ShowNothing();
    return;
  }
  _levelButton = Ref<LevelButton>(button);
  _showsNothing = false;
  if (Button* play = playButton.Get()) play->gameObject().SetActive(true);
  // ShowNothing puts another term on this same text, so it has to be set back here.
  if (Text* t = notPlayedText.Get())
    if (auto* localized = t->GetComponent<LocalizedText>()) localized->SetTerm("LevelSelect/NotPlayed");
  Color icon = MenuArt::WorldColor(button->levelInfo().worldNum);
  if (ui::Image* s = levelSilhuette.Get()) {
    s->sprite = button->silhuetteSprite();
    // A button without a silhouette gives a null sprite; the image is then made clear instead of
    // showing as a plain white block.
    s->SetColor(s->sprite ? Color::white() : Color::clear());
    _thumbPunch.Complete();
    _thumbPunch = Tween::PunchScale(s->transform(), STATS_PUNCH, 0.2f, 10, 1).SetUpdate(true);
  }
  if (ui::Image* badge = levelBadge.Get()) badge->SetColor(icon);
  if (Text* t = levelText.Get()) {
    auto* localized = t->GetComponent<LocalizedText>();
    if (!localized) localized = t->gameObject().AddComponent<LocalizedText>();
    localized->SetTerm("LevelSelect/Level");
    // Level numbers count from 0 inside and from 1 on screen: levelNum 4 is shown as 5.
    localized->SetParameter("BUTTON_NUM", std::to_string(button->levelInfo().levelNum + 1));
    t->SetColor(icon);
    _textPunch.Complete();
    _textPunch = Tween::PunchScale(t->transform(), STATS_PUNCH, 0.2f, 10, 1).SetUpdate(true);
  }
  Toggle* toggle = challengeToggle.Get();
  RedrawStats(toggle && toggle->isOn());
}

void LevelInfoDisplay::HandleToggle(bool isOn) {
  Audio::Event("ui_challenge");
  // RedrawStats sets CurrentLevel::playType, so the button refreshes its play picture with the new
  // type already in place.
  RedrawStats(isOn);
  if (LevelButton* b = _levelButton.Get()) b->UpdatePlayButtonSprite();
}

void LevelInfoDisplay::RedrawStats(bool isChallengeMode) {
  LevelButton* button = _levelButton.Get();
  // Without a button or its progress the panel and the play type stay as they were.
  if (!button || !button->levelProgress()) return;
  const LevelProgress& progress = *button->levelProgress();
  bool completed = progress.levelStats.isCompleted;
  bool devMode = DeveloperMode::isDevMode;
  if (Toggle* t = challengeToggle.Get()) t->gameObject().SetActive(completed || devMode);
  // The toggle counts only on a completed level or in developer mode. Otherwise the world decides:
  // an uncompleted level in a world with hasStory gets story, in one without it replay, even if
  // the toggle was left on by the level before.
  if (completed || devMode)
    CurrentLevel::playType = isChallengeMode ? PlayType::challenge : PlayType::replay;
  else
    CurrentLevel::playType = BlueprintHolder::GetWorldInfo(button->levelInfo().worldNum).hasStory ? PlayType::story : PlayType::replay;

  const LevelStats& shown = isChallengeMode ? progress.levelStatsChallenge : progress.levelStats;
  FeaturesManager* features = FeaturesManager::instance();
  bool challengeOn = features && features->enableChallengeMode;
  GameObject* stats = statsArea.Get();
  GameObject* challenge = challengeArea.Get();
  // Both runs matter. A level completed normally but not yet in challenge mode, with the toggle
  // on, has completed true and shown.isCompleted false: it takes the second branch, which hides
  // the figures but keeps the challenge area, so the player can still switch back.
  if (completed && shown.isCompleted) {
    if (stats) {
      stats->SetActive(true);
      _statsPunch.Complete();
      _statsPunch = Tween::PunchScale(stats->transform(), STATS_PUNCH, 0.2f, 10, 1).SetUpdate(true);
    }
    if (challenge) {
      challenge->SetActive(challengeOn);
      _challengePunch.Complete();
      _challengePunch = Tween::PunchScale(challenge->transform(), STATS_PUNCH, 0.2f, 10, 1).SetUpdate(true);
    }
    if (Text* t = timeText.Get()) t->SetText(TimerManager::TimeToStringShort(shown.time));
    if (Text* t = realTimeText.Get()) t->SetText(TimerManager::TimeToStringShort(shown.realtime));
    if (Text* t = jumpText.Get()) t->SetText(std::to_string(shown.jumps));
    for (size_t i = 0; i < gemImages.size(); ++i)
      if (ui::Image* g = gemImages[i].Get()) {
        // The super gem outranks the single ones: once it is held, all the gem images show it,
        // whatever the gems array says.
        g->sprite = shown.superGem ? gemSuperCaptured : shown.gems[i] ? gemCaptured : gemNotCaptured;
        g->SetColor(Color::white());
      }
  } else if (completed) {
    if (stats) stats->SetActive(false);
    if (challenge) challenge->SetActive(challengeOn);
  } else {
    if (stats) stats->SetActive(false);
    if (challenge) challenge->SetActive(false);
  }
  // A line in the empty space tells the player there is nothing yet.
  if (Text* t = notPlayedText.Get()) t->gameObject().SetActive(!(stats && stats->activeSelf()));
}
