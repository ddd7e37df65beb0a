/*
 * Draws a level button, decides whether its level is open and turns pointer, focus and stick input
 * into selecting or loading it. Initialize must come before Redraw, because Redraw looks up the
 * world and the progress by the stored level; the thumbnail follows a frame later in a sequence.
 * One static reference holds the selected button, so Select first deselects the previous one, and
 * only the selected button reads the controller. The editing commands change the blueprints first
 * and then redraw as much as the change touches: two buttons, the page or all pages.
 */
#include "menus/LevelButton.h"
#include "menus/InSceneLevelSelect.h"

#include "level/ColorManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputPlayer.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/Blueprint.h"
#include "level/BlueprintHolder.h"
#include "level/BlueprintToSprite.h"
#include "menus/LevelButtonAnimator.h"
#include "menus/LevelButtonSpawner.h"
#include "menus/LevelInfoDisplay.h"
#include "menus/MenuArt.h"
#include "menus/SwipeWorlds.h"
#include "menus/WorldButtonSpawner.h"
#include "platform/Audio.h"
#include "platform/DeveloperMode.h"
#include "play/CurrentLevel.h"
#include "play/LevelProgress.h"
#include "play/ProgressLoaderSaver.h"
#include "scenes/SceneAssets.h"
#include "scenes/SceneLoader.h"

using namespace engine;
using namespace engine::ui;

// --- Thumbnails ----------------------------------------------------------------------------------

SpritePtr LevelThumbnails::Generate(LevelInfo level, const BlueprintToSpriteOptionsSO& options) {
  // Created on the first call and then kept, so the returned sprites are rectangles within this
  // one texture.
  static TexturePtr texture;
  if (!texture) {
    texture = Texture::Create(engine::Image(BlueprintToSprite::FULL_DIM, BlueprintToSprite::FULL_DIM), FilterMode::point,
                              "LevelThumbnails");
  }
  std::shared_ptr<Blueprint> blueprint = BlueprintHolder::GetBlueprint(level);
  if (!blueprint) return nullptr;
  ThumbnailSprite made = BlueprintToSprite::Generate(*blueprint, options);
  if (!made) return nullptr;
  // The atlas counts rows from the bottom, textures from the top. The sprite keeps to the cells
  // the level draws, so that narrow levels fill their button.
  const RgbaImage& atlas = *made.texture;
  engine::Image& pixels = texture->EditImage();
  // The bounds start inverted, so the first visible pixel sets all four of them. If maxX is still
  // below minX after the loop, nothing in the slot was visible.
  int minX = made.x + made.width, minY = made.y + made.height, maxX = made.x - 1, maxY = made.y - 1;
  for (int y = made.y; y < made.y + made.height; ++y)
    for (int x = made.x; x < made.x + made.width; ++x) {
      const ::Color32& c = atlas.pixels[static_cast<size_t>(x + y * atlas.width)];
      // Row 0 of the atlas is the bottom one and lands in the last row of the texture: with a
      // height of 512, y = 0 is written to row 511.
      pixels.SetPixel(x, atlas.height - 1 - y, engine::Color32{c.r, c.g, c.b, c.a});
      if (c.a > 0) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
    }
  // An empty drawing takes the whole slot, since the inverted bounds would give a rectangle of
  // negative size.
  if (maxX < minX) minX = made.x, minY = made.y, maxX = made.x + made.width - 1, maxY = made.y + made.height - 1;
  // The flip turns the highest atlas row into the rectangle's start. With a height of 512, minY 10
  // and maxY 41, it starts at 512 - 1 - 41 = 470 and is 32 high.
  Rect rect{static_cast<float>(minX), static_cast<float>(atlas.height - 1 - maxY), static_cast<float>(maxX - minX + 1),
            static_cast<float>(maxY - minY + 1)};
  return Sprite::Create(texture, rect, {made.pivotX, made.pivotY}, 100, {}, "Thumbnail");
}

// --- LevelButton ---------------------------------------------------------------------------------

void LevelButton::Awake() {
  Selectable::Awake();
  _player = InputMap::GetPlayer(0);
  // The stick is read here, not by the event system's navigation.
  navigation.mode = NavigationMode::none;
}

