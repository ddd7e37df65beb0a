/*
 * Builds the tutorials' objects in code. Prefabs pair a name with a builder that adds components
 * to a root object, and they live in static storage, so the plain pointers held by the tutorial
 * list and the manager stay valid for the run. BuildLevelParts puts these together for a level
 * scene: it fills in a manager, activates it, adds the reminder overlay and points the bubble's
 * hooks at that overlay. The order matters there, because objects are created inactive and
 * switched on only when their fields are set.
 */
#include "tutorials/TutorialTemplates.h"

#include <list>

#include "bubble/BubbleHooks.h"
#include "characters/CharacterTemplates.h"
#include "engine/core/GameObject.h"
#include "level/LevelGenerator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/Prefab.h"
#include "play/CurrentLevel.h"
#include "play/InSceneLevel.h"
#include "scenes/ScreenLayout.h"
#include "tutorials/JumpTutorial.h"
#include "tutorials/ShittyReminder.h"
#include "tutorials/TimedTutorial.h"
#include "tutorials/TutorialMessage.h"
#include "tutorials/WalljumpTutorial.h"

using namespace engine;
using namespace engine::ui;

namespace {

constexpr Color BOX = Color::FromRGB(0xFFF8F0, 0.94f);
constexpr Color BOX_EDGE = Color::FromRGB(0xFF7A59);
constexpr float EDGE = 6;
// The first two levels' lessons lie along the level's bottom wall (11 cells wide, two high).
constexpr Vector2 BAND_SIZE{10.2f, 1.8f};
// Across, 0.4 + 10.2 = 10.6 leaves 0.4 of the 11 cells free on either side; upwards, 0.1 + 1.8 =
// 1.9 stays within the two cells.
constexpr Vector2 BOTTOM_BAND_CORNER{0.4f, 0.1f};

const Prefab& JumpPrefab() {
  static const Prefab p("JumpTutorial", [](GameObject& root) {
    auto* t = root.AddComponent<JumpTutorial>();
    t->levelInfo = {1, 0};
    t->message1Time = TutorialTemplates::JUMP_MESSAGE1_TIME;
    // Over the floor under the two characters, clear of the room where the player aims and the
    // bubble flies, and of the pad's hint at the top.
    t->message1 = {"Tutorial/JumpAim", BOTTOM_BAND_CORNER, BAND_SIZE, "Tutorial/JumpAimKeys", "Tutorial/JumpAimPad"};
    // Keys and pad share one wording here: both release the shot by a button, whose label
    // TutorialMessage fills in.
    t->message2 = {"Tutorial/JumpRelease", BOTTOM_BAND_CORNER, BAND_SIZE, "Tutorial/JumpShoot", "Tutorial/JumpShoot"};
  });
  return p;
}

const Prefab& WalljumpPrefab() {
  static const Prefab p("WalljumpTutorial", [](GameObject& root) {
    auto* t = root.AddComponent<WalljumpTutorial>();
    t->levelInfo = {1, 1};
    // Over the double floor: the shot and the slide down the right wall stay in view.
    t->message1 = {"Tutorial/WallStick", BOTTOM_BAND_CORNER, BAND_SIZE};
    t->message2 = {"Tutorial/WallJump", BOTTOM_BAND_CORNER, BAND_SIZE};
  });
  return p;
}

const Prefab& TimedPrefab(const char* name, LevelInfo level, std::vector<TutorialMessageSO> messages,
                          std::vector<float> times) {
  // One template per level, kept for the run like the others (a list never moves its elements).
  static std::list<Prefab> kept;
  // The builder holds its own copies of the level and the lists, so it can run after this call's
  // parameters are gone.
  return kept.emplace_back(name, [level, messages, times](GameObject& root) {
    auto* t = root.AddComponent<TimedTutorial>();
    t->levelInfo = level;
    t->messages = messages;
    t->timeBetweenMessages = times;
  });
}

}  // namespace

