/*
 * Checks how SpriteCache turns asset files into shared sprites and when it lets them go. The
 * fixture fills a temporary assets directory with a PNG, an SVG and a file that only pretends to
 * be a PNG, then points Paths at it, so that names without an extension resolve there. Tests load
 * through the cache and then look at pixels, or use count, IsCached and weak pointers to learn
 * what is still alive. The cache is static, so the exact counts expected here need it to be empty
 * when a test starts.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SpriteCache.h"
#include "engine/storage/Paths.h"
#include "support/PathsGuard.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// A 40 × 20 user-unit SVG: a red left half and a blue right half.
const char* SVG = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">
<rect x="0" y="0" width="20" height="20" fill="#FF0000"/><rect x="20" y="0" width="20" height="20" fill="#0000FF"/>
</svg>)";

class SpriteCacheTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    Paths::SetAssetsDir(assets.path());
    assets.Write("Sprites/halves.svg", SVG);
    // One white pixel in the corner of a green image makes a mirrored or upside-down load visible.
    Image png(8, 4, {0, 255, 0, 255});
    png.SetPixel(0, 0, {255, 255, 255, 255});
    std::filesystem::create_directories(assets.path() / "Sprites");
    ASSERT_TRUE(png.SavePNG((assets.path() / "Sprites/green.png").string()));
    assets.Write("Sprites/broken.png", "not a png");
    // The factor is static, so the value 2 set by one test would otherwise carry over into the
    // next; TearDown puts it back for the same reason.
    SpriteCache::resolutionFactor = 1;
  }
  void TearDown() override {
    SpriteCache::resolutionFactor = 1;
    RenderTest::TearDown();
  }
  // Declared before the temporary directory, so it is built before SetUp redirects the assets path
  // and destroyed after the directory.
  PathsGuard guard;
  TempDir assets{"sprites"};
};

TEST_F(SpriteCacheTest, LoadsPngWithPivotAndPixelsPerUnit) {
  SpriteLoadOptions o;
  // At 4 pixels per unit the 8 × 4 image measures 2 × 1 units. With the pivot at the top left it
  // covers x in [0, 2] and y in [-1, 0], which puts (1.5, -0.5) inside and (-0.2, -0.5) just
  // outside.
  o.pixelsPerUnit = 4;
  o.pivot = {0, 1};
  auto s = SpriteCache::Load("Sprites/green", o);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->rect(), (Rect{0, 0, 8, 4}));
  EXPECT_EQ(s->size(), (Vector2{2, 1}));
  EXPECT_EQ(s->pivot(), (Vector2{0, 1}));
  EXPECT_EQ(s->texture()->image().GetPixel(0, 0), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(s->texture()->image().GetPixel(7, 3), (Color32{0, 255, 0, 255}));
  // Drawn with its top-left corner on the object's position.
  auto* r = Square(Color::white());
  r->sprite = s;
  Image img = Render();
  EXPECT_TRUE(Near(At(img, {1.5f, -0.5f}), C32(0, 1, 0)));
  EXPECT_TRUE(Near(At(img, {-0.2f, -0.5f}), C32(0, 0, 0)));
}

TEST_F(SpriteCacheTest, SvgRasterisesAtTheResolutionFactorWithTheSameWorldSize) {
  SpriteLoadOptions o;
  // 40 × 20 pixels at 20 per unit give 2 × 1 units. At factor 2 the picture has 80 × 40 pixels,
  // and the size in units must not grow with it.
  o.pixelsPerUnit = 20;
  auto standard = SpriteCache::Load("Sprites/halves", o);
  SpriteCache::resolutionFactor = 2;
  auto high = SpriteCache::Load("Sprites/halves", o);
  ASSERT_NE(standard, nullptr);
  ASSERT_NE(high, nullptr);
  // The factor takes part in telling entries apart: the same name and options must not return the
  // sprite rasterised before the change.
  EXPECT_NE(standard, high);
  EXPECT_EQ(standard->texture()->width(), 40);
  EXPECT_EQ(high->texture()->width(), 80);
  EXPECT_EQ(high->texture()->height(), 40);
  EXPECT_EQ(standard->size(), (Vector2{2, 1}));
  EXPECT_EQ(high->size(), (Vector2{2, 1}));
  EXPECT_TRUE(Near(high->texture()->image().GetPixel(10, 20), C32(1, 0, 0), 2, true));
  EXPECT_TRUE(Near(high->texture()->image().GetPixel(70, 20), C32(0, 0, 1), 2, true));
  o.resolution = 3;  // an explicit scale wins over the factor
  // 40 × 3 = 120; if the factor of 2 were multiplied in as well, the width would be 240.
  EXPECT_EQ(SpriteCache::Load("Sprites/halves", o)->texture()->width(), 120);
}

TEST_F(SpriteCacheTest, RepeatedLoadsShareOneSprite) {
  auto a = SpriteCache::Load("Sprites/green");
  auto b = SpriteCache::Load("Sprites/green");
  // Comparing the pointers proves that it is one object, not two equal ones.
  EXPECT_EQ(a, b);
  SpriteLoadOptions other;
  other.pixelsPerUnit = 50;
  EXPECT_NE(SpriteCache::Load("Sprites/green", other), a);
  EXPECT_EQ(SpriteCache::count(), 2u);
}

TEST_F(SpriteCacheTest, ReleasingUnusedKeepsOnlySpritesSomethingHolds) {
  auto held = SpriteCache::Load("Sprites/green");
  SpriteLoadOptions other;
  other.pixelsPerUnit = 50;
  SpriteCache::Load("Sprites/green", other);  // nobody keeps this one
  // The return value is the number of entries dropped. The first sprite stays because the local
  // pointer still owns it.
  EXPECT_EQ(SpriteCache::ReleaseUnused(), 1u);
  EXPECT_EQ(SpriteCache::count(), 1u);
  EXPECT_TRUE(SpriteCache::IsCached("Sprites/green"));
  // The old sprite is still alive, so a reload would have another address; equality shows that the
  // entry itself survived.
  EXPECT_EQ(SpriteCache::Load("Sprites/green"), held);
}

TEST_F(SpriteCacheTest, KeptSpritesOutliveTheirSceneAndReleasingUnused) {
  SceneManager::RegisterBuilder("Level", [](Scene&) {});
  Scene* level = SceneManager::LoadScene("Level", LoadSceneMode::additive);
  SpriteLoadOptions big;
  big.pixelsPerUnit = 4;
  // A weak pointer, because a strong one would itself protect the sprite from ReleaseUnused and
  // hide what KeepLoaded does.
  std::weak_ptr<Sprite> kept = SpriteCache::Load("Sprites/green", big, level);
  // Covers just the entries present at this moment, so its place between the two loads decides the
  // outcome.
  SpriteCache::KeepLoaded();
  SpriteLoadOptions later;
  later.pixelsPerUnit = 50;
  SpriteCache::Load("Sprites/green", later, level);  // loaded after: not kept
  SpriteCache::ReleaseScene(level->name());
  // Nothing is left to drop: releasing the scene has already removed the later entry, and the kept
  // one doesn't count as unused.
  EXPECT_EQ(SpriteCache::ReleaseUnused(), 0u);
  EXPECT_TRUE(SpriteCache::IsCached("Sprites/green", big));
  EXPECT_FALSE(SpriteCache::IsCached("Sprites/green", later));
  EXPECT_EQ(SpriteCache::Load("Sprites/green", big), kept.lock());
  // Clear drops kept entries too, and with no other owner the sprite is destroyed.
  SpriteCache::Clear();
  EXPECT_TRUE(kept.expired());
}

TEST_F(SpriteCacheTest, MissingOrBrokenAssetsLogAndGiveNull) {
  LogCapture log;
  // The first name matches no file, while the second finds one that can't be decoded; each failure
  // has its own message.
  EXPECT_EQ(SpriteCache::Load("Sprites/nothing"), nullptr);
  EXPECT_EQ(SpriteCache::Load("Sprites/broken"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::error, "Sprite 'Sprites/nothing' couldn't be found in the assets"));
  EXPECT_TRUE(log.Contains(LogLevel::error, "Sprite 'Sprites/broken' couldn't be read"));
  // A failed load leaves no entry behind.
  EXPECT_EQ(SpriteCache::count(), 0u);
}

TEST_F(SpriteCacheTest, EntriesGoWhenTheLastSceneThatLoadedThemUnloads) {
  std::weak_ptr<Texture> levelTexture;
  // No scene is passed to these loads, so the cache ties them to the scene whose builder is
  // running.
  SceneManager::RegisterBuilder("Root", [](Scene&) { SpriteCache::Load("Sprites/halves"); });
  SceneManager::RegisterBuilder("Level", [&](Scene&) {
    levelTexture = SpriteCache::Load("Sprites/green")->texture();
    SpriteCache::Load("Sprites/halves");  // shared with the root scene
  });
  SceneManager::LoadScene("Root");
  Scene* level = SceneManager::LoadScene("Level", LoadSceneMode::additive);
  EXPECT_TRUE(SpriteCache::IsCached("Sprites/green"));
  EXPECT_TRUE(SpriteCache::IsCached("Sprites/halves"));
  SceneManager::UnloadSceneAsync(level);
  // The unload is asynchronous and needs a frame to take effect before the cache is checked.
  RunFrames(1);
  EXPECT_FALSE(SpriteCache::IsCached("Sprites/green"));
  EXPECT_TRUE(SpriteCache::IsCached("Sprites/halves"));  // the root scene still uses it
  EXPECT_TRUE(levelTexture.expired());                   // nobody held it: its pixels are gone
  Engine::Reset();
  EXPECT_EQ(SpriteCache::count(), 0u);
}

TEST_F(SpriteCacheTest, SpritesHeldByRenderersOutliveTheirCacheEntry) {
  SceneManager::RegisterBuilder("Level", [](Scene&) {});
  Scene* level = SceneManager::LoadScene("Level", LoadSceneMode::additive);
  auto* r = Square(Color::white());
  SpriteLoadOptions big;
  big.pixelsPerUnit = 4;
  // The renderer now shares ownership, so dropping the cache entry below doesn't destroy the
  // sprite. Green, not the white of the original square, proves that it is still the one drawn.
  r->sprite = SpriteCache::Load("Sprites/green", big, level);
  SpriteCache::ReleaseScene(level->name());
  EXPECT_FALSE(SpriteCache::IsCached("Sprites/green", big));
  EXPECT_TRUE(Near(At(Render(), {0.5f, 0.2f}), C32(0, 1, 0)));
}

}  // namespace
