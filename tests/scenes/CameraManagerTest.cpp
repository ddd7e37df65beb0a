#include "scenes/CameraManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "SceneTestSupport.h"
#include "bubble/Bubble.h"
#include "bubble/BubbleTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidescreenGameArea.h"
#include "level/LevelSection.h"
#include "scenes/CamFollowSpitButton.h"
#include "scenes/MaskingCamera.h"
#include "scenes/ScreenLayout.h"
#include "scenes/ScreenSizeDependentSprite.h"
#include "scenes/ScreenshotFolder.h"

using namespace engine;

namespace {

constexpr float CAMERA_WIDTH = 5.75f;
constexpr float CAMERA_MIN_HEIGHT = 9;

class CameraManagerTest : public SceneTest {
 protected:
  CameraManager* MakeCamera() {
    auto* go = GameObject::Create("Main Camera", nullptr, false);
    go->SetTag("MainCamera");
    go->transform().SetLocalPosition({0, 0, -10});
    camera = go->AddComponent<Camera>();
    manager = go->AddComponent<CameraManager>();
    manager->sizeWidth = CAMERA_WIDTH;
    manager->minHeight = CAMERA_MIN_HEIGHT;
    go->SetActive(true);
    return manager;
  }
  Camera* camera = nullptr;
  CameraManager* manager = nullptr;
};

struct ScreenCase {
  const char* name;
  int width, height;
  bool wide;
};

class CameraFitTest : public CameraManagerTest, public ::testing::WithParamInterface<ScreenCase> {};

// Tall screens show exactly the set width; wide ones the minimum height, with the interface in a
// centred 3:4 column between two borders. Exactly 3:4 is not wide.
TEST_P(CameraFitTest, TheViewAndTheColumnFitTheScreen) {
  const ScreenCase& c = GetParam();
  SetScreen(c.width, c.height);
  MakeCamera();
  ScreenFrame frame = ScreenLayout::CreateFrame("Screen");
  Frames(2);
  float aspect = static_cast<float>(c.width) / c.height;
  EXPECT_FLOAT_EQ(camera->orthographicSize, std::max(CAMERA_WIDTH / aspect, CAMERA_MIN_HEIGHT));
  Vector2 view = camera->viewSize();
  // The camera turns to the minimum height a little before the interface turns wide.
  bool heightLimited = CAMERA_WIDTH / aspect < CAMERA_MIN_HEIGHT;
  EXPECT_EQ(heightLimited, c.wide || c.width * 4 == c.height * 3);
  if (heightLimited) {
    EXPECT_NEAR(view.y, 2 * CAMERA_MIN_HEIGHT, 1e-3f);
    EXPECT_GT(view.x, 2 * CAMERA_WIDTH);
  } else {
    EXPECT_NEAR(view.x, 2 * CAMERA_WIDTH, 1e-3f);
    EXPECT_GE(view.y, 2 * CAMERA_MIN_HEIGHT - 1e-3f);
  }

  Rect column = frame.column->screenRect();
  auto* area = frame.column->gameObject().GetComponentInChildren<ui::WidescreenGameArea>(true);
  ASSERT_NE(area, nullptr);
  if (c.wide) {
    EXPECT_NEAR(column.width, c.height * 0.75f, 1.0f);
    EXPECT_NEAR(column.height, static_cast<float>(c.height), 1.0f);
    EXPECT_NEAR(column.x + column.width / 2, c.width / 2.0f, 1.0f);
    EXPECT_TRUE(area->gameObject().activeInHierarchy());
    EXPECT_TRUE(area->borderLeft->enabled());
    EXPECT_TRUE(area->borderRight->enabled());
  } else {
    EXPECT_NEAR(column.width, static_cast<float>(c.width), 1.0f);
    EXPECT_FALSE(area->gameObject().activeInHierarchy());
    EXPECT_FALSE(area->borderLeft->enabled());
  }
  MaybeSaveShot(std::string("frame-") + c.name);
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraFitTest,
                         ::testing::Values(ScreenCase{"phone_9x16", 540, 960, false},
                                           ScreenCase{"tall_phone", 540, 1170, false},
                                           ScreenCase{"exactly_3x4", 768, 1024, false},
                                           ScreenCase{"tv_16x9", 1280, 720, true},
                                           ScreenCase{"square", 800, 800, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraManagerTest, TheSizeIsFittedAgainOnlyWhenTheAspectChanges) {
  SetScreen(540, 960);
  MakeCamera();
  Frame();
  manager->SetOrthographicSize(4);  // the editor's zoom slider
  Frames(3);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 4);
  SetScreen(1280, 720);
  Frame();
  EXPECT_FLOAT_EQ(camera->orthographicSize, CAMERA_MIN_HEIGHT);
}

class CameraFollowTest : public CameraManagerTest {
 protected:
  void SetUp() override {
    CameraManagerTest::SetUp();
    MakeCamera();
    manager->doLockToBubble = true;
    bubble = BubbleTemplate::Create();
    Frame();
  }
  Vector2 CameraXY() const { return camera->transform().position(); }
  // One frame; checks the camera went the expected share of the way to the target.
  void ExpectStep(Vector2 target, const char* what) {
    Vector2 before = CameraXY();
    Frame();
    Vector2 expected = Vector2::Lerp(before, target, std::min(CameraManager::FOLLOW_SPEED * Time::deltaTime, 1.0f));
    EXPECT_NEAR(CameraXY().x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(CameraXY().y, expected.y, 1e-3f) << what;
    EXPECT_FLOAT_EQ(camera->transform().position().z, -10) << what;
  }
  Bubble* bubble = nullptr;
};

TEST_F(CameraFollowTest, ItGlidesToTheLivingBubble) {
  bubble->Spawn({4, 6});
  for (int i = 0; i < 5; ++i) ExpectStep(bubble->position(), "alive");
  Frames(120);
  EXPECT_NEAR(CameraXY().x, 4, 0.01f);
  EXPECT_NEAR(CameraXY().y, 6, 0.01f);
  // Without the lock it stays where it is.
  CamFollowSpitButton toggle;
  toggle.SetChange(false);
  EXPECT_FALSE(manager->doLockToBubble);
  bubble->Spawn({-3, 0});
  Frames(10);
  EXPECT_NEAR(CameraXY().x, 4, 0.01f);
}

TEST_F(CameraFollowTest, AfterADeathItDriftsToTheStartPosition) {
  bubble->Spawn({4, 6});
  Frames(120);
  SceneHooks::startPosition = [] { return std::optional<Vector2>(Vector2{-2, 1}); };
  bubble->Kill();
  ASSERT_TRUE(bubble->isDead());
  for (int i = 0; i < 5; ++i) ExpectStep({-2, 1}, "dead");
  Frames(120);
  EXPECT_NEAR(CameraXY().x, -2, 0.01f);
  EXPECT_NEAR(CameraXY().y, 1, 0.01f);
  // Dead, with no start position to go to: it stays.
  SceneHooks::startPosition = [] { return std::optional<Vector2>(); };
  camera->transform().SetPosition({7, 7, -10});
  Frames(10);
  EXPECT_EQ(CameraXY(), (Vector2{7, 7}));
}

TEST_F(CameraFollowTest, DuringTheWinItStaysStill) {
  bubble->Spawn({4, 6});
  Frames(5);
  Vector2 at = CameraXY();
  bubble->Win({5, 5});
  Frames(2);
  ASSERT_TRUE(bubble->isWinning());
  for (int i = 0; i < 10; ++i) {
    Frame();
    EXPECT_EQ(CameraXY(), at);
  }
}

TEST_F(CameraFollowTest, InALevelTheViewStaysOnTheLevel) {
  // A level 11.5 units wide and 30 high; the 9:16 view is 11.5 wide and about 20.4 high.
  SceneHooks::levelArea = [] { return std::optional<Rect>(Rect{-0.25f, -0.25f, 11.5f, 30}); };
  bubble->Spawn({1, 2});  // low in the left corner
  Frames(200);
  Vector2 view = camera->viewSize();
  EXPECT_NEAR(CameraXY().x, 5.5f, 1e-3f);           // centred: the level is no wider than the view
  EXPECT_NEAR(CameraXY().y, -0.25f + view.y / 2, 1e-3f);  // the bottom edge, not below it
  bubble->Spawn({9, 15});
  Frames(200);
  EXPECT_NEAR(CameraXY().x, 5.5f, 1e-3f);
  EXPECT_NEAR(CameraXY().y, 15, 0.01f);  // free to follow where the level is taller than the view
  SceneHooks::levelArea = nullptr;
}

TEST(CameraKeepViewInsideTest, ClampsOrCentresEachAxis) {
  struct Case {
    Vector2 centre, view;
    Rect area;
    Vector2 expected;
  };
  const Case cases[] = {
      {{5, 5}, {4, 4}, {0, 0, 10, 10}, {5, 5}},     // inside: unchanged
      {{1, 9}, {4, 4}, {0, 0, 10, 10}, {2, 8}},     // a corner: pushed in on both axes
      {{-5, 5}, {12, 4}, {0, 0, 10, 10}, {5, 5}},   // wider view than area: centred on x
      {{3, 40}, {4, 30}, {0, 0, 10, 20}, {3, 10}},  // taller view: centred on y
      {{3, 3}, {10, 10}, {0, 0, 10, 10}, {5, 5}},   // exactly the area's size: centred
  };
  for (const Case& c : cases) {
    Vector2 got = CameraManager::KeepViewInside(c.centre, c.view, c.area);
    EXPECT_NEAR(got.x, c.expected.x, 1e-5f) << c.centre.x << "," << c.centre.y;
    EXPECT_NEAR(got.y, c.expected.y, 1e-5f) << c.centre.x << "," << c.centre.y;
  }
}

// Controls covering the top of the view: the level is kept in the part below them.
TEST(CameraKeepViewInsideTest, AControlBandAtTheTopIsKeptOffTheLevel) {
  struct Case {
    float centreY, viewHeight, inset;
    float expectedY;
  };
  const Case cases[] = {
      {10, 24, 4, 12},  // the area fits under the band: centred in the free part, the band above its top
      {0, 8, 2, 4},     // scrolled to the bottom: the bottom row at the view's bottom (view 0 to 8)
      {30, 8, 2, 18},   // scrolled to the top: the top row just under the band (view 14 to 22, band from 20)
      {10, 8, 0, 10},   // no band: as before
  };
  for (const Case& c : cases) {
    Vector2 got = CameraManager::KeepViewInside({5, c.centreY}, {10, c.viewHeight}, {0, 0, 10, 20}, c.inset);
    EXPECT_NEAR(got.y, c.expectedY, 1e-5f) << c.centreY << " " << c.viewHeight << " " << c.inset;
    EXPECT_NEAR(got.x, 5, 1e-5f);
  }
}

TEST(CameraFittedSizeTest, ALevelThatFitsIsShownWholeBelowTheControls) {
  const Rect level{0, 0, 11.5f, 16.5f};
  EXPECT_NEAR(CameraManager::FittedSize(5.75f, 9, 0.75f, level, 0), 9, 1e-5f);
  EXPECT_NEAR(CameraManager::FittedSize(5.75f, 9, 0.75f, level, 0.15f), 16.5f / (2 * 0.85f), 1e-4f);
  EXPECT_NEAR(CameraManager::FittedSize(5.75f, 9, 0.75f, std::nullopt, 0.15f), 9, 1e-5f);  // no level
  // A level taller than the view scrolls under the band instead of being shrunk to fit.
  EXPECT_NEAR(CameraManager::FittedSize(5.75f, 9, 0.75f, Rect{0, 0, 11.5f, 40}, 0.15f), 9, 1e-5f);
  // One a little taller than the view is shown whole below the band, up to the zoom-out limit.
  EXPECT_NEAR(CameraManager::FittedSize(5.75f, 9, 0.75f, Rect{0, 0, 11.5f, 18}, 0.15f), 18 / 1.7f, 1e-4f);
  const float limit = 2 * 0.85f * 9 * CameraManager::MAX_ZOOM_OUT_TO_FIT;  // the tallest shown whole
  EXPECT_NEAR(CameraManager::FittedSize(5.75f, 9, 0.75f, Rect{0, 0, 11.5f, limit - 0.01f}, 0.15f),
              (limit - 0.01f) / 1.7f, 1e-4f);
  EXPECT_NEAR(CameraManager::FittedSize(5.75f, 9, 0.75f, Rect{0, 0, 11.5f, limit + 0.01f}, 0.15f), 9, 1e-5f);
  // A band past the limit is not honoured.
  EXPECT_NEAR(CameraManager::FittedSize(5.75f, 9, 0.75f, level, 0.6f), 9, 1e-5f);
}

TEST_F(CameraManagerTest, AnOrderedScreenshotWritesTheRectangleOfTheNextFrame) {
  SetScreen(60, 40);
  MakeCamera();
  camera->backgroundColor = Color::FromRGB(0x0000FF);
  camera->orthographicSize = 2;  // 10 pixels a unit
  auto* square = GameObject::Create("Red")->AddComponent<SpriteRenderer>();
  square->sprite = ProceduralSprites::SolidColor(Color::FromRGB(0xFF0000));
  square->transform().SetLocalScale(2);  // x and y from -1 to 1: pixels 20..40 and 10..30
  square->transform().SetPosition({0, 0, 0});
  Frame();
  std::filesystem::path file = _data.path() / "shots" / "001_002.png";
  manager->OrderScreenshot(file.string(), Rect{20, 0, 30, 20});  // from the bottom: the square's lower half
  EXPECT_TRUE(manager->screenshotOrdered());
  EXPECT_FALSE(std::filesystem::exists(file));
  Frame();
  EXPECT_FALSE(manager->screenshotOrdered());
  auto shot = Image::Load(file.string());
  ASSERT_TRUE(shot.has_value());
  ASSERT_EQ(shot->width(), 30);
  ASSERT_EQ(shot->height(), 20);
  // Rows run from the top: row 5 is 14 pixels up the screen (in the square), row 15 is 4 (below it).
  EXPECT_EQ(shot->GetPixel(5, 5), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(shot->GetPixel(5, 15), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(shot->GetPixel(25, 5), (Color32{0, 0, 255, 255}));  // right of it
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
  // Nothing more is written without a new order.
  std::filesystem::remove(file);
  Frame();
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(CameraManagerTest, AScreenshotThatCannotBeWrittenIsReported) {
  MakeCamera();
  Frame();
  std::filesystem::path blocker = _data.path() / "file";
  _data.Write("file", "not a folder");
  LogCapture capture;
  manager->OrderScreenshot((blocker / "shot.png").string(), Rect{0, 0, 10, 10});
  Frame();
  EXPECT_TRUE(capture.ContainsSubstring("Screenshot couldn't be written to"));
}

TEST_F(CameraManagerTest, ScreenshotsGoToAFolderInTheUserDataUnlessSet) {
  EXPECT_EQ(ScreenshotFolder::Get(), _data.path() / "Screenshots");
  EXPECT_EQ(ScreenshotFolder::LevelScreenshotPath({1, 4}), _data.path() / "Screenshots" / "001_004.png");
  ScreenshotFolder::Set(_data.path() / "elsewhere");
  EXPECT_EQ(ScreenshotFolder::LevelScreenshotPath({12, 103}), _data.path() / "elsewhere" / "012_103.png");
}

class MaskingCameraTest : public CameraManagerTest {
 protected:
  MaskingCamera* MakeMask(const std::string& textureName, MaskMaterialPtr material = nullptr) {
    auto* go = GameObject::Create("Mask", nullptr, false);
    go->AddComponent<Camera>();
    auto* mask = go->AddComponent<MaskingCamera>();
    mask->renderTextureName = textureName;
    mask->applyMaterial = std::move(material);
    mask->textureName = "_MaskTex";
    go->SetActive(true);
    return mask;
  }
  static bool Enabled(MaskingCamera* m) { return m->GetComponent<Camera>()->enabled(); }
};

TEST_F(MaskingCameraTest, CamerasWithTheSameNameShareOneTexture) {
  SetScreen(64, 96);
  MakeCamera();
  Frame();
  auto material = std::make_shared<MaskMaterial>();
  MaskingCamera* first = MakeMask("levelMask", material);
  MaskingCamera* second = MakeMask("levelMask");
  MaskingCamera* other = MakeMask("otherMask");
  ASSERT_NE(first->renderTexture(), nullptr);
  EXPECT_EQ(first->renderTexture(), second->renderTexture());
  EXPECT_NE(first->renderTexture(), other->renderTexture());
  EXPECT_EQ(MaskingCamera::GetRenderTexture("levelMask"), first->renderTexture());
  EXPECT_EQ(MaskingCamera::GetRenderTexture("nothing"), nullptr);
  EXPECT_EQ(MaskingCamera::sharedTextureCount(), 2u);
  EXPECT_EQ(first->renderTexture()->width(), 64);
  EXPECT_EQ(first->renderTexture()->height(), 96);
  EXPECT_EQ(material->GetTexture("_MaskTex"), first->renderTexture());
  EXPECT_FLOAT_EQ(first->GetComponent<Camera>()->orthographicSize, camera->orthographicSize);
  // A new run starts without shared textures.
  Engine::Reset();
  EXPECT_EQ(MaskingCamera::sharedTextureCount(), 0u);
}

// One frame into the texture after each change of the level or its background, none otherwise.
TEST_F(MaskingCameraTest, ItRendersOneFrameAfterEachChange) {
  MakeCamera();
  Frame();
  MaskingCamera* mask = MakeMask("levelMask");
  EXPECT_TRUE(Enabled(mask));  // the snapshot at creation
  Graphics::RenderFrame();
  Frame();
  EXPECT_FALSE(Enabled(mask));
  Graphics::RenderFrame();
  EXPECT_EQ(mask->renderTexture()->renderCount(), 1);
  for (auto* change : {&LevelSection::OnSectionLoaded, &LevelSection::OnSectionChange, &SceneHooks::OnBackgroundChange}) {
    int before = mask->renderTexture()->renderCount();
    change->Raise();
    EXPECT_TRUE(Enabled(mask));
    Graphics::RenderFrame();
    Frame();
    Graphics::RenderFrame();
    Frame();
    EXPECT_FALSE(Enabled(mask));
    EXPECT_EQ(mask->renderTexture()->renderCount(), before + 1);
  }
  // Switched off, it takes no snapshot.
  mask->gameObject().SetActive(false);
  LevelSection::OnSectionLoaded.Raise();
  EXPECT_FALSE(Enabled(mask));
}

TEST_F(CameraManagerTest, AScreenSizedSpriteSpansTheView) {
  SetScreen(540, 960);
  MakeCamera();
  Frame();
  auto* go = GameObject::Create("Ground", nullptr, false);
  auto* r = go->AddComponent<SpriteRenderer>();
  r->sprite = ProceduralSprites::SolidColor(Color::white(), {2, 1}, 50);  // 100 × 50 pixels at 50 a unit
  go->AddComponent<ScreenSizeDependentSprite>();
  go->transform().SetLocalScale({1, 1, 3});
  go->SetActive(true);
  Frame();
  float expected = 2 * camera->orthographicSize * camera->aspect() * 50 / 100;
  EXPECT_FLOAT_EQ(go->transform().localScale().x, expected);
  EXPECT_FLOAT_EQ(go->transform().localScale().y, expected);
  EXPECT_FLOAT_EQ(go->transform().localScale().z, 3);
  EXPECT_NEAR(r->WorldCorners()[1].x - r->WorldCorners()[0].x, camera->viewSize().x, 1e-3f);
}

}  // namespace
