/*
 * Builds one world's statistics card and fills it from its own copy of the world's progress.
 * Create assembles the parts and links them to the component; Init then stores the figures and
 * calls Redraw, which sets the texts, the pictures and the challenge row from that copy. While
 * enabled, the card also redraws on a language change. Clicks on its button end in Click, which
 * punches the world's picture and plays a sound.
 */
#include "menus/StatsCard.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/PanelParts.h"
#include "platform/Audio.h"
#include "platform/FeaturesManager.h"
#include "platform/LocalizationManager.h"
#include "play/TimerManager.h"

using namespace engine;
using namespace engine::ui;

void StatsCard::Awake() {
  if (auto* b = GetComponent<Button>()) {
    _button = Ref<Button>(b);
    // The callback holds a bare this, so OnDestroy has to take it off the button again if the
    // button still exists.
    _clickToken = b->onClick.Subscribe([this] { Click(); });
  }
}

void StatsCard::OnDestroy() {
  if (Button* b = _button.Get()) b->onClick.Unsubscribe(_clickToken);
  _punch.Kill(true);
}

void StatsCard::OnEnable() {
  // Enabling only subscribes and draws nothing: Create activates the card before Init has given it
  // figures.
  _onLocalize = Subscription(LocalizationManager::OnLocalizeEvent, [this] { Redraw(); });
}

void StatsCard::OnDisable() { _onLocalize.Reset(); }

void StatsCard::Init(const WorldProgress& worldProgress) {
  // Kept as a copy, so a later language change can redraw without asking the caller again.
  _worldProgress = worldProgress;
  gameObject().SetName("World " + std::to_string(worldProgress.worldNum));
  Redraw();
}

// Each target is checked before use, so a card without one of the parts skips just that part.
void StatsCard::Redraw() {
  const WorldProgress& w = _worldProgress;
  auto fraction = [](int a, int b) { return std::to_string(a) + "/" + std::to_string(b); };
  if (Text* t = titleText.Get()) t->SetText(PanelParts::Format("Stats/World", std::to_string(w.worldNum)));
  // In a world of 20 levels, 75 gems read "75/120", as 20 levels hold 6 each; the challenges below
  // count against the 20 levels.
  if (Text* t = gemsText.Get()) t->SetText(fraction(w.gems, w.levelsInWorld * GEMS_PER_LEVEL));
  if (Text* t = challengeText.Get()) t->SetText(fraction(w.challengesCompleted, w.levelsInWorld));
  if (Text* t = timeText.Get()) t->SetText(TimerManager::TimeToStringLong(w.totalTime));
  if (Text* t = realtimeText.Get()) t->SetText(TimerManager::TimeToStringLong(w.totalRealtime));
  if (Text* t = jumpText.Get()) t->SetText(std::to_string(w.totalJumps));
  if (ui::Image* organ = organImage.Get()) organ->sprite = PanelParts::WorldIcon(w.worldNum, "iconStats");
  FeaturesManager* features = FeaturesManager::instance();
  // The rows have fixed heights on the card, so hiding this one leaves its place empty and moves
  // no other row.
  if (GameObject* area = challengeArea.Get()) area->SetActive(features && features->enableChallengeMode);
  // With 20 levels the super picture needs 2 * 20 = 40 super gems.
  if (ui::Image* gem = gemImage.Get())
    if (w.superGems >= SUPER_GEMS_PER_LEVEL * w.levelsInWorld && superGemSprite) gem->sprite = superGemSprite;
}

void StatsCard::Click() {
  ui::Image* organ = organImage.Get();
  if (organ) {
    // A punch still running is ended first, so quick taps don't run two punches on the same
    // picture.
    _punch.Kill(true);
    _punch = Tween::PunchScale(organ->transform(), Vector3{0.2f, 0.2f, 0.2f}, 0.1f, 10, 1).SetUpdate(true);
  }
  Audio::Event("ui_var_interact");
}

