/*
 * Builds the statistics page and keeps its stack of world cards. Build lays out the progress bar,
 * the masked scroll area and the lock card and links the last two to the spawner. Draw then
 * discards the old cards, makes one for each tracked world of the current slice that is complete,
 * and shows the lock card when there is none. It runs on enabling, on a save slot change while
 * enabled, and on the menu's visibility event.
 */
#include "menus/StatsSpawner.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/BlueprintHolder.h"
#include "menus/InSceneMenu.h"
#include "menus/PanelParts.h"
#include "menus/StatsCard.h"
#include "menus/StatsLock.h"
#include "menus/StatsProgress.h"
#include "menus/StatsScroll.h"
#include "play/CurrentLevel.h"
#include "play/ProgressLoaderSaver.h"

using namespace engine;
using namespace engine::ui;

void StatsSpawner::Awake() {
  _onMenuVisible = Subscription(InSceneMenu::OnSetVisible, [this] { Draw(); });
}

void StatsSpawner::OnEnable() {
  Draw();
  _onChangeSaveFile = Subscription(ProgressLoaderSaver::OnChangeSaveFile, [this] { Draw(); });
}

void StatsSpawner::OnDisable() { _onChangeSaveFile.Reset(); }

void StatsSpawner::Draw() {
  for (Ref<StatsCard>& card : _statsCards)
    if (StatsCard* c = card.Get()) {
      // Hidden at once, so an old card can't show among the new ones should its destruction come
      // later.
      c->gameObject().SetActive(false);
      Destroy(&c->gameObject());
    }
  _statsCards.clear();

  RectTransform* parent = cardsParent.Get();
  const LevelSlice& slice = CurrentLevel::levelSlice();
  float y = 0;
  for (const WorldInfo& world : BlueprintHolder::loadedWorlds()) {
    if (!world.trackStats || !parent) continue;
    if (std::find(slice.worlds.begin(), slice.worlds.end(), world.worldNum) == slice.worlds.end()) continue;
    int levels = BlueprintHolder::LevelCountOf(world.worldNum);
    WorldProgress progress = ProgressLoaderSaver::GetWorldProgress(world.worldNum);
    // A world of 20 levels needs 20 completed. The test for 0 is needed because an empty world
    // would otherwise count as complete.
    if (levels <= 0 || progress.levelsCompleted < levels) continue;
    // A template function, if set, replaces the built-in card; a null result skips the world
    // without taking up space.
    StatsCard* card = cardTemplate ? cardTemplate(parent) : StatsCard::Create(parent);
    if (!card) continue;
    if (auto* rt = card->GetComponent<RectTransform>()) {
      rt->SetAnchors({0.5f, 1}, {0.5f, 1});
      rt->SetPivot({0.5f, 1});
      rt->SetAnchoredPosition({0, -y});
      // Cards 560 high put the second one 560 plus the spacing below the first. The spacing is
      // added after the last card too and so counts towards the content's height.
      y += rt->sizeDelta().y + CARD_SPACING;
    }
    card->Init(progress);
    _statsCards.emplace_back(card);
  }
  // Only the height changes; the content's width comes from its stretched anchors.
  if (parent) parent->SetSizeDelta({parent->sizeDelta().x, y});
  // A move by 0 only clamps the offset to the new range, so a shorter list isn't left scrolled
  // past its end. It has to follow the resizing above.
  if (StatsScroll* s = scroll.Get()) s->ScrollBy(0);
  // The list is also empty when there is no parent for the cards, so the lock shows then too.
  if (GameObject* lock = lockCard.Get()) lock->SetActive(_statsCards.empty());
}