void LevelButton::OnDestroy() {
  _selectFade.Kill();
  _selectScaleTween.Kill();
  _playPunch.Kill();
  _lockPunch.Kill();
  // Another button may have been selected since, and its selection must survive this one's
  // destruction.
  if (_selected.Get() == this) _selected.Reset();
  Selectable::OnDestroy();
}

void LevelButton::Initialize(int worldNum, int levelNum, LevelButtonSpawner* spawner) {
  _levelInfo = {worldNum, levelNum};
  _levelButtonSpawner = Ref<LevelButtonSpawner>(spawner);
  gameObject().SetName("Level " + std::to_string(worldNum) + "-" + std::to_string(levelNum));
}

void LevelButton::Redraw() {
  WorldInfo world = BlueprintHolder::GetWorldInfo(_levelInfo.worldNum);
  // Set before UpdateProgressStatus, which reads it. Developer mode wins over a custom world, so
  // at most one of the two groups of editing buttons is shown.
  _devMode = DeveloperMode::isDevMode ? DevMode::dev : world.isCustomWorld ? DevMode::custom : DevMode::none;
  if (GameObject* d = devButtons.Get()) d->SetActive(_devMode == DevMode::dev);
  if (GameObject* c = customButtons.Get()) c->SetActive(_devMode == DevMode::custom);
  UpdateProgressStatus();
  Color icon = MenuArt::WorldColor(_levelInfo.worldNum);
  if (Text* t = levelText.Get()) {
    // Levels count from 0 in the code and from 1 on the screen.
    t->SetText(std::to_string(_levelInfo.levelNum + 1));
    t->SetColor(icon);
  }
  if (ui::Image* s = selectedImage.Get()) {
    // The world's own selection ring where it has one; else the plain ring in its colour.
    SpritePtr ring = ColorManager::instance ? ColorManager::instance->GetSprite("iconSelect", _levelInfo.worldNum) : nullptr;
    if (ring) {
      s->sprite = ring;
      s->type = ImageType::simple;
    }
    // A ring sprite of the world's own stays white to keep its colours, while the plain one is
    // tinted. Either starts transparent, and Select fades it in.
    s->SetColor((ring ? Color::white() : icon).WithAlpha(0));
  }
  if (auto* body = GetComponentInChildren<LevelButtonAnimator>(true)) {
    body->Init(_levelInfo);
    body->MarkRedraw();
  }
}

// A level is open when the button is in an editing mode, when the level itself is completed, or
// when the one before it is: level 3 of a world needs level 2 of that world. Level 0 looks back to
// an earlier world instead.
void LevelButton::UpdateProgressStatus() {
  _levelProgress = ProgressLoaderSaver::GetLevelProgress(_levelInfo);
  _isLocked = false;
  bool open = false;
  const LevelSlice& slice = CurrentLevel::levelSlice();
  if (_devMode != DevMode::none || _levelProgress->levelStats.isCompleted) {
    if (ui::Image* star = starImage.Get()) star->gameObject().SetActive(_devMode == DevMode::none);
    open = true;
  } else {
    if (ui::Image* star = starImage.Get()) star->gameObject().SetActive(false);
    if (_levelInfo.levelNum == 0) {
      auto it = std::find(slice.worlds.begin(), slice.worlds.end(), _levelInfo.worldNum);
      if (it == slice.worlds.begin() || slice.worlds.empty()) {
        open = true;
      } else if (it != slice.worlds.end()) {
        // Level 0 of a later world opens with the last level of the world before it (the nearest
        // one the build holds: a slice may name worlds it has not). Otherwise it is locked like
        // any other level (rather than left clickable without a thumbnail).
        auto previous = it;
        while (previous != slice.worlds.begin() && BlueprintHolder::LevelCountOf(*(previous - 1)) <= 0) --previous;
        // The walk stops just after the nearest earlier world that has levels. With slice worlds
        // 1, 2 and 3, where 2 has none, level 0 of world 3 depends on the last level of world 1.
        // Reaching the start means no earlier world has levels to complete, so the level is open.
        if (previous == slice.worlds.begin()) {
          open = true;
        } else {
          int world = *(previous - 1);
          LevelInfo last{world, BlueprintHolder::LevelCountOf(world) - 1};
          open = ProgressLoaderSaver::GetLevelProgress(last)->levelStats.isCompleted;
        }
      } else {
        open = true;  // a world outside the slice (developer pages)
      }
    } else {
      open = ProgressLoaderSaver::GetLevelProgress({_levelInfo.worldNum, _levelInfo.levelNum - 1})->levelStats.isCompleted;
    }
  }
  _isLocked = !open;
  if (ui::Image* lock = lockedImage.Get()) lock->gameObject().SetActive(_isLocked);
  if (ui::Image* face = buttonImage.Get())
    face->SetColor(_isLocked ? MenuArt::LOCKED_BUTTON : MenuArt::WorldColor(_levelInfo.worldNum));
  // Hidden until DrawThumbnail has a sprite to show. A locked button does not start that sequence,
  // so it stays hidden there.
  if (ui::Image* s = silhuetteImage.Get()) s->gameObject().SetActive(false);
  if (!_isLocked) StartSequence(RedrawSpriteCr());
}

