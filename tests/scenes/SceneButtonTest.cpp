/*
 * Clicks scene buttons inside a small scene tree and judges the result from outside: by the
 * recorded audio events, the loader's working state, the current scene and the level state. The
 * fixture lists scenes A and B, builds a root with a transition overlay, adds an Audio object and
 * then empties the recorder. An accepted click leaves one ui_pop_up event, so counting that event
 * tells an accepted click from an ignored one. Loads run over several frames, so a test has to
 * call Finish before it looks at the current scene. Key triggers go through whole frames that
 * carry SDL events.
 */
#include "scenes/SceneButton.h"

#include <gtest/gtest.h>

#include "SceneTreeSupport.h"
#include "bubble/ShotTimeManager.h"
#include "engine/input/AppLifecycle.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/input/InputEvents.h"
#include "platform/Audio.h"
#include "play/CurrentLevel.h"
#include "scenes/TransitionCanvas.h"

using namespace engine;

namespace {

class SceneButtonTest : public SceneTreeTest {
 protected:
  void SetUp() override {
    SceneTreeTest::SetUp();
    a = Add("A");
    b = Add("B");
    // A and B are already in the settings here, so the loader finds them when the root scene
    // builds it.
    BuildRoot(true);
    GameObject::Create("Audio")->AddComponent<Audio>();
    Frame();
    // Drops whatever start-up recorded, so that the event lists in the tests begin empty.
    _audio.Clear();
  }
  // The object lands in the scene that is active at the time of the call, so a test that loads a
  // scene first gets a button that is destroyed with that scene. A null target gives a button
  // whose click opens no scene by itself.
  SceneButton* MakeButton(const SceneSO* target) {
    auto* rt = ui::RectTransform::Create("Button");
    rt->gameObject().AddComponent<ui::Button>();
    auto* sb = rt->gameObject().AddComponent<SceneButton>();
    sb->gotoScene = target;
    return sb;
  }
  // One frame with these SDL events.
  void FrameWith(std::initializer_list<SDL_Event> events) {
    // The events go in after the input starts its new frame and before the engine runs, so the
    // components see them within this same frame.
    Input::NewFrame();
    for (const SDL_Event& e : events) Input::HandleEvent(e);
    Engine::Frame(FRAME);
  }
  // Down and up take a frame each: the key is seen as pressed for one frame and is released again
  // before the next press.
  void PressKey(KeyCode key) {
    FrameWith({input_events::KeyDown(key)});
    FrameWith({input_events::KeyUp(key)});
  }

