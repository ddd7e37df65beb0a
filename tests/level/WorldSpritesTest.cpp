// The worlds' sprites: the sprite tables by key and world with their backup, the sprite atlases in
// the screen's resolution (and the error for a missing one), the behaviours that swap in the current
// world's picture, and the started game drawing each world's own pattern over its sky.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "level/ColorManager.h"
#include "level/SpriteAtlasLoader.h"
#include "level/WorldDependentAnimation.h"
#include "level/WorldDependentSprite.h"
#include "level/WorldPalette.h"
#include "play/CurrentLevel.h"
#include "scenes/GroundDisplay.h"
#include "support/EngineTest.h"
#include "support/GameDriver.h"

using engine::GameObject;
using engine::SpritePtr;

namespace {

// Different sizes give pictures that the tests tell apart by comparing pointers.
SpritePtr Dot(float size) { return engine::ProceduralSprites::Circle(size, {}); }

// The object is created inactive so that forceLoadSd is set before the loader wakes. From then on
// it is the loader that answers the SpriteAtlasManager's requests.
GameObject* Loader(bool forceSd = false) {
  GameObject* o = GameObject::Create("SpriteAtlasLoader", nullptr, false);
  o->AddComponent<SpriteAtlasLoader>()->forceLoadSd = forceSd;
  o->SetActive(true);
  return o;
}

}  // namespace

class WorldSpritesTest : public EngineTest {
 protected:
  // The screen size is static state that these tests change, so the default is put back before the
  // next test runs.
  void TearDown() override {
    engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
    EngineTest::TearDown();
  }
  // Built anew with the fixture for each test, so the error counts start at zero.
  engine::LogCapture log;
};

// Each case is checked twice: first the path worked out from plain numbers, then the atlas that
// really arrives when a loader is asked under that screen size.
TEST_F(WorldSpritesTest, TheAtlasComesInTheScreensResolution) {
  struct Case {
    int width, height;
    bool forceSd;
    const char* folder;
  } cases[] = {
      {1080, 1920, false, "SpriteAtlases/"},     // a tall enough portrait screen
      {720, 1280, false, "SpriteAtlases/SD/"},   // a small portrait screen
      {1920, 1080, false, "SpriteAtlases/"},     // landscape: always the sharp set...
      {1280, 720, false, "SpriteAtlases/"},
      {1920, 1080, true, "SpriteAtlases/SD/"},   // ...unless told otherwise
      {1080, 1920, true, "SpriteAtlases/SD/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.forceSd ? " forced" : ""));
    EXPECT_EQ(SpriteAtlasLoader::AtlasPath("Worlds", c.width, c.height, c.forceSd), std::string(c.folder) + "Worlds");

    // The packaged atlas of that folder answers, at its own resolution.
    engine::Engine::Reset();
    // The size has to be in place before the atlas is requested, because the folder is chosen from
    // it.
    engine::Screen::SetSize(c.width, c.height);
    Loader(c.forceSd);
    engine::SpriteAtlasPtr atlas = engine::SpriteAtlasManager::GetAtlas("Worlds");
    ASSERT_NE(atlas, nullptr);
    // The resolution shows which set was loaded: a sprite one unit wide takes 200 pixels in the
    // sharp set and 100 in the SD set, so dividing pixels by this value gives the same size in
    // both.
    EXPECT_FLOAT_EQ(atlas->pixelsPerUnit(), std::string(c.folder) == "SpriteAtlases/" ? 200 : 100);
    // A sprite is one grid cell whatever the resolution.
    SpritePtr backdrop = atlas->GetSprite("backdrop_1");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_NEAR(backdrop->size().x, 1, 1e-4f);
  }
}

TEST_F(WorldSpritesTest, AMissingAtlasIsReportedAndGivesNoSprites) {
  engine::Screen::SetSize(1920, 1080);
  Loader();
  EXPECT_EQ(engine::SpriteAtlasManager::GetAtlas("Nothing"), nullptr);
  // Asking for a sprite looks up its atlas first, so this call logs the second of the two errors
  // counted below.
  EXPECT_EQ(engine::SpriteAtlasManager::GetSprite("Nothing", "x"), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::error), 2u);  // asked twice, never kept
  EXPECT_TRUE(log.Contains(engine::LogLevel::error, "Failed to load Sprite Atlas SpriteAtlases/Nothing"));

  // Without a loader nobody answers: no sprites, and nothing to report.
  engine::Engine::Reset();
  // A second capture, begun after the errors above, counts from zero.
  engine::LogCapture quiet;
  EXPECT_EQ(engine::SpriteAtlasManager::GetAtlas("Worlds"), nullptr);
  EXPECT_EQ(quiet.Count(engine::LogLevel::error), 0u);
}

