// The worlds' colours: every world has every colour the game asks for, each world looks its own,
// the red hazards read against the ground also for red-green colour blind players, and the started
// game draws a level's ground in its world's colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"
#include "play/CurrentLevel.h"
#include "level/ColorManager.h"
#include "level/WorldDependentColor.h"
#include "level/WorldPalette.h"
#include "scenes/TransitionTemplates.h"
#include "support/GameDriver.h"
#include "support/EngineTest.h"

using engine::Color;

namespace {

// Every key the scenes and elements ask the colour tables for.
const char* const KEYS[] = {"ground", "background", "lock", "icon", "backup",
                            TransitionTemplates::OUTSIDE_COLOR_KEY, TransitionTemplates::BLOB_COLOR_1_KEY,
                            TransitionTemplates::BLOB_COLOR_2_KEY};

// The reds of the hazards' art (spikes, thorns and deadly blocks: assets/Sprites/Blocks).
const Color HAZARD_REDS[] = {Color::FromRGB(0xE8445A), Color::FromRGB(0xA82A42)};

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

struct Vec3 {
  float x, y, z;
};

// Deuteranopia at severity 1.0 (Machado, Oliveira and Fernandes 2009), on linear RGB.
Vec3 Deuteranope(Color c) {
  Vec3 l{Linear(c.r), Linear(c.g), Linear(c.b)};
  auto clamp01 = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
  return {clamp01(0.367322f * l.x + 0.860646f * l.y - 0.227968f * l.z),
          clamp01(0.280085f * l.x + 0.672501f * l.y + 0.047413f * l.z),
          clamp01(-0.011820f * l.x + 0.042940f * l.y + 0.968881f * l.z)};
}

Vec3 Normal(Color c) { return {Linear(c.r), Linear(c.g), Linear(c.b)}; }

// CIELAB (D65) of a linear RGB colour.
Vec3 Lab(Vec3 l) {
  float x = (0.4124f * l.x + 0.3576f * l.y + 0.1805f * l.z) / 0.95047f;
  float y = 0.2126f * l.x + 0.7152f * l.y + 0.0722f * l.z;
  float z = (0.0193f * l.x + 0.1192f * l.y + 0.9505f * l.z) / 1.08883f;
  auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// CIE76 colour difference.
float DeltaE(Vec3 a, Vec3 b) {
  Vec3 p = Lab(a), q = Lab(b);
  return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.z - q.z) * (p.z - q.z));
}

Color Shade(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }

}  // namespace

TEST(WorldPaletteTest, EveryWorldHasItsOwnEntryForEveryKey) {
  std::set<std::string> keys;
  for (const WorldColorsSO& table : WorldPalette::ColorTables()) {
    EXPECT_TRUE(keys.insert(table.key).second) << "two tables for " << table.key;
    for (int world : WorldPalette::Worlds())
      EXPECT_LT(static_cast<size_t>(world), table.worldColors.size()) << table.key << " world " << world;
  }
  for (const char* key : KEYS) EXPECT_TRUE(keys.count(key)) << key;
  EXPECT_FALSE(WorldPalette::BackupColors().worldColors.empty());
}

TEST(WorldPaletteTest, EachWorldLooksItsOwn) {
  // Ground or sky differ between any two worlds by far more than a just noticeable difference
  // (about 2.3 in CIE76): 15 is a plainly different colour at a glance.
  const WorldColorsSO& ground = WorldPalette::Table("ground");
  const WorldColorsSO& sky = WorldPalette::Table("background");
  for (int a : WorldPalette::Worlds())
    for (int b : WorldPalette::Worlds()) {
      if (a >= b) continue;
      float d = std::max(DeltaE(Normal(ground.worldColors[a]), Normal(ground.worldColors[b])),
                         DeltaE(Normal(sky.worldColors[a]), Normal(sky.worldColors[b])));
      EXPECT_GE(d, 15) << "worlds " << a << " and " << b;
    }
}

TEST(WorldPaletteTest, HazardsStandOutFromGroundForDeuteranopes) {
  // The ground's body is the tint times the sprites' body grey. A CIE76 difference of 20 after the
  // simulation is well past the point where two colours read as different ones rather than
  // shades of one (about 10), so a red hazard never melts into the ground beside it.
  const WorldColorsSO& ground = WorldPalette::Table("ground");
  for (int world : WorldPalette::Worlds()) {
    Color body = Shade(ground.worldColors[world], WorldPalette::GROUND_BODY_SHADE);
    for (Color hazard : HAZARD_REDS) {
      EXPECT_GE(DeltaE(Deuteranope(body), Deuteranope(hazard)), 20) << "world " << world;
      EXPECT_GE(DeltaE(Normal(body), Normal(hazard)), 20) << "world " << world;
    }
  }
  // The simulation itself: pure red and pure green, far apart to anyone, come close.
  Color red = Color::FromRGB(0xD04040), green = Color::FromRGB(0x6A8A2A);
  EXPECT_GT(DeltaE(Normal(red), Normal(green)), 50);
  EXPECT_LT(DeltaE(Deuteranope(red), Deuteranope(green)), 25);
}

