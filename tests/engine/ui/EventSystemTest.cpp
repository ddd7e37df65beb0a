/*
 * Feeds synthetic mouse, finger and wheel events into the UI and checks which objects hear about
 * them and in what order. The event system turns the input into handler calls while a frame runs,
 * and an EventLog on the target image notes them by name, so expectations come after the frame
 * that delivers the input. Hover, press and selection carry over from frame to frame, so later
 * steps of a test depend on earlier ones.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/ui/Button.h"

using namespace engine;
using namespace engine::ui;

namespace {

using engine::ui::Image;

class EventSystemTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    system = MakeEventSystem();
    canvas = MakeCanvas();
    // Placed on the canvas origin, which is CENTRE on screen, the target covers x 340 to 740 and y
    // 760 to 1160. Points such as (100, 100) miss it.
    target = Box(canvas->transform(), {0, 0}, {400, 400}, "Target");
    log = target->gameObject().AddComponent<EventLog>();
  }
  using Events = std::vector<std::string>;
  EventSystem* system = nullptr;
  Canvas* canvas = nullptr;
  Image* target = nullptr;
  EventLog* log = nullptr;
  static constexpr Vector2 CENTRE{540, 960};
};

TEST_F(EventSystemTest, ATapIsEnterDownUpClick) {
  Click(CENTRE);
  // "potential" comes with the press, before it is known whether a drag will follow, so even a
  // plain click logs it.
  EXPECT_EQ(log->events, (Events{"enter", "down", "potential", "up", "click"}));
  Frame({MouseMove({100, 100})});
  EXPECT_EQ(log->events.back(), "exit");
  // Pressed and released within one frame still clicks.
  log->events.clear();
  Frame({MouseMove(CENTRE), MouseDown(CENTRE), MouseUp(CENTRE)});
  EXPECT_EQ(log->Count("click"), 1);
}

TEST_F(EventSystemTest, ReleasingElsewhereIsNoClick) {
  Frame({MouseMove(CENTRE)});
  Frame({MouseDown(CENTRE)});
  Frame({MouseMove({540, 100}), MouseUp({540, 100})});  // moved far: it became a drag
  EXPECT_EQ(log->Count("down"), 1);
  EXPECT_EQ(log->Count("up"), 1);
  EXPECT_EQ(log->Count("click"), 0);
}

struct ThresholdCase {
  float distance;
  bool drags;
};

TEST_F(EventSystemTest, ClickOrDragDependsOnTheDragThreshold) {
  // The threshold keeps its default here. 9 pixels are still a click and 10 already drag, so
  // reaching the limit exactly counts as a drag.
  const ThresholdCase cases[] = {{0, false}, {5, false}, {9, false}, {10, true}, {60, true}};
  for (const ThresholdCase& c : cases) {
    SCOPED_TRACE(c.distance);
    log->events.clear();
    Frame({MouseMove(CENTRE)});
    Frame({MouseDown(CENTRE)});
    Vector2 end = CENTRE + Vector2{0, c.distance};
    // Two steps show that the distance is measured from the press: in the 10 pixel case each step
    // is just 5, yet the second one begins the drag.
    Frame({MouseMove(CENTRE + Vector2{0, c.distance * 0.5f})});
    Frame({MouseMove(end)});
    Frame({MouseUp(end)});
    EXPECT_EQ(log->Count("begin"), c.drags ? 1 : 0);
    EXPECT_EQ(log->Count("end"), c.drags ? 1 : 0);
    EXPECT_EQ(log->Count("click"), c.drags ? 0 : 1);
    EXPECT_EQ(log->Count("up"), 1);
    if (c.drags) {
      EXPECT_EQ(log->Count("drop"), 1);  // released over itself
      EXPECT_GE(log->Count("drag"), 1);
    }
  }
}

TEST_F(EventSystemTest, DragsReportTheirMovementAndEndOverWhateverIsThere) {
  system->pixelDragThreshold = 20;
  Image* other = Box(canvas->transform(), {0, 600}, {300, 300}, "Other");
  auto* otherLog = other->gameObject().AddComponent<EventLog>();
  Frame({MouseMove(CENTRE)});
  Frame({MouseDown(CENTRE)});
  EXPECT_EQ(log->events.back(), "potential");
  Frame({MouseMove(CENTRE + Vector2{0, 15})});
  EXPECT_EQ(log->Count("begin"), 0);  // under the threshold
  Frame({MouseMove(CENTRE + Vector2{0, 30})});
  EXPECT_EQ(log->Count("begin"), 1);
  // The delta is the movement since the previous frame, not since the press: 30 - 15 = 15 here,
  // and 1560 - 990 = 570 after the next move.
  EXPECT_TRUE(NearVec(log->lastDelta, {0, 15}));
  Frame({MouseMove({540, 1560})});
  EXPECT_TRUE(NearVec(log->lastDelta, {0, 570}));
  Frame({MouseUp({540, 1560})});
  // The dragged object hears "end" last, after its "up", while the drop goes to the object under
  // the pointer.
  EXPECT_EQ(log->events.back(), "end");
  EXPECT_EQ(otherLog->Count("drop"), 1);
  EXPECT_EQ(otherLog->Count("click"), 0);
  EXPECT_EQ(log->Count("click"), 0);
}

// Takes clicks for its children.
class ClickCounter : public Behaviour, public IPointerClickHandler, public IPointerDownHandler {
 public:
  int clicks = 0, downs = 0;
  void OnPointerClick(PointerEventData&) override { ++clicks; }
  void OnPointerDown(PointerEventData&) override { ++downs; }
};

TEST_F(EventSystemTest, EventsBubbleToTheNearestHandler) {
  // Outer and Inner have no graphic, so the pointer hits the label, which handles nothing itself.
  // The search for a handler climbs from there and stops at the first enabled one.
  auto* outer = RectTransform::Create("Outer", &canvas->transform());
  outer->SetSizeDelta({600, 200});
  outer->SetAnchoredPosition({0, 700});
  auto* outerCounter = outer->gameObject().AddComponent<ClickCounter>();
  auto* inner = RectTransform::Create("Inner", outer);
  inner->Stretch();
  auto* innerCounter = inner->gameObject().AddComponent<ClickCounter>();
  Image* label = Box(*&inner->transform(), {0, 0}, {500, 100}, "Label");  // the only graphic
  (void)label;
  Click({540, 1660});
  EXPECT_EQ(innerCounter->clicks, 1);
  EXPECT_EQ(innerCounter->downs, 1);
  EXPECT_EQ(outerCounter->clicks, 0);  // the nearest handler takes it
  innerCounter->SetEnabled(false);  // a disabled handler does not count
  Click({540, 1660});
  EXPECT_EQ(outerCounter->clicks, 1);
  EXPECT_EQ(innerCounter->clicks, 1);
}

TEST_F(EventSystemTest, EnterAndExitGoToEveryObjectEnteredOrLeft) {
  Image* child = Box(target->transform(), {0, 0}, {100, 100}, "Child");
  auto* childLog = child->gameObject().AddComponent<EventLog>();
  // The child covers x 490 to 590, so x = 690 is on the target but beside the child.
  Frame({MouseMove({540 + 150, 960})});  // over the target only
  EXPECT_EQ(log->events, (Events{"enter"}));
  Frame({MouseMove(CENTRE)});  // into the child: the target is still entered
  EXPECT_EQ(childLog->events, (Events{"enter"}));
  EXPECT_EQ(log->events, (Events{"enter"}));
  Frame({MouseMove({540 + 150, 960})});
  EXPECT_EQ(childLog->events, (Events{"enter", "exit"}));
  EXPECT_EQ(log->events, (Events{"enter"}));
  Frame({MouseMove({10, 10})});
  EXPECT_EQ(log->events, (Events{"enter", "exit"}));
}

// Notes in Update whether it saw the click of this very frame.
class Watcher : public Behaviour {
 public:
  Button* button = nullptr;
  int clicks = 0;
  // -1 means no update has seen a click yet, so just the first one to see it is recorded.
  int clicksSeenInUpdate = -1;
  long long frameOfClick = -1, frameOfUpdate = -1;
  // The button must be set before the first frame, since Start subscribes to it. The handler holds
  // a raw pointer to this watcher, which therefore has to outlive the clicks.
  void Start() override {
    button->onClick += [this] {
      ++clicks;
      frameOfClick = Time::frameCount;
    };
  }
  void Update() override {
    if (clicks > 0 && clicksSeenInUpdate < 0) {
      clicksSeenInUpdate = clicks;
      frameOfUpdate = Time::frameCount;
    }
  }
};

TEST_F(EventSystemTest, PointerEventsComeBeforeTheUpdatesOfTheirFrame) {
  auto* button = target->gameObject().AddComponent<Button>();
  auto* watcher = GameObject::Create("Watcher")->AddComponent<Watcher>();
  watcher->button = button;
  Click(CENTRE);
  EXPECT_EQ(watcher->clicks, 1);
  EXPECT_EQ(watcher->clicksSeenInUpdate, 1);
  // If pointer events ran after the updates, the click would be seen one frame late and these two
  // numbers would differ.
  EXPECT_EQ(watcher->frameOfUpdate, watcher->frameOfClick);
}

TEST_F(EventSystemTest, TouchesTapAndDragLikeTheMouse) {
  Tap(CENTRE);
  // Unlike a mouse, a lifted finger is no longer over anything, so the list ends with "exit".
  EXPECT_EQ(log->events, (Events{"enter", "down", "potential", "up", "click", "exit"}));
  log->events.clear();
  Frame({Finger(SDL_FINGERDOWN, 3, CENTRE)});
  Frame({Finger(SDL_FINGERMOTION, 3, CENTRE + Vector2{40, 0})});
  Frame({Finger(SDL_FINGERMOTION, 3, CENTRE + Vector2{80, 0})});
  Frame({Finger(SDL_FINGERUP, 3, CENTRE + Vector2{80, 0})});
  EXPECT_EQ(log->Count("begin"), 1);
  // Both motions are past the threshold: the first sends "begin" and a "drag" in the same frame,
  // the second another "drag".
  EXPECT_EQ(log->Count("drag"), 2);
  EXPECT_EQ(log->Count("end"), 1);
  EXPECT_EQ(log->Count("click"), 0);
  // Two fingers are two pointers.
  log->events.clear();
  Frame({Finger(SDL_FINGERDOWN, 4, CENTRE), Finger(SDL_FINGERDOWN, 5, CENTRE + Vector2{50, 50})});
  Frame({Finger(SDL_FINGERUP, 4, CENTRE), Finger(SDL_FINGERUP, 5, CENTRE + Vector2{50, 50})});
  EXPECT_EQ(log->Count("down"), 2);
  EXPECT_EQ(log->Count("click"), 2);
}

TEST_F(EventSystemTest, TheMouseSdlMakesFromATouchNeitherClicksTwiceNorHovers) {
  // What a touch screen sends: each finger event with the mouse events SDL derives from it.
  auto touchMouse = [](SDL_Event e) {
    // SDL_Event is a union, and motion and button events keep the mouse id in different members,
    // so the type decides which one to mark.
    if (e.type == SDL_MOUSEMOTION) e.motion.which = SDL_TOUCH_MOUSEID;
    else e.button.which = SDL_TOUCH_MOUSEID;
    return e;
  };
  Frame({Finger(SDL_FINGERDOWN, 1, CENTRE), touchMouse(MouseMove(CENTRE)), touchMouse(MouseDown(CENTRE))});
  Frame({Finger(SDL_FINGERUP, 1, CENTRE), touchMouse(MouseUp(CENTRE))});
  // These frames give a resting mouse the chance to log a second "enter", which the comparison
  // below would catch.
  Frames(3);  // the mouse now rests where the finger lifted
  EXPECT_EQ(log->events, (Events{"enter", "down", "potential", "up", "click", "exit"}));
  Frame({MouseMove(CENTRE + Vector2{5, 0})});  // a real mouse moves in
  EXPECT_EQ(log->events.back(), "enter");
}

TEST_F(EventSystemTest, PressingSelectsAndPressingNothingDeselects) {
  auto* button = target->gameObject().AddComponent<Button>();
  Click(CENTRE);
  EXPECT_EQ(system->currentSelectedGameObject(), &button->gameObject());
  EXPECT_TRUE(button->hasSelection());
  Click({50, 50});
  EXPECT_EQ(system->currentSelectedGameObject(), nullptr);
  EXPECT_FALSE(button->hasSelection());
  system->SetSelectedGameObject(&button->gameObject());
  // The selection must not go on pointing at a destroyed object; the frame lets the destruction
  // take effect first.
  Destroy(&button->gameObject());
  Frame();
  EXPECT_EQ(system->currentSelectedGameObject(), nullptr);
}

TEST_F(EventSystemTest, TheWheelScrollsTheNearestScrollHandler) {
  Image* child = Box(target->transform(), {0, 0}, {100, 100}, "Child");
  (void)child;
  Frame({MouseMove(CENTRE)});
  // The child is hit but has no scroll handler, so the scroll climbs to the target's log, with its
  // amount unchanged.
  Frame({input_events::Wheel(0, -2)});
  EXPECT_EQ(log->Count("scroll"), 1);
  EXPECT_TRUE(NearVec(log->lastScroll, {0, -2}));
}

TEST_F(EventSystemTest, OnlyTheFirstEnabledEventSystemRuns) {
  auto* second = MakeEventSystem();
  EXPECT_EQ(EventSystem::current(), system);
  // The next system takes over at once, with no frame in between.
  system->SetEnabled(false);
  EXPECT_EQ(EventSystem::current(), second);
  Click(CENTRE);
  EXPECT_EQ(log->Count("click"), 1);
  second->SetEnabled(false);
  Click(CENTRE);
  EXPECT_EQ(log->Count("click"), 1);  // no event system, no events
}

TEST_F(EventSystemTest, NoEventsWithoutACanvasUnderThePointer) {
  canvas->gameObject().SetActive(false);
  Click(CENTRE);
  EXPECT_TRUE(log->events.empty());
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

}  // namespace