TEST_F(WorldSpritesTest, EveryWorldHasItsOwnSpriteForEveryKey) {
  Loader();
  std::vector<WorldSpritesSO> tables = WorldPalette::SpriteTables();
  ASSERT_EQ(tables.size(), WorldPalette::SpriteKeys().size());
  for (const WorldSpritesSO& table : tables) {
    SCOPED_TRACE(table.key);
    std::vector<SpritePtr> seen;
    for (int world : WorldPalette::Worlds()) {
      // The world number is used directly as the index, so world n needs a table of at least n + 1
      // entries.
      ASSERT_LT(static_cast<size_t>(world), table.worldSprites.size());
      SpritePtr s = table.worldSprites[static_cast<size_t>(world)];
      ASSERT_NE(s, nullptr) << world;
      // Sprites are compared by pointer and only within one key's table; two different keys may
      // share a picture.
      EXPECT_EQ(std::find(seen.begin(), seen.end(), s), seen.end()) << "world " << world << " repeats another";
      seen.push_back(s);
    }
  }
  // at() throws on an empty table, so a backup without any entry fails the test too.
  EXPECT_NE(WorldPalette::BackupSprites().worldSprites.at(0), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::error), 0u);
}

TEST_F(WorldSpritesTest, SpritesByKeyClampTheWorldAndFallBackToTheBackup) {
  auto* object = GameObject::Create("Colors", nullptr, false);
  auto* manager = object->AddComponent<ColorManager>();
  std::vector<SpritePtr> three = {Dot(0.1f), Dot(0.2f), Dot(0.3f)};
  SpritePtr backup = Dot(0.4f);
  manager->worldSpriteSOs = {{"iconSelect", three}};
  manager->backupWorldSpritesSO = {"backup", {backup}};
  object->SetActive(true);
  // With three sprites, world 1 is in range and gives index 1, while world 12 is clamped to the
  // last index, 2.
  EXPECT_EQ(manager->GetSprite("iconSelect", 1), three[1]);
  EXPECT_EQ(manager->GetSprite("iconSelect", 12), three[2]);
  // The table has no such key, so the backup's sprite is given instead.
  EXPECT_EQ(manager->GetSprite("iconStats", 0), backup);
  // Comparing addresses proves that the manager hands out its own backup table by reference, not a
  // copy.
  EXPECT_EQ(&manager->GetWorldSpriteSO("iconStats"), &manager->backupWorldSpritesSO);
  CurrentLevel::SetLevel(LevelInfo(1, 0));
  EXPECT_EQ(manager->GetCurrentSprite("iconSelect"), three[1]);
}

TEST_F(WorldSpritesTest, AWorldDependentSpriteWithTooFewSpritesShowsItsFirst) {
  std::vector<SpritePtr> three = {Dot(0.1f), Dot(0.2f), Dot(0.3f)};
  GameObject* root = GameObject::Create("Sign", nullptr, false);
  GameObject* child = GameObject::Create("Sprite", &root->transform());
  auto* renderer = child->AddComponent<engine::SpriteRenderer>();
  // The component is given no renderer; it has to find the one on the child itself.
  root->AddComponent<WorldDependentSprite>()->sprites = three;
  CurrentLevel::SetLevel(LevelInfo(5, 0));
  root->SetActive(true);
  // World 5 is past the three sprites. Unlike ColorManager, which clamps to the last one, this
  // falls back to index 0.
  EXPECT_EQ(renderer->sprite, three[0]);
  // The picture is chosen on activation, so the object is switched off and on around the change of
  // level. World 2 is in range and gives index 2.
  root->SetActive(false);
  CurrentLevel::SetLevel(LevelInfo(2, 0));
  root->SetActive(true);
  EXPECT_EQ(renderer->sprite, three[2]);
}