namespace {

// Distances down from the card's top: the five rows lie at 200, 270, 340, 410 and 480, within the
// card's height of 560.
constexpr float ROW_Y0 = 200;
constexpr float ROW_STEP = 70;

Text* Value(RectTransform* card, const std::string& name, float y) {
  Text* t = DefaultControls::CreateText(&card->transform(), "", 48, Color::white());
  t->gameObject().SetName(name);
  t->bold = true;
  t->alignH = TextAlignH::right;
  t->raycastTarget = false;
  RectTransform* rt = t->rectTransform();
  rt->SetAnchors({0.5f, 1}, {0.5f, 1});
  rt->SetSizeDelta({380, 64});
  // Positions grow upwards from the top anchor, hence the minus.
  rt->SetAnchoredPosition({180, -y});
  return t;
}

// The term serves both as the caption's text key and as the stem of the object names. The value
// text comes back through the pointer, which must not be null; the returned row holds icon,
// caption and value, so hiding it hides all three.
GameObject* StatRow(RectTransform* card, const std::string& term, const std::string& icon, float y, Text** value) {
  RectTransform* row = RectTransform::Create(term + " row", card);
  // Stretched over the whole card, so the children's top anchors are the card's own top.
  row->Stretch();
  ui::Image* image = PanelParts::Icon(&row->transform(), icon, {64, 64});
  RectTransform* ir = image->rectTransform();
  ir->SetAnchors({0.5f, 1}, {0.5f, 1});
  ir->SetAnchoredPosition({-360, -y});
  Text* caption = PanelParts::Label(&row->transform(), term, 40, PanelParts::BLUE, true);
  caption->alignH = TextAlignH::left;
  RectTransform* cr = caption->rectTransform();
  cr->SetAnchors({0.5f, 1}, {0.5f, 1});
  // Caption and value boxes are 380 wide but only 300 apart, so they overlap by 80; the left and
  // right alignments keep short texts clear of each other.
  cr->SetSizeDelta({380, 64});
  cr->SetAnchoredPosition({-120, -y});
  *value = Value(row, term + " value", y);
  return &row->gameObject();
}

}  // namespace

StatsCard* StatsCard::Create(RectTransform* parent) {
  ui::Image* face = DefaultControls::CreatePanel(&parent->transform(), {WIDTH, HEIGHT}, PanelParts::NIGHT_LIGHT, 56);
  RectTransform* card = face->rectTransform();
  // Stays inactive until the parts are linked. The Button has to be on this same object by then,
  // because Awake looks for it there.
  card->gameObject().SetActive(false);
  auto* button = card->gameObject().AddComponent<Button>();
  button->targetGraphic = face;
  auto* c = card->gameObject().AddComponent<StatsCard>();

  ui::Image* organ = PanelParts::Icon(&card->transform(), "world_heart", {120, 120});
  organ->rectTransform()->SetAnchors({0, 1}, {0, 1});
  organ->rectTransform()->SetAnchoredPosition({100, -90});
  Text* title = DefaultControls::CreateText(&card->transform(), "", 64, Color::white());
  title->gameObject().SetName("Title");
  title->bold = true;
  title->alignH = TextAlignH::left;
  title->raycastTarget = false;
  RectTransform* tr = title->rectTransform();
  tr->SetAnchors({0, 1}, {0, 1});
  // The pivot on the left edge makes x = 190 the place where the title begins, beside the world's
  // picture.
  tr->SetPivot({0, 0.5f});
  tr->SetSizeDelta({520, 90});
  tr->SetAnchoredPosition({190, -90});
  ui::Image* gem = PanelParts::Icon(&card->transform(), "gem", {90, 90});
  gem->gameObject().SetName("Gem");
  gem->rectTransform()->SetAnchors({1, 1}, {1, 1});
  gem->rectTransform()->SetAnchoredPosition({-90, -90});

  // Unset until the StatRow calls below fill them in; they are read only after that.
  Text *gems, *challenges, *time, *realtime, *jumps;
  StatRow(card, "Stats/Gems", "gem", ROW_Y0, &gems);
  GameObject* challengeArea = StatRow(card, "Stats/Challenges", "challenge", ROW_Y0 + ROW_STEP, &challenges);
  StatRow(card, "Stats/Time", "clock", ROW_Y0 + 2 * ROW_STEP, &time);
  StatRow(card, "Stats/RealTime", "stopwatch", ROW_Y0 + 3 * ROW_STEP, &realtime);
  StatRow(card, "Stats/Jumps", "shot", ROW_Y0 + 4 * ROW_STEP, &jumps);

  c->superGemSprite = PanelParts::Art("gem_super");
  c->titleText = title;
  c->gemsText = gems;
  c->challengeText = challenges;
  c->timeText = time;
  c->realtimeText = realtime;
  c->jumpText = jumps;
  c->organImage = organ;
  c->challengeArea = challengeArea;
  c->gemImage = gem;
  card->gameObject().SetActive(true);
  return c;
}