Sequence LevelButton::RedrawSpriteCr() {
  // Puts the thumbnail and the selection a frame after Redraw, outside the call that may be
  // building the whole page.
  co_await NextFrame{};
  DrawThumbnail();
  // An editing button is chosen only on the way back from its level's editor.
  bool chosen = _devMode == DevMode::none || InSceneLevelSelect::backFromEditor();
  // The button of the current level selects itself again, so a rebuilt page gets its selection
  // back, and the pager is sent to that level.
  if (chosen && _levelInfo == CurrentLevel::levelInfo()) {
    Select();
    if (LevelButtonSpawner* page = spawner())
      if (WorldButtonSpawner* owner = page->worldButtonSpawner())
        if (SwipeWorlds* swipe = owner->swipeWorlds.Get()) swipe->SwipeTo(_levelInfo, false, false);
  }
}

void LevelButton::DrawThumbnail() {
  _silhuetteSprite = LevelThumbnails::Generate(_levelInfo, blueprintToSpriteOptions);
  ui::Image* s = silhuetteImage.Get();
  if (!s || !_silhuetteSprite) return;  // keeps the template look
  s->sprite = _silhuetteSprite;
  s->SetColor(Color::white());
  // On the selected button the play symbol is shown instead; Deselect brings the thumbnail back.
  s->gameObject().SetActive(!isSelected());
}

void LevelButton::UpdatePlayButtonSprite() {
  ui::Image* play = playImage.Get();
  if (!play) return;
  play->sprite = CurrentLevel::playType == PlayType::challenge ? lonelynessSprite : playSprite;
}

// Selecting the selected button again is allowed and replays the sound and the punch. The lock is
// not checked here, so callers that must not select a locked level check it first.
void LevelButton::Select() {
  if (LevelButton* previous = _selected.Get(); previous && previous != this) previous->Deselect();
  Audio::Event("ui_select_general");
  // Set before the focus moves below, so that an OnSelect caused by that move finds this button
  // already selected and does not call Select again.
  _selected = Ref<LevelButton>(this);
  if (ui::Image* s = selectedImage.Get()) {
    _selectFade.Kill();
    _selectFade = Tween::Fade(*s, 1, selectTime).SetUpdate(true);
  }
  _selectScaleTween.Kill();
  _selectScaleTween = Tween::Scale(transform(), selectScale, selectTime).SetUpdate(true);
  if (ui::Image* s = silhuetteImage.Get()) s->gameObject().SetActive(false);
  if (RectTransform* c = playImageContainer.Get()) {
    c->gameObject().SetActive(true);
    UpdatePlayButtonSprite();
    _playPunch.Kill();
    // A killed punch can stop halfway, and the next one would then swing around the wrong size.
    c->transform().SetLocalScale({1, 1, 1});
    _playPunch = Tween::PunchScale(c->transform(), {PLAY_PUNCH, PLAY_PUNCH, PLAY_PUNCH}, 0.2f, 10, 1).SetUpdate(true);
  }
  // The controller focus follows the selection, so the frame and the helper keep to it.
  if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() != &gameObject())
    es->SetSelectedGameObject(&gameObject());
  // Raised last, so listeners find the selection, the focus and the play symbol already updated.
  OnSelectNew.Raise(this);
}