namespace {

constexpr float PROGRESS_HEIGHT = 230;
constexpr Vector2 BAR_SIZE{800, 56};
constexpr Vector2 LOCK_CARD_SIZE{860, 560};

void BuildProgress(RectTransform* page) {
  RectTransform* area = RectTransform::Create("Progress", page, false);
  // Anchored to both top corners with a width delta of 0, so the area is as wide as the page.
  area->SetAnchors({0, 1}, {1, 1});
  area->SetPivot({0.5f, 1});
  area->SetSizeDelta({0, PROGRESS_HEIGHT});
  Text* percent = PanelParts::Label(&area->transform(), "Stats/Progress", 110, PanelParts::NIGHT, true);
  RectTransform* pr = percent->rectTransform();
  pr->SetAnchors({0.5f, 1}, {0.5f, 1});
  pr->SetSizeDelta({800, 140});
  pr->SetAnchoredPosition({0, -80});

  // Half the bar's height as the radius, 28 of 56, rounds the ends fully.
  ui::Image* track = DefaultControls::CreateImage(&area->transform(), DefaultControls::RoundedSprite(BAR_SIZE.y / 2),
                                                  BAR_SIZE, DefaultControls::TRACK);
  track->type = ImageType::sliced;
  track->raycastTarget = false;
  track->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
  track->rectTransform()->SetAnchoredPosition({0, -190});
  // As large as the track; the fill amount decides how much of it shows, so one half shows 400 of
  // the 800 units.
  ui::Image* fill = DefaultControls::CreateImage(&track->transform(), PanelParts::Art("bar"), BAR_SIZE,
                                                 DefaultControls::FILL);
  fill->gameObject().SetName("Fill");
  fill->type = ImageType::filled;
  fill->fillMethod = FillMethod::horizontal;
  fill->raycastTarget = false;

  auto* progress = area->gameObject().AddComponent<StatsProgress>();
  progress->statsImage = fill;
  progress->localize = percent->GetComponent<LocalizedText>();
  // Activated last, because StatsProgress draws on enabling and needs its bar and text by then.
  area->gameObject().SetActive(true);
}

GameObject* BuildLockCard(RectTransform* viewport) {
  ui::Image* face = DefaultControls::CreatePanel(&viewport->transform(), LOCK_CARD_SIZE, PanelParts::NIGHT_LIGHT, 56);
  RectTransform* card = face->rectTransform();
  card->gameObject().SetName("Lock card");
  card->SetAnchors({0.5f, 1}, {0.5f, 1});
  card->SetPivot({0.5f, 1});
  card->SetAnchoredPosition({0, 0});
  card->gameObject().SetActive(false);
  auto* button = card->gameObject().AddComponent<Button>();
  button->targetGraphic = face;
  ui::Image* lock = PanelParts::Icon(&card->transform(), "lock", {220, 220});
  lock->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
  lock->rectTransform()->SetAnchoredPosition({0, -190});
  Text* text = PanelParts::Label(&card->transform(), "Stats/Locked", 50, Color::white(), true);
  text->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
  text->rectTransform()->SetSizeDelta({740, 200});
  text->rectTransform()->SetAnchoredPosition({0, -420});
  // On the same object as the Button, where StatsLock looks for it in Awake.
  card->gameObject().AddComponent<StatsLock>()->lockRect = lock->rectTransform();
  card->gameObject().SetActive(true);
  return &card->gameObject();
}

}  // namespace

StatsSpawner* StatsSpawner::Build(RectTransform* parent) {
  RectTransform* page = RectTransform::Create("StatsPage", parent, false);
  page->Stretch();
  BuildProgress(page);

  RectTransform* viewport = RectTransform::Create("Viewport", page);
  // Keeps 230 + 40 = 270 units free for the progress area and a gap.
  viewport->Stretch({0, 0}, {0, PROGRESS_HEIGHT + 40});
  viewport->gameObject().AddComponent<RectMask2D>();
  // The whole viewport catches drags, between the cards too.
  viewport->gameObject().AddComponent<ui::Image>()->SetColor(Color::clear());
  RectTransform* content = RectTransform::Create("Cards", viewport);
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, 0});
  auto* scroll = viewport->gameObject().AddComponent<StatsScroll>();
  scroll->content = content;
  scroll->viewport = viewport;

  auto* spawner = page->gameObject().AddComponent<StatsSpawner>();
  spawner->cardsParent = content;
  // A child of the viewport and not of the content, so it neither scrolls nor gets in the way of
  // the card stack's height.
  spawner->lockCard = BuildLockCard(viewport);
  spawner->scroll = scroll;
  // Enabling draws at once, so the content, the lock card and the scroll must be linked before
  // this.
  page->gameObject().SetActive(true);
  return spawner;
}