TEST_F(WorldSpritesTest, AWorldDependentAnimationSwapsEachFrameForTheWorldsPictureOfTheSameName) {
  Loader();
  auto frame = [](const char* name) { return engine::SpriteAtlasManager::GetSprite("Worlds", name); };
  GameObject* o = GameObject::Create("Animated", nullptr, false);
  auto* renderer = o->AddComponent<engine::SpriteRenderer>();
  auto* anim = o->AddComponent<WorldDependentAnimation>();
  // The sheet's index is the world number: the first sheet serves world 0, the second world 1.
  anim->spriteSheets = {SpriteSheet{{frame("bubble_idle_0"), frame("bubble_jump_0")}},
                        SpriteSheet{{frame("bubble_idle_1"), frame("bubble_jump_1")}}};
  // What the animation shows: a frame by its own name.
  SpritePtr authored = engine::Sprite::Create(frame("bubble_jump_0")->texture(), {}, {0.5f, 0.5f}, 100, {},
                                              "Sprites/Looks/bubble_jump");
  CurrentLevel::SetLevel(LevelInfo(1, 0));
  o->SetActive(true);
  // Setting the renderer by hand stands for the animation showing a frame; the swap happens while
  // the next frame runs. The match ignores the folder in front of the name and the world number
  // behind it, so "Sprites/Looks/bubble_jump" finds "bubble_jump_1" in world 1.
  renderer->sprite = authored;
  RunFrames(1);
  EXPECT_EQ(renderer->sprite, frame("bubble_jump_1"));
  // A world past the sheets leaves the frame alone.
  CurrentLevel::SetLevel(LevelInfo(4, 0));
  // The earlier swap replaced the renderer's sprite, so the authored frame is set again.
  renderer->sprite = authored;
  RunFrames(1);
  EXPECT_EQ(renderer->sprite, authored);
}

TEST_F(WorldSpritesTest, TheGroundDisplayCoversExactlyTheCamerasView) {
  GameObject* cam = GameObject::Create("Camera");
  auto* camera = cam->AddComponent<engine::Camera>();
  // The orthographic size is half the view's height: 7 gives a height of 14, and the aspect of 0.5
  // makes the width 7.
  camera->orthographicSize = 7;
  camera->SetAspect(0.5f);
  cam->transform().SetPosition({3, -2, -10});
  GameObject* ground = GameObject::Create("Ground");
  ground->AddComponent<GroundDisplay>();
  RunFrames(1);
  EXPECT_NEAR(ground->transform().localScale().x, 7.0f, 1e-4f);
  EXPECT_NEAR(ground->transform().localScale().y, 14.0f, 1e-4f);
  EXPECT_NEAR(ground->transform().position().x, 3, 1e-4f);
  EXPECT_NEAR(ground->transform().position().y, -2, 1e-4f);
}

TEST(WorldSpritesGameTest, EachWorldsLevelShowsItsOwnPatternOverItsOwnSky) {
  for (int world : {1, 2, 3}) {
    SCOPED_TRACE(world);
    GameDriver game(540, 960, LevelInfo{world, 0});
    ASSERT_TRUE(game.Settle());
    GameObject* pattern = GameDriver::Find("Level", "WorldPattern");
    ASSERT_NE(pattern, nullptr);
    auto* r = pattern->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(ColorManager::instance, nullptr);
    EXPECT_EQ(r->sprite, ColorManager::instance->GetSprite("backdrop", world));
    // Without this check the test would also pass if every world were given the same picture, such
    // as the backup.
    EXPECT_NE(r->sprite, ColorManager::instance->GetSprite("backdrop", world == 1 ? 2 : 1));

    // The sky's top is the world's own background colour, and no other world's.
    engine::Image shot = engine::Graphics::RenderToImage();
    ASSERT_FALSE(shot.empty());
    // Counts the pixels near a colour, allowing each channel to be off by 4. Alpha is not
    // compared.
    auto count = [&](engine::Color c) {
      engine::Color32 want = engine::Color32::From(c);
      int n = 0;
      for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
          engine::Color32 p = shot.GetPixel(x, y);
          if (std::abs(p.r - want.r) <= 4 && std::abs(p.g - want.g) <= 4 && std::abs(p.b - want.b) <= 4) ++n;
        }
      return n;
    };
    const int total = shot.width() * shot.height();
    const int own = count(ColorManager::instance->GetColor("background", world));
    // For a picture of 540 by 960 pixels the total is 518400, so more than 2592 pixels must show
    // the world's own sky. This also keeps the limit of a tenth used below from becoming trivially
    // small.
    EXPECT_GT(own, total / 200);
    // (The goal's hole is drawn near world 1's sky, so a few such pixels are everywhere.)
    for (int other : {1, 2, 3})
      if (other != world) { EXPECT_LT(count(ColorManager::instance->GetColor("background", other)), own / 10) << other; }
  }
}