void LevelButton::Deselect() {
  // Select calls this on the old button before storing the new one, so the reference is briefly
  // empty between the two.
  if (_selected.Get() == this) _selected.Reset();
  if (ui::Image* s = selectedImage.Get()) {
    _selectFade.Kill();
    _selectFade = Tween::Fade(*s, 0, selectTime).SetUpdate(true);
  }
  _selectScaleTween.Kill();
  _selectScaleTween = Tween::Scale(transform(), 1, selectTime).SetUpdate(true);
  // An open level whose thumbnail could not be made has nothing to bring back, so the image stays
  // hidden.
  if (ui::Image* s = silhuetteImage.Get()) s->gameObject().SetActive(!_isLocked && _silhuetteSprite);
  if (RectTransform* c = playImageContainer.Get()) c->gameObject().SetActive(false);
}

void LevelButton::Click() {
  // Clicks during a scene change are dropped, so a second click does not start another load.
  if (SceneLoader::instance && SceneLoader::instance->isWorking()) return;
  if (_isLocked) {
    Audio::Event("ui_lock_locked");
    if (ui::Image* lock = lockedImage.Get()) {
      // Finishing the running wiggle first lets the new one start from the lock's resting angle;
      // quick repeated clicks would otherwise leave it tilted.
      _lockPunch.Complete();
      _lockPunch = Tween::PunchRotation(lock->transform(), LOCK_WIGGLE_DEGREES, LOCK_WIGGLE_TIME, 10, 1).SetUpdate(true);
    }
    return;
  }
  if (RectTransform* c = playImageContainer.Get()) {
    _playPunch.Complete();
    _playPunch = Tween::PunchScale(c->transform(), {CLICK_PUNCH, CLICK_PUNCH, CLICK_PUNCH}, 0.1f, 10, 1).SetUpdate(true);
  }
  // Set on the first click as well as the second, and before Select raises OnSelectNew, so
  // listeners already find this level as the current one. Select itself does not set it.
  CurrentLevel::SetLevel(_levelInfo);
  if (isSelected()) {
    Audio::Event("ui_select_general");
    // An editing button leads to the builder scene, any other to the level scene.
    const SceneSO* target = _devMode != DevMode::none ? builderScene : levelScene;
    if (target && SceneLoader::instance) SceneLoader::instance->LoadScene(target, true);
  } else {
    Select();
  }
}

void LevelButton::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) Click();
}

void LevelButton::OnSelect(BaseEventData& eventData) {
  Selectable::OnSelect(eventData);
  // Goto is selecting this button and HandleController has already timed the step. Going on would
  // push the input time ahead on every step and slow the repeat while the stick is held.
  if (_walking) return;
  // The push that brought the focus here is not also a step to the next level.
  if (_player && Vector2{_player->GetAxis("X"), _player->GetAxis("Y")}.magnitude() >= STICK_THRESHOLD)
    _lastControllerInput = Time::unscaledTime + FIRST_REPEAT_EXTRA;
  // A locked button can hold the focus without becoming the selected level.
  if (!isSelected() && !_isLocked) Select();
}

void LevelButton::Update() {
  Selectable::Update();
  if (_selected.Get() == this) HandleController();
}

void LevelButton::Goto(LevelButton* target, bool instantWorld) {
  if (!target) return;
  // Covers the focus change inside Select, which can call OnSelect on the target; the flag is
  // static because the target is a different button from the one taking the step.
  _walking = true;
  target->Select();
  _walking = false;
  if (LevelButtonSpawner* page = target->spawner())
    if (WorldButtonSpawner* owner = page->worldButtonSpawner())
      if (SwipeWorlds* swipe = owner->swipeWorlds.Get()) swipe->SwipeTo(target->levelInfo(), instantWorld, false);
}

