#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UISystem.h"

using namespace engine;
using namespace engine::ui;

namespace {

using engine::ui::Image;

class RaycastTest : public UITest {
 protected:
  // The first hit, which must be the first of the whole list too.
  static std::string Top(Vector2 p) {
    auto hits = EventSystem::RaycastAll(p);
    RaycastResult first = UISystem::RaycastFirst(p);
    EXPECT_EQ(first.isValid(), !hits.empty());
    if (hits.empty()) return "";
    EXPECT_EQ(first.gameObject.Get(), hits.front().gameObject.Get());
    EXPECT_EQ(first.depth, hits.front().depth);
    return hits.front().gameObject->name();
  }
  static std::vector<std::string> All(Vector2 p) {
    std::vector<std::string> names;
    for (auto& h : EventSystem::RaycastAll(p)) names.push_back(h.gameObject->name());
    return names;
  }
};

TEST_F(RaycastTest, HigherSortingOrderWinsWhateverTheCreationOrder) {
  Canvas* front = MakeCanvas(5, true, "Front");
  Canvas* back = MakeCanvas(0, true, "Back");
  Box(back->transform(), {0, 0}, {400, 400}, "BackBox");
  Box(front->transform(), {100, 0}, {400, 400}, "FrontBox");
  EXPECT_EQ(Top({540, 960}), "FrontBox");
  EXPECT_EQ(All({540, 960}), (std::vector<std::string>{"FrontBox", "BackBox"}));
  EXPECT_EQ(Top({360, 960}), "BackBox");  // only the back box reaches that far left
  EXPECT_EQ(Top({900, 960}), "");
  front->sortingOrder = -1;
  EXPECT_EQ(Top({540, 960}), "BackBox");
}

TEST_F(RaycastTest, CanvasesOfEqualSortingOrderKeepTheirCreationOrder) {
  // Higher order first; of equal orders, the later-made canvas is drawn later, so it is on top.
  const int orders[] = {2, 0, 2, 1, 0, 1, 2};
  for (int i = 0; i < 7; ++i) {
    Canvas* c = MakeCanvas(orders[i], true, "C" + std::to_string(i));
    Box(c->transform(), {0, 0}, {400, 400}, "B" + std::to_string(i));
  }
  EXPECT_EQ(All({540, 960}), (std::vector<std::string>{"B6", "B2", "B0", "B5", "B3", "B4", "B1"}));
  EXPECT_EQ(Top({540, 960}), "B6");
}

TEST_F(RaycastTest, WithinACanvasLaterSiblingsAndChildrenAreOnTop) {
  Canvas* canvas = MakeCanvas();
  Image* a = Box(canvas->transform(), {0, 0}, {400, 400}, "A");
  Box(canvas->transform(), {0, 0}, {200, 200}, "B");
  Box(a->transform(), {0, 0}, {100, 100}, "AChild");
  EXPECT_EQ(All({540, 960}), (std::vector<std::string>{"B", "AChild", "A"}));
  a->transform().SetAsLastSibling();
  EXPECT_EQ(All({540, 960}), (std::vector<std::string>{"AChild", "A", "B"}));
  // Equal sorting orders: the canvas enabled later is drawn, and hit, on top.
  Canvas* second = MakeCanvas(0, true, "Second");
  Box(second->transform(), {0, 0}, {50, 50}, "Late");
  EXPECT_EQ(Top({540, 960}), "Late");
}

TEST_F(RaycastTest, CanvasGroupsThatDoNotBlockLetPointersThrough) {
  Canvas* low = MakeCanvas(0, true, "Low");
  Box(low->transform(), {0, 0}, {600, 600}, "World button");
  Canvas* overlay = MakeCanvas(10, true, "Overlay");
  auto* group = overlay->gameObject().AddComponent<CanvasGroup>();
  Image* fade = Box(overlay->transform(), {0, 0}, {1080, 1920}, "Fade");
  EXPECT_EQ(Top({540, 960}), "Fade");
  group->blocksRaycasts = false;
  EXPECT_EQ(Top({540, 960}), "World button");
  // A nested group cannot block again under a parent that lets through...
  auto* inner = fade->gameObject().AddComponent<CanvasGroup>();
  EXPECT_EQ(Top({540, 960}), "World button");
  // ...unless it ignores its parents.
  inner->ignoreParentGroups = true;
  EXPECT_EQ(Top({540, 960}), "Fade");
  inner->blocksRaycasts = false;
  EXPECT_EQ(Top({540, 960}), "World button");
  // A disabled group has no say.
  inner->SetEnabled(false);
  group->SetEnabled(false);
  EXPECT_EQ(Top({540, 960}), "Fade");
  // A group that is only not interactable still blocks (it swallows the touch).
  group->SetEnabled(true);
  group->blocksRaycasts = true;
  group->interactable = false;
  EXPECT_EQ(Top({540, 960}), "Fade");
}

TEST_F(RaycastTest, HiddenOrNonTargetGraphicsAreNotHit) {
  Canvas* canvas = MakeCanvas();
  Box(canvas->transform(), {0, 0}, {600, 600}, "Below");
  Image* top = Box(canvas->transform(), {0, 0}, {300, 300}, "Top");
  top->SetColor(Color::clear());  // invisible still catches pointers
  EXPECT_EQ(Top({540, 960}), "Top");
  top->raycastTarget = false;
  EXPECT_EQ(Top({540, 960}), "Below");
  top->raycastTarget = true;
  top->SetEnabled(false);
  EXPECT_EQ(Top({540, 960}), "Below");
  top->SetEnabled(true);
  top->gameObject().SetActive(false);
  EXPECT_EQ(Top({540, 960}), "Below");
  top->gameObject().SetActive(true);
  canvas->SetEnabled(false);
  EXPECT_EQ(Top({540, 960}), "");
}

TEST_F(RaycastTest, NestedCanvasesHideTheirTreeAndCanSortOnTheirOwn) {
  Canvas* root = MakeCanvas(0, true, "Root");
  auto* pageRect = RectTransform::Create("Page", &root->transform());
  pageRect->Stretch();
  auto* page = pageRect->gameObject().AddComponent<Canvas>();
  Box(page->transform(), {0, 0}, {200, 200}, "OnPage");
  Box(root->transform(), {0, 0}, {400, 400}, "AfterPage");
  EXPECT_FALSE(page->isRootCanvas());
  EXPECT_EQ(Top({540, 960}), "AfterPage");
  page->overrideSorting = true;
  page->sortingOrder = 3;
  EXPECT_EQ(Top({540, 960}), "OnPage");
  page->SetEnabled(false);
  EXPECT_EQ(All({540, 960}), (std::vector<std::string>{"AfterPage"}));
}

TEST_F(RaycastTest, RectMasksClipHits) {
  Canvas* canvas = MakeCanvas();
  auto* viewport = RectTransform::Create("Viewport", &canvas->transform());
  viewport->SetSizeDelta({400, 400});
  viewport->gameObject().AddComponent<RectMask2D>();
  Box(viewport->transform(), {0, 300}, {200, 400}, "Item");  // half of it out of view
  EXPECT_EQ(Top({540, 1100}), "Item");
  EXPECT_EQ(Top({540, 1250}), "");
}

TEST_F(RaycastTest, WorldSpaceCanvasesAreHitThroughTheCamera) {
  auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
  cam->orthographicSize = 5;  // 1920 pixels over 10 units
  Canvas* canvas = MakeCanvas(0, false, "World");
  canvas->renderMode = RenderMode::worldSpace;
  auto* rt = canvas->rectTransform();
  rt->SetSizeDelta({200, 200});
  canvas->transform().SetPosition({2, 0, 0});
  canvas->transform().SetLocalScale(0.01f);  // 2 × 2 world units
  Box(canvas->transform(), {0, 0}, {100, 100}, "Sign");
  float ppu = 192;
  EXPECT_EQ(Top({540 + 2 * ppu, 960}), "Sign");
  EXPECT_EQ(Top({540 + 2 * ppu + 0.6f * ppu, 960}), "");
  EXPECT_EQ(Top({540, 960}), "");
}

TEST_F(RaycastTest, PointersOverUIAreReportedForGameInput) {
  MakeEventSystem();
  Canvas* canvas = MakeCanvas();
  Box(canvas->transform(), {0, -760}, {1080, 400}, "BottomBar");  // y 0 .. 400
  Frame({MouseMove({540, 100})});
  EXPECT_TRUE(EventSystem::IsPointerOverUI(Input::MOUSE_POINTER_ID));
  Frame({MouseMove({540, 1000})});
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
  EXPECT_TRUE(EventSystem::IsScreenPointOverUI({10, 10}));
  EXPECT_FALSE(EventSystem::IsScreenPointOverUI({10, 1500}));

  // Touches: a finger on the bar is over UI, one on the play area is not, and a finger that
  // lifts still counts in the frame it lifts (when game code sees its release).
  Frame({Finger(SDL_FINGERDOWN, 11, {300, 200}), Finger(SDL_FINGERDOWN, 12, {300, 1200})});
  int barFinger = Input::GetTouch(0).fingerId, playFinger = Input::GetTouch(1).fingerId;
  EXPECT_TRUE(EventSystem::IsPointerOverUI(barFinger));
  EXPECT_FALSE(EventSystem::IsPointerOverUI(playFinger));
  EXPECT_TRUE(EventSystem::IsAnyPointerOverUI());
  Frame({Finger(SDL_FINGERUP, 11, {300, 200})});
  EXPECT_TRUE(EventSystem::IsPointerOverUI(barFinger));
  Frame();
  EXPECT_FALSE(EventSystem::IsPointerOverUI(barFinger));
  EXPECT_FALSE(EventSystem::IsPointerOverUI(playFinger));

  // The mouse SDL makes from the first finger is answered for too, though it sends no events.
  SDL_Event touchMouse = MouseMove({540, 150});
  touchMouse.motion.which = SDL_TOUCH_MOUSEID;
  Frame({Finger(SDL_FINGERDOWN, 13, {540, 150}), touchMouse});
  EXPECT_TRUE(EventSystem::IsPointerOverUI(Input::MOUSE_POINTER_ID));
}

}  // namespace
