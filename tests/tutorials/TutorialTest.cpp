#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bubble/Bubble.h"
#include "bubble/ShotManager.h"
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/storage/Paths.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "level/Prefab.h"
#include "scenes/SceneHooks.h"
#include "scenes/ScreenLayout.h"
#include "support/EngineTest.h"
#include "support/PathsGuard.h"
#include "support/TempDir.h"
#include "tutorials/JumpTutorial.h"
#include "tutorials/ShittyReminder.h"
#include "tutorials/TimedTutorial.h"
#include "tutorials/TutorialManager.h"
#include "tutorials/TutorialMessage.h"
#include "tutorials/TutorialTemplates.h"
#include "tutorials/WalljumpTutorial.h"

using namespace engine;

namespace {

const TutorialMessageSO FIRST{"Tutorial/JumpAim", {1, 8}, {8, 2}};
const TutorialMessageSO SECOND{"Tutorial/JumpRelease", {2, 5}, {6, 1.5f}};

class TutorialTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetSize(540, 960);
    GameObject* camObject = GameObject::Create("Camera");
    camObject->transform().SetLocalPosition({5.5f, 8, -10});
    _cam = camObject->AddComponent<Camera>();
    _cam->orthographicSize = 10;
    ScreenFrame frame = ScreenLayout::CreateFrame("Tutorials", Backdrop::none, 1);
    GameObject* parent = GameObject::Create("Messages", &frame.canvas->transform());
    auto* rect = parent->AddComponent<ui::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta({0, 0});
    GameObject* object = GameObject::Create("TutorialManager", nullptr, false);
    _manager = object->AddComponent<TutorialManager>();
    _manager->messageParent = rect;
    _manager->messagePrefab = &TutorialTemplates::MessagePrefab();
  }
  // The manager wakes with these templates.
  void Start(std::vector<TutorialPrefab> tutorials) {
    _manager->tutorialPrefabs = std::move(tutorials);
    _manager->gameObject().SetActive(true);
  }
  // The boxes on the screen, closed ones gone at the end of their frame.
  size_t BoxesShown() const { return _manager->messageParent->transform().children().size(); }
  std::vector<std::string> Terms() const {
    std::vector<std::string> terms;
    for (TutorialMessage* m : _manager->messages()) terms.push_back(m->text->term());
    return terms;
  }
  Camera* _cam = nullptr;
  TutorialManager* _manager = nullptr;
};

const Prefab& JumpFixture() {
  static const Prefab p("Jump", [](GameObject& root) {
    auto* t = root.AddComponent<JumpTutorial>();
    t->levelInfo = {3, 2};
    t->message1 = FIRST;
    t->message2 = SECOND;
    t->message1Time = 1;
  });
  return p;
}

const Prefab& TimedFixture() {
  static const Prefab p("Timed", [](GameObject& root) {
    auto* t = root.AddComponent<TimedTutorial>();
    t->levelInfo = {3, 3};
    t->messages = {FIRST, SECOND};
    t->timeBetweenMessages = {0.5f, 1.0f};
  });
  return p;
}

}  // namespace

// Every world-1 tutorial of the game, by level, and a level without one.
TEST_F(TutorialTest, ALevelWithoutATutorialStartsNoneAndShowsNothing) {
  Start(TutorialTemplates::Tutorials());
  _manager->StartTutorial({1, 2});
  RunFrames(600);
  EXPECT_EQ(_manager->currentLevelTutorial(), nullptr);
  EXPECT_TRUE(_manager->messages().empty());

  const struct {
    LevelInfo level;
    std::vector<std::string> firstTerms;  // after a few seconds without input
  } cases[] = {{{1, 0}, {"Tutorial/JumpAim"}},
               {{1, 1}, {"Tutorial/WallStick"}},
               {{1, 5}, {"Tutorial/CleanWall"}},  // in the place of the first
               {{1, 6}, {"Tutorial/PowerDrop"}},
               {{1, 7}, {"Tutorial/Key"}}};
  for (const auto& c : cases) {
    _manager->StartTutorial(c.level);
    ASSERT_NE(_manager->currentLevelTutorial(), nullptr) << c.level.ToString();
    EXPECT_EQ(_manager->currentLevelTutorial()->levelInfo, c.level);
    RunFrames(300);
    EXPECT_EQ(Terms(), c.firstTerms) << c.level.ToString();
    _manager->EndTutorial();
    RunFrames(1);
    EXPECT_EQ(_manager->currentLevelTutorial(), nullptr);
    EXPECT_TRUE(_manager->messages().empty());
  }
  EXPECT_TRUE(_manager->transform().children().empty());  // each tutorial went with its messages
}

TEST_F(TutorialTest, TheJumpTutorialIgnoresASwipeBeforeItsFirstMessageAndAnswersTheFirstAfter) {
  Start({{{3, 2}, &JumpFixture()}});
  _manager->StartTutorial({3, 2});
  RunFrames(30);
  ShotManager::OnStartSwipe.Raise();  // too early: nothing yet to follow up
  RunFrames(1);
  EXPECT_TRUE(Terms().empty());
  RunFrames(40);
  EXPECT_EQ(Terms(), (std::vector<std::string>{"Tutorial/JumpAim"}));
  EXPECT_EQ(BoxesShown(), 1u);
  ShotManager::OnStartSwipe.Raise();
  RunFrames(1);
  // The second message takes the first one's place: one lesson on the screen at a time.
  EXPECT_EQ(Terms(), (std::vector<std::string>{"Tutorial/JumpRelease"}));
  EXPECT_EQ(BoxesShown(), 1u);
  ShotManager::OnStartSwipe.Raise();
  RunFrames(120);
  EXPECT_EQ(Terms(), (std::vector<std::string>{"Tutorial/JumpRelease"}));
  EXPECT_EQ(BoxesShown(), 1u);
}

