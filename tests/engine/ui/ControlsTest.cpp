#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace engine;
using namespace engine::ui;

namespace {

using engine::ui::Image;

class ControlsTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    system = MakeEventSystem();
    canvas = MakeCanvas();
  }
  Button* MakeButton(Vector2 position, int* clicks) {
    Image* img = Box(canvas->transform(), position, {300, 120}, "Button");
    auto* b = img->gameObject().AddComponent<Button>();
    b->onClick += [clicks] { ++*clicks; };
    return b;
  }
  static Vector2 Centre(const RectTransform& rt) {
    Rect r = rt.screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  EventSystem* system = nullptr;
  Canvas* canvas = nullptr;
};

TEST_F(ControlsTest, ButtonsClickOnlyWhenInteractable) {
  int clicks = 0;
  Button* b = MakeButton({0, 0}, &clicks);
  Click({540, 960});
  EXPECT_EQ(clicks, 1);
  b->SetInteractable(false);
  Click({540, 960});
  EXPECT_EQ(clicks, 1);
  b->SetInteractable(true);
  auto* group = canvas->gameObject().AddComponent<CanvasGroup>();
  group->interactable = false;
  EXPECT_FALSE(b->IsInteractable());
  Click({540, 960});
  EXPECT_EQ(clicks, 1);
  group->interactable = true;
  b->Press();  // clicked from code, as triggers do
  EXPECT_EQ(clicks, 2);
}

// The UI keeps each component's kind on it; groups, rects and scalers added, destroyed or
// moved after the first look are still seen as they are now.
TEST_F(ControlsTest, KeptComponentKindsFollowGroupsRectsAndScalersAddedAndDestroyed) {
  int clicks = 0;
  auto* panel = RectTransform::Create("Panel", &canvas->transform());
  panel->SetSizeDelta({600, 400});
  Image* img = Box(panel->transform(), {0, 0}, {300, 120}, "Button");
  auto* b = img->gameObject().AddComponent<Button>();
  b->onClick += [&clicks] { ++clicks; };
  Frames(2);
  EXPECT_TRUE(b->IsInteractable());
  auto* group = panel->gameObject().AddComponent<CanvasGroup>();
  group->interactable = false;
  EXPECT_FALSE(b->IsInteractable());
  Click({540, 960});
  EXPECT_EQ(clicks, 0);
  Destroy(group);
  Frame();  // gone at the end of the frame
  panel->gameObject().AddComponent<Image>();  // a new component, perhaps where the group was
  EXPECT_TRUE(b->IsInteractable());
  Click({540, 960});
  EXPECT_EQ(clicks, 1);

  RectTransform& rt = *img->GetComponent<RectTransform>();
  EXPECT_EQ(rt.parentRect(), panel);
  rt.transform().SetParent(&canvas->transform(), false);
  EXPECT_EQ(rt.parentRect(), canvas->GetComponent<RectTransform>());

  // Without its scaler the canvas keeps the factor it is given; a new scaler drives it again.
  Destroy(canvas->GetComponent<CanvasScaler>());
  Frame();
  canvas->scaleFactor = 1.5f;
  Frame();
  EXPECT_FLOAT_EQ(canvas->scaleFactor, 1.5f);
  auto* scaler = canvas->gameObject().AddComponent<CanvasScaler>();
  scaler->referenceResolution = {540, 960};  // half the window each way
  Frame();
  EXPECT_FLOAT_EQ(canvas->scaleFactor, 2);
}