class ColorManagerTest : public EngineTest {};

TEST_F(ColorManagerTest, LooksUpByKeyClampsTheWorldAndFallsBackToTheBackup) {
  auto* object = engine::GameObject::Create("Colors", nullptr, false);
  auto* manager = object->AddComponent<ColorManager>();
  std::vector<Color> seven;
  for (int i = 0; i < 7; ++i) seven.push_back(Color::FromRGB(0x101010 * (i + 1)));
  manager->worldColorSOs = {{"lock", seven}, {"icon", {Color::FromRGB(0x123456)}}};
  manager->backupWorldColorsSO = {"backup", {Color::FromRGB(0xABCDEF), Color::FromRGB(0x000000)}};
  object->SetActive(true);
  EXPECT_EQ(ColorManager::instance, manager);

  EXPECT_EQ(manager->GetColor("lock", 12), seven[6]);
  EXPECT_EQ(manager->GetColor("lock", 3), seven[3]);
  EXPECT_EQ(manager->GetColor("lock", -1), seven[0]);
  EXPECT_EQ(manager->GetColor("nothing", 0), Color::FromRGB(0xABCDEF));
  EXPECT_EQ(&manager->GetWorldColorSO("nothing"), &manager->backupWorldColorsSO);
  EXPECT_EQ(manager->FindColor("nothing", 0), std::nullopt);
  EXPECT_EQ(manager->FindColor("icon", 5), Color::FromRGB(0x123456));
  engine::Destroy(object);
  RunFrames(1);
  EXPECT_EQ(ColorManager::instance, nullptr);
}

TEST_F(ColorManagerTest, AWorldDependentColorTintsItsFirstChildsRenderer) {
  CurrentLevel::SetLevel(LevelInfo(5, 0));
  auto* root = engine::GameObject::Create("Block", nullptr, false);
  auto* child = engine::GameObject::Create("Sprite", &root->transform());
  auto* renderer = child->AddComponent<engine::SpriteRenderer>();
  auto* tint = root->AddComponent<WorldDependentColor>();
  tint->colors = {Color::FromRGB(0x111111), Color::FromRGB(0x222222), Color::FromRGB(0x333333),
                  Color::FromRGB(0x444444), Color::FromRGB(0x555555), Color::FromRGB(0x666666)};
  root->SetActive(true);
  EXPECT_EQ(renderer->color, Color::FromRGB(0x666666));
  // A world past the end of the array takes the first colour.
  root->SetActive(false);
  CurrentLevel::SetLevel(LevelInfo(10, 0));
  root->SetActive(true);
  EXPECT_EQ(renderer->color, Color::FromRGB(0x111111));
}

TEST(WorldThemingGameTest, ALevelOfWorldTwoDrawsItsGroundInWorldTwosColour) {
  GameDriver game(540, 960, LevelInfo{2, 2});
  ASSERT_TRUE(game.Settle());
  ASSERT_NE(ColorManager::instance, nullptr);
  const Color worldTwo = ColorManager::instance->GetColor("ground", 2);
  const Color worldOne = ColorManager::instance->GetColor("ground", 1);
  ASSERT_NE(worldTwo, worldOne);

  engine::Image shot = engine::Graphics::RenderToImage();
  ASSERT_FALSE(shot.empty());
  // Pixels of the ground's body: the world's tint on the sprites' body grey.
  auto count = [&](Color tint) {
    engine::Color32 want = engine::Color32::From(Shade(tint, WorldPalette::GROUND_BODY_SHADE));
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) {
        engine::Color32 p = shot.GetPixel(x, y);
        if (std::abs(p.r - want.r) <= 3 && std::abs(p.g - want.g) <= 3 && std::abs(p.b - want.b) <= 3) ++n;
      }
    return n;
  };
  const int total = shot.width() * shot.height();
  EXPECT_GT(count(worldTwo), total / 20) << "world 2's ground is not on screen";
  EXPECT_LT(count(worldOne), total / 1000) << "world 1's ground is drawn in world 2";
}