const std::vector<TutorialPrefab>& TutorialTemplates::Tutorials() {
  // Each level number must agree in two places: here, where the manager looks it up, and in the
  // levelInfo its builder sets. Delays add up within a tutorial: the thorns message comes at 0.8 s
  // and the clean wall one 3.0 s later, at 3.8 s.
  static const std::vector<TutorialPrefab> tutorials{
      {{1, 0}, &JumpPrefab()},
      {{1, 1}, &WalljumpPrefab()},
      {{1, 5},
       &TimedPrefab("ThornsTutorial", {1, 5},
                    {{"Tutorial/Thorns", {3.05f, 7.1f}, {3.9f, 2.8f}}, {"Tutorial/CleanWall", {3.05f, 11.1f}, {3.9f, 2.8f}}},
                    {0.8f, 3.0f})},
      {{1, 6}, &TimedPrefab("PowerDropTutorial", {1, 6}, {{"Tutorial/PowerDrop", {5.1f, 6.1f}, {3.8f, 2.8f}}}, {0.8f})},
      {{1, 7}, &TimedPrefab("KeyTutorial", {1, 7}, {{"Tutorial/Key", {1.1f, 6.1f}, {7.8f, 2.8f}}}, {0.8f})},
  };
  return tutorials;
}

const Prefab& TutorialTemplates::MessagePrefab() {
  static const Prefab prefab("TutorialMessage", [](GameObject& root) {
    auto* message = root.AddComponent<TutorialMessage>();
    // The coral edge is the box; the cream panel and the text sit inside it.
    ui::Image* edge = DefaultControls::CreatePanel(&root.transform(), {100, 100}, BOX_EDGE, 40);
    edge->gameObject().SetName("Box");
    edge->raycastTarget = false;
    ui::Image* panel = DefaultControls::CreatePanel(&edge->transform(), {100, 100}, BOX, 36);
    panel->raycastTarget = false;
    panel->rectTransform()->SetAnchors({0, 0}, {1, 1});
    // With anchors stretched to the parent, the size delta is added to the parent's size: a box
    // 300 wide gives a panel of 300 - 12 = 288, which leaves 6 of the edge showing on each side.
    panel->rectTransform()->SetSizeDelta({-2 * EDGE, -2 * EDGE});
    panel->rectTransform()->SetAnchoredPosition({0, 0});
    Text* text = DefaultControls::CreateText(&edge->transform(), "", MESSAGE_MAX_FONT, DefaultControls::INK);
    text->raycastTarget = false;
    text->bold = true;
    text->bestFit = true;
    text->maxFontSize = MESSAGE_MAX_FONT;
    text->minFontSize = MESSAGE_MIN_FONT;
    text->rectTransform()->SetAnchors({0, 0}, {1, 1});
    // The same sum with the padding: a box 300 wide leaves 300 - 48 = 252 for the text, and best
    // fit picks a font size between the two limits.
    text->rectTransform()->SetSizeDelta({-2 * MESSAGE_PADDING, -2 * MESSAGE_PADDING});
    text->rectTransform()->SetAnchoredPosition({0, 0});
    message->text = text->gameObject().AddComponent<LocalizedText>();
    // TutorialMessage places and resizes this rectangle alone; the panel and the text follow
    // through their stretched anchors.
    message->box = edge->rectTransform();
  });
  return prefab;
}