TEST_F(ControlsTest, ButtonTintsFollowTheStateAndFade) {
  int clicks = 0;
  Button* b = MakeButton({0, 0}, &clicks);
  Graphic* g = b->GetComponent<Graphic>();
  Frame();
  EXPECT_EQ(b->currentSelectionState(), SelectionState::normal);
  EXPECT_EQ(g->tint(), b->colors.normalColor);
  Frame({MouseMove({540, 960})});
  EXPECT_EQ(b->currentSelectionState(), SelectionState::highlighted);
  Frame({MouseDown({540, 960})});
  EXPECT_EQ(b->currentSelectionState(), SelectionState::pressed);
  // Half-way through the fade from highlighted to pressed (0.1 s, unscaled), then there.
  Time::timeScale = 0;  // fades ignore the time scale
  Frame();
  Frame();
  Frame();
  float pressed = b->colors.pressedColor.r, highlighted = b->colors.highlightedColor.r;
  EXPECT_LT(g->tint().r, highlighted - 0.01f);
  EXPECT_GT(g->tint().r, pressed + 0.01f);
  Frames(4);
  EXPECT_NEAR(g->tint().r, pressed, 1e-4f);
  Time::timeScale = 1;
  Frame({MouseUp({540, 960})});
  EXPECT_EQ(b->currentSelectionState(), SelectionState::selected);  // pressing selected it
  b->SetInteractable(false);
  Frames(10);
  EXPECT_EQ(b->currentSelectionState(), SelectionState::disabled);
  EXPECT_EQ(g->tint(), b->colors.disabledColor);
  EXPECT_EQ(system->currentSelectedGameObject(), nullptr);  // a disabled control lets go of the focus
}

TEST_F(ControlsTest, TogglesFlipAndReportTheirValue) {
  Image* img = Box(canvas->transform(), {0, 0}, {300, 120}, "Toggle");
  Image* check = Box(img->transform(), {0, 0}, {60, 60}, "Check");
  auto* t = img->gameObject().AddComponent<Toggle>();
  t->graphic = check;
  std::vector<bool> values;
  t->onValueChanged += [&](bool on) { values.push_back(on); };
  EXPECT_TRUE(t->isOn());
  Click({540, 960});
  EXPECT_FALSE(t->isOn());
  Click({540, 960});
  EXPECT_EQ(values, (std::vector<bool>{false, true}));
  Frames(10);
  EXPECT_FLOAT_EQ(check->tint().a, 1);  // the check mark shows while on
  t->SetIsOnWithoutNotify(false);
  Frames(10);
  EXPECT_FLOAT_EQ(check->tint().a, 0);
  EXPECT_EQ(values.size(), 2u);
  t->SetIsOn(false);  // no change, no event
  EXPECT_EQ(values.size(), 2u);
  // Submitted from the keyboard while selected.
  system->SetSelectedGameObject(&t->gameObject());
  PressKey(KeyCode::returnKey);
  EXPECT_TRUE(t->isOn());
  EXPECT_EQ(values.back(), true);
}

TEST_F(ControlsTest, AToggleGroupKeepsOneOn) {
  auto* groupObject = RectTransform::Create("Group", &canvas->transform());
  auto* group = groupObject->gameObject().AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<std::string> changes;
  for (int i = 0; i < 3; ++i) {
    Image* img = Box(groupObject->transform(), {i * 320.0f - 320, 0}, {300, 120}, "T" + std::to_string(i));
    auto* t = img->gameObject().AddComponent<Toggle>();
    t->SetIsOnWithoutNotify(i == 0);
    t->SetGroup(group);
    t->onValueChanged += [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); };
    toggles.push_back(t);
  }
  Frame();
  Click({540 + 320, 960});  // the third
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_TRUE(toggles[2]->isOn());
  EXPECT_EQ(changes, (std::vector<std::string>{"0-", "2+"}));
  Click({540 + 320, 960});  // the one that is on cannot be switched off
  EXPECT_TRUE(toggles[2]->isOn());
  EXPECT_EQ(changes.size(), 2u);
  group->allowSwitchOff = true;
  Click({540 + 320, 960});
  EXPECT_FALSE(toggles[2]->isOn());
  EXPECT_FALSE(group->AnyTogglesOn());
  group->allowSwitchOff = false;
  group->EnsureValidState();
  EXPECT_TRUE(toggles[0]->isOn());
  EXPECT_EQ(group->ActiveToggles().size(), 1u);
}

