/*
 * Builds the how-to-play screen and shows or hides it. Build lays out the title, tips, character
 * and OK button, then gives the controller its references. The canvas stays off until
 * SetVisibility turns it on, which also restarts the content's fade and starts the sequence that
 * moves the focus a frame later.
 */
#include "tutorials/InScenePcReminder.h"

#include "menus/Selector.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/SceneButton.h"
#include "scenes/ScreenLayout.h"
#include "scenes/TransitionCanvas.h"
#include "characters/CharacterTemplates.h"
#include "tutorials/Pulse.h"
#include "tutorials/ReminderOkButton.h"

using namespace engine;
using namespace engine::ui;

namespace {
constexpr float TITLE_Y = 560;
constexpr float FIRST_TIP_Y = 330;
// From 330 downwards the three tips land at 330, 140 and -50; each box is 20 units lower than the
// spacing, which keeps a gap between them.
constexpr float TIP_SPACING = 190;
constexpr float TIP_WIDTH = 860;
constexpr float OK_Y = -560;
constexpr float CHARACTER_Y = -300;
constexpr float BOB = 14;  // canvas units up and down
constexpr float BOB_TIME = 0.7f;
constexpr const char* TIPS[] = {"Reminder/PcDrag", "Reminder/PcRelease", "Reminder/PcAgain"};
}  // namespace

void InScenePcReminder::Awake() {
  if (Canvas* c = canvas.Get()) c->SetEnabled(false);
}

// The fade's callbacks hold a plain pointer to the canvas group, so the tween must not outlive
// this screen.
void InScenePcReminder::OnDestroy() { _fade.Kill(); }

SequenceHandle InScenePcReminder::SetVisibility(bool setVisible) {
  // Killed in both directions, so that an earlier fade can't write alpha against a new one. Hiding
  // leaves alpha where it stood, and the next showing starts it from 0 again.
  _fade.Kill();
  if (Canvas* c = canvas.Get()) c->SetEnabled(setVisible);
  if (setVisible) {
    if (CanvasGroup* g = content.Get()) {
      g->alpha = 0;
      _fade = Tween::To([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 1, FADE_IN_TIME)
                  .SetUpdate(true)
                  .SetTarget(g);
    }
    if (TransitionCanvas::instance) TransitionCanvas::instance->ActivateTransition(false, false);
  }
  return StartSequence(SetVisibilityCr(setVisible));
}

Sequence InScenePcReminder::SetVisibilityCr(bool setVisible) {
  // The focus moves a frame after the canvas is switched on. When hiding, the sequence ends after
  // this frame and leaves the selection alone.
  co_await NextFrame{};
  if (!setVisible) co_return;
  if (EventSystem* es = EventSystem::current())
    if (GameObject* selected = defaultSelected.Get()) es->SetSelectedGameObject(selected);
}

void InScenePcReminder::Build(Scene&) {
  ScreenFrame frame = ScreenLayout::CreateFrame("Reminder");
  ScreenLayout::CreateTitle(frame.content, "Reminder/HowToPlay", TITLE_Y);
  float y = FIRST_TIP_Y;
  for (const char* term : TIPS) {
    Text* tip = ScreenLayout::Localize(DefaultControls::CreateText(&frame.content->transform(), "", 52), term);
    tip->rectTransform()->SetSizeDelta({TIP_WIDTH, TIP_SPACING - 20});
    tip->rectTransform()->SetAnchoredPosition({0, y});
    y -= TIP_SPACING;
  }
  // The shooter bobs beside the tips, waiting for the player.
  ui::Image* zidi = DefaultControls::CreateImage(&frame.content->transform(), CharacterTemplates::Art("zidi", {0.5f, 0}), {200, 200});
  zidi->gameObject().SetName("Zidi");
  // The picture is decoration and must not catch pointer hits meant for the controls.
  zidi->raycastTarget = false;
  zidi->preserveAspect = true;
  zidi->rectTransform()->SetAnchoredPosition({0, CHARACTER_Y});
  for (const char* part : {"eyes_glad", "mouth_grin"}) {
    ui::Image* feature = DefaultControls::CreateImage(&zidi->transform(), CharacterTemplates::Art(part, {0.5f, 0}), {200, 200});
    feature->raycastTarget = false;
    feature->preserveAspect = true;
    // Anchors at the parent's corners with no extra size stretch each feature over the whole body
    // image; as its children they also follow the bob.
    feature->rectTransform()->SetAnchors({0, 0}, {1, 1});
    feature->rectTransform()->SetSizeDelta({0, 0});
    feature->rectTransform()->SetAnchoredPosition({0, 0});
  }
  auto* bob = zidi->gameObject().AddComponent<Pulse>();
  bob->pulseType = Pulse::PulseType::localY;
  // Pulse writes the curve's value as the position itself, so the keys hold full heights: -314 at
  // 0 s, -286 at 0.7 s and -314 at 1.4 s. The first and last keys match, so the loop has no jump.
  bob->animationCurve = AnimationCurve({Keyframe(0, CHARACTER_Y - BOB), Keyframe(BOB_TIME, CHARACTER_Y + BOB),
                                        Keyframe(2 * BOB_TIME, CHARACTER_Y - BOB)});
  bob->animationCurve.postWrapMode = WrapMode::Loop;

  // OK leads back where the screen was opened from, also on escape and pad "B".
  SceneButton* ok = ScreenLayout::CreateSceneButton(frame.content, "Back", "Reminder/Ok", OK_Y, nullptr, false);
  ok->goUpSceneHierarchy = 1;
  ok->triggerOnEscape = true;
  ok->gameObject().AddComponent<ReminderOkButton>();

  GameObject& root = frame.canvas->gameObject();
  auto* controller = root.AddComponent<InScenePcReminder>();
  controller->canvas = frame.canvas;
  controller->content = frame.contentGroup;
  controller->defaultSelected = Ref<GameObject>(&ok->gameObject());
  // Keys and pads see where the focus is.
  Selector::Create(frame.content);
  // Awake can't switch the canvas off if it runs before the reference is assigned above, so it is
  // done here as well.
  frame.canvas->SetEnabled(false);
}