  const SceneSO* a = nullptr;
  const SceneSO* b = nullptr;
};

TEST_F(SceneButtonTest, AClickOpensTheSceneWithOrWithoutTransition) {
  for (bool transition : {false, true}) {
    SceneButton* button = MakeButton(a);
    button->doTransition = transition;
    // Goes through the UI button and not through SceneButton::Click, so the link between the two
    // components is tested as well.
    button->GetComponent<ui::Button>()->Press();
    EXPECT_TRUE(SceneLoader::instance->isWorking());
    ASSERT_TRUE(Finish());
    EXPECT_EQ(Current(), "A");
    // The cover stays up after a load that asked for one, so its state equals the flag of this
    // round.
    EXPECT_EQ(TransitionCanvas::instance->isActive(), transition);
    EXPECT_EQ(_audio.Events(), std::vector<std::string>{"ui_pop_up"});
    // Back to the root for the next round (uncovered).
    SceneLoader::instance->Back(false);
    ASSERT_TRUE(Finish());
    TransitionCanvas::instance->ActivateTransition(false, false);
    // Gives the cover time to go away before the next round presses a new button.
    Frames(40);
    _audio.Clear();
  }
}

TEST_F(SceneButtonTest, ClicksAreIgnoredWhileSomethingBlocksThem) {
  struct Case {
    const char* name;
    std::function<void(SceneButton*)> block;
  };
  const Case cases[] = {
      {"another scene is current", [this](SceneButton* s) { s->onlyClickableInThisScene = b; }},
      {"the loader works", [this](SceneButton*) { SceneLoader::instance->LoadScene(b, false); }},
      {"the transition works", [](SceneButton*) { TransitionCanvas::instance->ActivateTransition(true, false); }},
      {"its canvas group is not interactable",
       [](SceneButton* s) {
         auto* g = GameObject::Create("Group")->AddComponent<ui::CanvasGroup>();
         g->interactable = false;
         s->canvasGroupDependent = g;
       }},
      {"the button it follows is not interactable",
       [](SceneButton* s) {
         auto* other = GameObject::Create("Other")->AddComponent<ui::Button>();
         other->SetInteractable(false);
         s->dependentOnButtonInteractable = other;
       }},
  };
  for (const Case& c : cases) {
    SceneButton* button = MakeButton(a);
    c.block(button);
    // Cleared after the block is set up, so that a sound made by the setup cannot be counted as a
    // click.
    _audio.Clear();
    button->Click();
    EXPECT_EQ(_audio.CountEvent("ui_pop_up"), 0u) << c.name;
    ASSERT_TRUE(Finish());
    // Compares with A and not with Root, because the case with the busy loader rightly ends in B.
    EXPECT_NE(Current(), "A") << c.name;
    Destroy(&button->gameObject());
    // Undo what the case left behind.
    if (Current() != "Root") {
      SceneLoader::instance->LoadScene(root.get(), false);
      ASSERT_TRUE(Finish());
    }
    TransitionCanvas::instance->ActivateTransition(false, false);
    Frames(60);
  }
  // With every check passing the same button works.
  SceneButton* button = MakeButton(a);
  button->onlyClickableInThisScene = root.get();
  button->Click();
  ASSERT_TRUE(Finish());
  EXPECT_EQ(Current(), "A");
}

TEST_F(SceneButtonTest, ItSetsTheLevelPlayTypeAndSliceInThatOrder) {
  // Differs from both levels the click produces, so neither recorded entry can be mistaken for the
  // starting level.
  CurrentLevel::SetLevel({3, 3});
  SceneButton* button = MakeButton(nullptr);
  button->doesSetLevel = true;
  button->levelInfo = {2, 5};
  button->doesSetPlayType = true;
  button->playType = PlayType::challenge;
  button->doesSetLevelSlice = true;
  button->levelSlice = LevelSlice{{4}, 16};  // does not hold (2, 5): the level moves to (4, 0)
  std::vector<LevelInfo> changes;
  EventToken token = CurrentLevel::OnChangeCurrentLevel.Subscribe([&] { changes.push_back(CurrentLevel::levelInfo()); });
  button->Click();
  // The handler writes to a local vector by reference, so it must be gone before the test returns.
  CurrentLevel::OnChangeCurrentLevel.Unsubscribe(token);
  // The two entries show the order: (2, 5) comes from levelInfo, and (4, 0) from the slice that is
  // applied after it.
  EXPECT_EQ(changes, (std::vector<LevelInfo>{{2, 5}, {4, 0}}));
  EXPECT_EQ(CurrentLevel::playType, PlayType::challenge);
  EXPECT_EQ(CurrentLevel::levelSlice(), (LevelSlice{{4}, 16}));
  // Without a target nothing is loaded, but the click went through.
  EXPECT_EQ(_audio.CountEvent("ui_pop_up"), 1u);
  EXPECT_FALSE(SceneLoader::instance->isWorking());
}

TEST_F(SceneButtonTest, SoundsMusicAndPause) {
  auto* time = GameObject::Create("ShotTimeManager")->AddComponent<ShotTimeManager>();
  Audio::SetMusic(true);
  Frame();
  // Music is switched on and gets a frame before this, so the list compared below holds just what
  // the click caused.
  _audio.Clear();
  SceneButton* button = MakeButton(nullptr);
  button->triggerAudioEvent = "ui_select_general_bird";
  button->stopMusic = true;
  button->pauseOnTrigger = true;
  button->Click();
  // The whole list is compared, so the order counts too: the click sound, the button's own event,
  // then the music stop.
  EXPECT_EQ(_audio.Events(), (std::vector<std::string>{"ui_pop_up", "ui_select_general_bird", "ms_stop"}));
  EXPECT_EQ(time->timeScaleMode(), ShotTimeManager::TimeScale::stop);
}

TEST_F(SceneButtonTest, ThePunchRunsOnRealTimeAndEndsAtTheOldScale) {
  // Scaled time stands still at 0, so a punch that ran on it would never move. TearDown sets the
  // scale back to 1.
  Time::timeScale = 0;
  SceneButton* button = MakeButton(nullptr);
  button->Click();
  float smallest = 1;
  for (int i = 0; i < 15; ++i) {
    Frame();
    // Keeps the lowest scale over 15 frames, so the test does not depend on the exact frame of the
    // dip; it has to go more than 3% below 1.
    smallest = std::min(smallest, button->transform().localScale().x);
  }
  EXPECT_LT(smallest, 0.97f);
  // A second click in the middle of the punch does not leave the scale off.
  button->Click();
  Frames(3);
  // The scale is away from 1 at this point. A punch that took the current scale as its resting
  // scale would settle on the wrong value.
  button->Click();
  Frames(20);
  EXPECT_FLOAT_EQ(button->transform().localScale().x, 1);
  EXPECT_FLOAT_EQ(button->transform().localScale().y, 1);
}

// Each trigger clicks the button once; the escape triggers both fire on one press.
TEST_F(SceneButtonTest, KeysActionsAndThePauseOfTheAppClickIt) {
  struct Case {
    const char* name;
    std::function<void(SceneButton*)> configure;
    std::function<void()> act;
    // The number of ui_pop_up events that one call of act has to cause.
    size_t clicks;
  };
  const Case cases[] = {
      {"escape", [](SceneButton* s) { s->triggerOnEscape = true; }, [this] { PressKey(KeyCode::escape); }, 1},
      {"escape, Android flag", [](SceneButton* s) { s->triggerOnEscapeAndroidOnly = true; },
       [this] { PressKey(KeyCode::escape); }, 1},
      {"both escape flags",
       [](SceneButton* s) {
         s->triggerOnEscape = true;
         s->triggerOnEscapeAndroidOnly = true;
       },
       [this] { PressKey(KeyCode::escape); }, 2},
      {"no trigger set", [](SceneButton*) {}, [this] { PressKey(KeyCode::escape); }, 0},
      {"action A (Return)", [](SceneButton* s) { s->triggerOnButton = std::string("A"); },
       [this] { PressKey(KeyCode::returnKey); }, 1},
      {"second action Start (P)", [](SceneButton* s) { s->triggerOnButton2 = std::string("Start"); },
       [this] { PressKey(KeyCode::p); }, 1},
      {"escape while its group is not interactable",
       [](SceneButton* s) {
         s->triggerOnEscape = true;
         auto* g = GameObject::Create("Group")->AddComponent<ui::CanvasGroup>();
         g->interactable = false;
         s->canvasGroupDependent = g;
       },
       [this] { PressKey(KeyCode::escape); }, 0},
      {"the app is paused", [](SceneButton* s) { s->triggerOnPause = true; },
       [] {
         AppLifecycle::OnApplicationPause.Raise(true);
         // The app coming back is raised too, and the expected count stays 1: the return from the
         // pause must not click again.
         AppLifecycle::OnApplicationPause.Raise(false);
       },
       1},
      {"the app is paused, no trigger", [](SceneButton*) {},
       [] { AppLifecycle::OnApplicationPause.Raise(true); }, 0},
  };
  for (const Case& c : cases) {
    SceneButton* button = MakeButton(nullptr);
    c.configure(button);
    // Lets the new button run a frame with its flags set before the trigger arrives.
    Frame();
    _audio.Clear();
    c.act();
    EXPECT_EQ(_audio.CountEvent("ui_pop_up"), c.clicks) << c.name;
    Destroy(&button->gameObject());
    // The old button has to be gone before the next case, or it would answer the same key and
    // raise the count.
    Frame();
  }
}

TEST_F(SceneButtonTest, GoingUpTwoLevelsBacksOutInOneOperation) {
  ASSERT_TRUE(LoadAndFinish(a));
  ASSERT_TRUE(LoadAndFinish(b));
  Take();
  SceneButton* button = MakeButton(nullptr);
  // A Ref turns false once its object is destroyed, so it can be tested after the unload, when the
  // raw pointer can no longer be used.
  Ref<SceneButton> held(button);
  // Counted from the button's scene B: one level up is A, two levels up is the root.
  button->goUpSceneHierarchy = 2;
  button->Click();
  ASSERT_TRUE(Finish());
  // A single unloadComplete, for A, marks one operation; two separate steps back would also have
  // announced B.
  EXPECT_EQ(Take(), (std::vector<std::string>{"B hide", "A hide", "unloadComplete A"}));
  EXPECT_FALSE(held) << "the button was in B";
  EXPECT_EQ(Current(), "Root");
  // The button went with its scene; one at the root has nothing above it: the click loads nothing.
  SceneButton* atRoot = MakeButton(nullptr);
  atRoot->goUpSceneHierarchy = 2;
  atRoot->Click();
  EXPECT_FALSE(SceneLoader::instance->isWorking());
}

}  // namespace