TEST_F(ControlsTest, SlidersJumpToThePressAndFollowTheDrag) {
  Slider* s = DefaultControls::CreateSlider(&canvas->transform(), {680, 96});
  std::vector<float> values;
  s->onValueChanged += [&](float v) { values.push_back(v); };
  Frame();
  EXPECT_FLOAT_EQ(s->minValue(), 0);
  EXPECT_FLOAT_EQ(s->maxValue(), 100);
  // The handle moves along the slide area: 680 less a knob, from x = 200 + 48 to 880 - 48.
  RectTransform* area = s->handleRect->parentRect();
  Rect r = area->screenRect();
  EXPECT_FLOAT_EQ(r.x, 248);
  EXPECT_FLOAT_EQ(r.width, 584);
  Vector2 quarter{r.x + r.width * 0.25f, 960};
  Frame({MouseMove(quarter)});
  Frame({MouseDown(quarter)});
  EXPECT_NEAR(s->value(), 25, 0.2f);
  ASSERT_EQ(values.size(), 1u);
  // Grabbing the handle keeps the offset; moving a little drags at once (no threshold).
  Vector2 handle = Centre(*s->handleRect);
  EXPECT_NEAR(handle.x, quarter.x, 1);
  Frame({MouseMove(quarter + Vector2{3, 0})});
  EXPECT_NEAR(s->value(), 25 + 300.0f / r.width, 0.2f);
  Frame({MouseMove({r.x + r.width * 0.8f, 1300})});  // straying off the slider still drags
  EXPECT_NEAR(s->value(), 80, 0.2f);
  Frame({MouseMove({2000, 1300})});
  EXPECT_FLOAT_EQ(s->value(), 100);
  Frame({MouseUp({2000, 1300})});
  EXPECT_FLOAT_EQ(values.back(), 100);
  // The fill reaches the handle's centre.
  EXPECT_NEAR(s->fillRect->screenRect().x + s->fillRect->screenRect().width, Centre(*s->handleRect).x, 0.5f);

  s->SetWholeNumbers(true);
  s->SetValue(33.4f);
  EXPECT_FLOAT_EQ(s->value(), 33);
  s->SetValue(-5);
  EXPECT_FLOAT_EQ(s->value(), 0);
  size_t before = values.size();
  s->SetValueWithoutNotify(50);
  EXPECT_EQ(values.size(), before);
  EXPECT_FLOAT_EQ(s->normalizedValue(), 0.5f);
  s->SetInteractable(false);
  Click(quarter);
  EXPECT_FLOAT_EQ(s->value(), 50);
}

TEST_F(ControlsTest, VerticalAndReversedSlidersMeasureAlongTheirAxis) {
  Image* body = Box(canvas->transform(), {0, 0}, {100, 600}, "Slider");
  auto* area = RectTransform::Create("Handle Slide Area", body->rectTransform());
  area->Stretch({0, 50}, {0, 50});  // y 710 .. 1210
  Image* handle = Box(area->transform(), {0, 0}, {0, 100}, "Handle");
  auto* s = body->gameObject().AddComponent<Slider>();
  s->handleRect = handle->rectTransform();
  s->direction = SliderDirection::topToBottom;
  Frame();
  EXPECT_NEAR(Centre(*handle->rectTransform()).y, 1210, 0.5f);  // value 0 sits at the top
  Click({540, 710 + 500 * 0.7f});  // below the handle
  EXPECT_NEAR(s->value(), 30, 0.5f);
  EXPECT_NEAR(Centre(*handle->rectTransform()).y, 1060, 0.5f);
  // Up and down step it; left and right are left to navigation.
  system->SetSelectedGameObject(&s->gameObject());
  PressKey(KeyCode::downArrow);
  EXPECT_NEAR(s->value(), 40, 0.5f);
  PressKey(KeyCode::leftArrow);
  EXPECT_NEAR(s->value(), 40, 0.5f);
}

}  // namespace