namespace {

// A canvas over the whole screen whose child rectangle has its origin at the screen's
// bottom-left, in canvas units.
RectTransform* FullScreen(Canvas* canvas, const char* name) {
  GameObject* object = GameObject::Create(name, &canvas->transform());
  auto* rect = object->AddComponent<RectTransform>();
  // TutorialMessage::Place anchors its box at this rectangle's (0, 0) and gives it screen pixels
  // divided by the canvas scale, so this rectangle has to start in the screen's corner and cover
  // it.
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetPivot({0, 0});
  rect->SetSizeDelta({0, 0});
  rect->SetAnchoredPosition({0, 0});
  return rect;
}

ShittyReminder* BuildReminder() {
  ScreenFrame frame = ScreenLayout::CreateFrame("ReminderOverlay", Backdrop::none, TutorialTemplates::REMINDER_SORTING_ORDER);
  constexpr Vector2 PANEL{900, 300};
  ui::Image* panel = DefaultControls::CreatePanel(&frame.content->transform(), PANEL, BOX, 56);
  panel->raycastTarget = false;
  RectTransform* rect = panel->rectTransform();
  // Hangs from the middle of the bottom edge, with the panel's lower side 120 units above it.
  rect->SetAnchors({0.5f, 0}, {0.5f, 0});
  rect->SetPivot({0.5f, 0});
  rect->SetAnchoredPosition({0, 120});
  ui::Image* v27 = DefaultControls::CreateImage(&panel->transform(), nullptr, {220, 220});
  v27->raycastTarget = false;
  v27->preserveAspect = true;
  v27->rectTransform()->SetAnchors({0, 0.5f}, {0, 0.5f});
  v27->rectTransform()->SetAnchoredPosition({140, 10});
  Text* text = DefaultControls::CreateText(&panel->transform(), "", 50, DefaultControls::INK);
  text->raycastTarget = false;
  text->bestFit = true;
  text->maxFontSize = 50;
  text->minFontSize = 22;
  text->rectTransform()->SetAnchors({0, 0}, {1, 1});
  // Leaves the text 900 - 320 = 580 by 300 - 60 = 240, moved right below to clear the picture on
  // the left.
  text->rectTransform()->SetSizeDelta({-320, -60});
  text->rectTransform()->SetAnchoredPosition({130, 0});

  // Stays inactive until the canvas, text and pictures are set, so the reminder never wakes
  // without them.
  GameObject* object = GameObject::Create("Reminder", &frame.canvas->transform(), false);
  auto* reminder = object->AddComponent<ShittyReminder>();
  reminder->canvas = frame.canvas;
  reminder->localizer = text->gameObject().AddComponent<LocalizedText>();
  reminder->v27Image = v27;
  reminder->v27Top = CharacterTemplates::Art("zidi", {0.5f, 0});
  reminder->v27Speed = CharacterTemplates::Art("crush", {0.5f, 0});
  object->SetActive(true);
  return reminder;
}

}  // namespace

TutorialManager* TutorialTemplates::BuildLevelParts(LevelGenerator* generator) {
  ScreenFrame messages = ScreenLayout::CreateFrame("Tutorials", Backdrop::none, MESSAGES_SORTING_ORDER);
  // Inactive at first because the manager's Awake fills its dictionary from tutorialPrefabs; a
  // list set after that would not be read.
  GameObject* managerObject = GameObject::Create("TutorialManager", nullptr, false);
  auto* manager = managerObject->AddComponent<TutorialManager>();
  manager->messageParent = FullScreen(messages.canvas, "Messages");
  manager->tutorialPrefabs = Tutorials();
  manager->messagePrefab = &MessagePrefab();
  manager->levelGenerator = generator;
  managerObject->SetActive(true);

  // The result isn't needed here, as the hooks below reach the reminder through its static
  // instance.
  BuildReminder();
  // The hooks capture nothing and test the instance on each call, so they can be called when no
  // reminder exists and then do nothing or answer false.
  BubbleHooks::remindersApply = [] {
    return ShittyReminder::instance && CurrentLevel::levelInfo().worldNum == 1 &&
           CurrentLevel::playType == PlayType::story;
  };
  BubbleHooks::activateTopReminder = [] {
    if (ShittyReminder::instance) ShittyReminder::instance->ActivateTop();
  };
  BubbleHooks::activateSpeedReminder = [] {
    if (ShittyReminder::instance) ShittyReminder::instance->ActivateSpeed();
  };
  return manager;
}