namespace {

// A screen under the current one, or kept loaded while hidden, leaves the keys and pad buttons to
// the screen on top; its buttons answer again once it is on top itself.
TEST_F(SceneButtonTest, OnlyTheCurrentScenesButtonsAnswerKeysAndButtons) {
  ASSERT_TRUE(LoadAndFinish(a));
  SceneButton* underneath = MakeButton(nullptr);  // built into A, the active scene
  // If this button answered, the loader would start to work, which is what the checks below look
  // for.
  underneath->goUpSceneHierarchy = 1;
  underneath->triggerOnEscape = true;
  underneath->triggerOnButton = std::string("B");
  ASSERT_TRUE(LoadAndFinish(b));
  EXPECT_FALSE(underneath->AnswersNow());
  PressKey(KeyCode::escape);
  EXPECT_FALSE(SceneLoader::instance->isWorking());
  PressKey(KeyCode::backspace);  // the pad's "B" on a keyboard
  EXPECT_FALSE(SceneLoader::instance->isWorking());
  // Even a press on the UI button itself starts no load while B is on top.
  underneath->GetComponent<ui::Button>()->Press();
  EXPECT_FALSE(SceneLoader::instance->isWorking());
  EXPECT_EQ(Current(), "B");

  // Back in A, the same key goes up from A.
  SceneLoader::instance->Back(false);
  ASSERT_TRUE(Finish());
  ASSERT_EQ(Current(), "A");
  EXPECT_TRUE(underneath->AnswersNow());
  PressKey(KeyCode::escape);
  ASSERT_TRUE(Finish());
  EXPECT_EQ(Current(), "Root");
}

// Asking for the scene one is in loads nothing: a cover put up for it would never be lifted.
TEST_F(SceneButtonTest, OpeningTheCurrentSceneDoesNotCoverTheScreen) {
  ASSERT_TRUE(LoadAndFinish(a));
  SceneButton* again = MakeButton(a);
  again->doTransition = true;
  again->Click();
  ASSERT_TRUE(Finish());
  // Long enough for a cover that had been started by mistake to show up in the two checks below.
  Frames(40);
  EXPECT_EQ(Current(), "A");
  EXPECT_FALSE(TransitionCanvas::instance->isActive());
  EXPECT_FALSE(TransitionCanvas::instance->isWorking());
}

}  // namespace