void LevelButton::HandleController() {
  if (!_player || !IsTopScene(&SceneAssets::LevelSelect())) return;
  // Another control of the screen has the focus: the keys and the stick are its.
  EventSystem* es = EventSystem::current();
  if (es && es->currentSelectedGameObject() != &gameObject()) return;
  Vector2 stick{_player->GetAxis("X"), _player->GetAxis("Y")};
  float now = Time::unscaledTime;
  // A stick at rest resets the time to -1, which lets the next push through at once.
  if (stick.magnitude() < STICK_THRESHOLD) _lastControllerInput = -1;
  auto accept = [&](float wait) {
    if (now - _lastControllerInput <= wait) return false;
    // The first accepted push sets the time 0.15 s ahead, later ones set it to now. Held
    // vertically with a wait of 0.13 s, the second step comes after about 0.28 s and the following
    // ones about every 0.13 s.
    _lastControllerInput = _lastControllerInput < 0 ? now + FIRST_REPEAT_EXTRA : now;
    return true;
  };
  LevelButtonSpawner* page = spawner();
  if (!page) return;
  // Vertical is tested first and returns even when the step comes too early, so a diagonal push
  // walks the levels and not the worlds. Confirm is read only when neither axis is past the
  // threshold.
  if (std::abs(stick.y) > STICK_THRESHOLD) {
    if (!accept(VERTICAL_REPEAT)) return;
    int count = page->buttonCount();
    int sliceCount = CurrentLevel::levelSlice().numLevelsInWorld;
    int next;
    // Down raises the level number and wraps to 0, up lowers it and wraps to the end. With 10
    // buttons and a slice of 10, down from 9 gives 0 and up from 0 gives 9. A locked target leaves
    // the selection where it is.
    if (stick.y < -STICK_THRESHOLD)
      next = _levelInfo.levelNum + 1 < count ? _levelInfo.levelNum + 1 : 0;
    else
      next = _levelInfo.levelNum > 0 ? _levelInfo.levelNum - 1 : (sliceCount > 0 ? sliceCount : count) - 1;
    LevelButton* target = page->GetLevelButton({_levelInfo.worldNum, next});
    if (target && !target->isLocked()) Goto(target, true);
    return;
  }
  if (std::abs(stick.x) > STICK_THRESHOLD) {
    if (!accept(HORIZONTAL_REPEAT)) return;
    WorldButtonSpawner* owner = page->worldButtonSpawner();
    int world = _levelInfo.worldNum + (stick.x > 0 ? 1 : -1);
    LevelButtonSpawner* other = owner ? owner->GetLevelButtonSpawner(world) : nullptr;
    // There is no page on that side, so listeners are told which way the push went and the
    // selection stays.
    if (!other) {
      OnLeavePages.Raise(this, stick.x > 0 ? 1 : -1);
      return;
    }
    LevelButton* target = other->GetLevelButton({world, _levelInfo.levelNum});
    // The same level number is kept across worlds where it is open there: from level 4 to level 4,
    // else to level 0, which is taken without a lock check.
    if (!target || target->isLocked()) target = other->GetLevelButton({world, 0});
    if (target) Goto(target, false);
    return;
  }
  if (_player->GetButtonDown("Confirm")) Click();
}

// --- Editing (developer and custom worlds) -------------------------------------------------------

void LevelButton::MoveLevel(bool moveLeft) {
  LevelInfo other{_levelInfo.worldNum, _levelInfo.levelNum + (moveLeft ? -1 : 1)};
  if (!BlueprintHolder::DoesLevelExist(other)) return;
  if (!BlueprintHolder::SwapBlueprints(_levelInfo, other)) return;
  // The swap exchanges the blueprints while both buttons keep their numbers, so each has to be
  // drawn again.
  Redraw();
  if (LevelButtonSpawner* page = spawner())
    if (LevelButton* b = page->GetLevelButton(other)) b->Redraw();
}

void LevelButton::MoveWorld(bool moveLeft) {
  if (!BlueprintHolder::MoveBlueprintToWorld(_levelInfo, _levelInfo.worldNum + (moveLeft ? -1 : 1))) return;
  // The move touches two worlds, so redrawing this page alone would leave the other one outdated.
  if (LevelButtonSpawner* page = spawner()) page->RedrawAll();
}

void LevelButton::Duplicate() {
  if (!BlueprintHolder::DuplicateBlueprint(_levelInfo)) return;
  // The page's Redraw destroys its buttons, this one included, and builds new ones, so it has to
  // be the last step.
  if (LevelButtonSpawner* page = spawner()) page->Redraw();
}

void LevelButton::Remove() {
  // Only the third press deletes. The presses are counted on this button without a time limit, and
  // a rebuilt page starts again from 0.
  if (++_removeButton < REMOVE_PRESSES) return;
  _removeButton = 0;
  if (!BlueprintHolder::DeleteBlueprint(_levelInfo)) return;
  if (LevelButtonSpawner* page = spawner()) page->Redraw();
}