TEST_F(TutorialTest, TheWallJumpTutorialAnswersOnlyTheFirstStick) {
  Start(TutorialTemplates::Tutorials());
  _manager->StartTutorial({1, 1});
  RunFrames(1);
  EXPECT_EQ(Terms(), (std::vector<std::string>{"Tutorial/WallStick"}));
  Bubble::OnHitWall.Raise();
  Bubble::OnHitWall.Raise();
  RunFrames(1);
  EXPECT_EQ(Terms(), (std::vector<std::string>{"Tutorial/WallJump"}));
  EXPECT_EQ(BoxesShown(), 1u);
}

TEST_F(TutorialTest, TimedMessagesFollowTheirTimetableInGameTime) {
  Start({{{3, 3}, &TimedFixture()}});
  _manager->StartTutorial({3, 3});
  RunFrames(25);  // 0.42 s
  EXPECT_TRUE(Terms().empty());
  RunFrames(10);  // 0.58 s
  EXPECT_EQ(Terms().size(), 1u);
  RunFrames(55);  // 1.5 s: the second is due at 1.5
  EXPECT_EQ(Terms().size(), 1u);
  RunFrames(5);
  EXPECT_EQ(Terms(), (std::vector<std::string>{"Tutorial/JumpRelease"}));
  EXPECT_EQ(BoxesShown(), 1u);
  // Leaving the level ends the tutorial: its messages close, its sequences stop.
  _manager->EndTutorial();
  RunFrames(120);
  EXPECT_TRUE(_manager->messages().empty());
  EXPECT_EQ(_manager->transform().Find("Timed"), nullptr);
}

// The box covers its rectangle of the level however big the screen is and wherever the camera is;
// where that rectangle leaves the screen, the box comes back onto it whole.
TEST_F(TutorialTest, AMessageBoxCoversItsLevelRectangleOnEveryScreen) {
  Start({{{3, 3}, &TimedFixture()}});
  const struct {
    int width, height;
    Vector2 camera;
    bool onScreen;  // the rectangle lies on the screen
  } screens[] = {{540, 960, {5.5f, 8}, true},
                 {1920, 1080, {5.5f, 8}, true},
                 {1080, 2400, {4, 11}, true},
                 {800, 600, {6, 5}, false},    // above the top edge
                 {540, 960, {5.5f, 22}, false}};  // below the bottom edge
  for (const auto& s : screens) {
    Screen::SetSize(s.width, s.height);
    _cam->transform().SetLocalPosition({s.camera.x, s.camera.y, -10});
    _manager->StartTutorial({3, 3});
    RunFrames(40);
    ASSERT_EQ(_manager->messages().size(), 1u);
    TutorialMessage* m = _manager->messages()[0];
    RunFrames(30);  // the pop-in has settled
    Vector3 lo = _cam->WorldToScreenPoint({FIRST.cornerMin.x, FIRST.cornerMin.y, 0});
    Vector3 hi = _cam->WorldToScreenPoint({FIRST.cornerMin.x + FIRST.size.x, FIRST.cornerMin.y + FIRST.size.y, 0});
    const float height = hi.y - lo.y;
    const bool inside = lo.y >= 0 && hi.y <= static_cast<float>(s.height);
    EXPECT_EQ(inside, s.onScreen) << s.width << "x" << s.height;
    Rect box = m->box->screenRect();
    EXPECT_NEAR(box.x, lo.x, 1.5f) << s.width << "x" << s.height;
    EXPECT_NEAR(box.y, std::clamp(lo.y, 0.0f, s.height - height), 1.5f) << s.width << "x" << s.height;
    EXPECT_NEAR(box.width, hi.x - lo.x, 1.5f) << s.width << "x" << s.height;
    EXPECT_NEAR(box.height, height, 1.5f) << s.width << "x" << s.height;
    _manager->EndTutorial();
    RunFrames(1);
  }
}

// The level's Back and Pause take the top of the screen: a box the camera would put there moves
// down under them.
TEST_F(TutorialTest, AMessageBoxStaysClearOfTheLevelsTopControls) {
  Start({{{3, 3}, &TimedFixture()}});
  const struct {
    float inset;  // share of the screen's height the controls take
    float cameraY;
  } cases[] = {{0.0f, 0}, {0.2f, 0}, {0.2f, 8}};
  for (const auto& c : cases) {
    SceneHooks::levelTopInset = [share = c.inset] { return share; };
    _cam->transform().SetLocalPosition({5.5f, c.cameraY, -10});
    _manager->StartTutorial({3, 3});
    RunFrames(70);
    ASSERT_EQ(_manager->messages().size(), 1u);
    Vector3 lo = _cam->WorldToScreenPoint({FIRST.cornerMin.x, FIRST.cornerMin.y, 0});
    Vector3 hi = _cam->WorldToScreenPoint({FIRST.cornerMin.x + FIRST.size.x, FIRST.cornerMin.y + FIRST.size.y, 0});
    const float free = 960 * (1 - c.inset);
    Rect box = _manager->messages()[0]->box->screenRect();
    EXPECT_NEAR(box.y, std::min(lo.y, free - (hi.y - lo.y)), 1.5f) << c.inset << " " << c.cameraY;
    EXPECT_LE(box.y + box.height, free + 1.5f);
    EXPECT_NEAR(box.height, hi.y - lo.y, 1.5f);
    _manager->EndTutorial();
    RunFrames(1);
  }
  SceneHooks::levelTopInset = nullptr;
}
