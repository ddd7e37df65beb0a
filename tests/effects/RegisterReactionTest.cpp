/*
 * Checks a glow sprite that fades in when its surface is registered and out when it is
 * deregistered. The tests call Register and Deregister directly and step frames; with fadeTime at
 * 0.1 s, a full fade lasts about 6 frames.
 */
#include "effects/RegisterReaction.h"

#include <gtest/gtest.h>

#include "bubble/RegisterTrajectory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineTest.h"

using engine::GameObject;
using engine::SpriteRenderer;

namespace {

class RegisterReactionTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    block = GameObject::Create("Block");
    surface = block->AddComponent<RegisterTrajectory>();
    // Created inactive, so the reaction starts only at the SetActive below, once the sprite's
    // colour and fadeTime are in place; the alpha of 0.6 becomes its fade target.
    GameObject* glow = GameObject::Create("Glow", &block->transform(), false);
    sprite = glow->AddComponent<SpriteRenderer>();
    sprite->sprite = engine::ProceduralSprites::SolidColor();
    sprite->color = engine::Color{1, 0.9f, 0.5f, 0.6f};
    reaction = glow->AddComponent<RegisterReaction>();
    reaction->fadeTime = 0.1f;
    glow->SetActive(true);
  }
  GameObject* block = nullptr;
  RegisterTrajectory* surface = nullptr;
  SpriteRenderer* sprite = nullptr;
  RegisterReaction* reaction = nullptr;
};

TEST_F(RegisterReactionTest, StartsInvisible) {
  EXPECT_FLOAT_EQ(reaction->startAlpha(), 0.6f);
  EXPECT_EQ(sprite->color.a, 0);
  EXPECT_FALSE(sprite->enabled());
  EXPECT_EQ(sprite->color.r, 1);
}

TEST_F(RegisterReactionTest, FadesInWhileThePathTouchesAndOutAfterEvenWithTimeStopped) {
  engine::Time::timeScale = 0;  // fades run on unscaled time
  surface->Register();
  EXPECT_TRUE(sprite->enabled());
  // Three frames are 0.05 s, half the fade; the six after them carry it past its end.
  RunFrames(3);
  EXPECT_GT(sprite->color.a, 0);
  EXPECT_LT(sprite->color.a, 0.6f);
  RunFrames(6);
  EXPECT_NEAR(sprite->color.a, 0.6f, 1e-4);

  surface->Deregister();
  RunFrames(3);
  EXPECT_TRUE(sprite->enabled()) << "still fading";
  RunFrames(6);
  EXPECT_NEAR(sprite->color.a, 0, 1e-4);
  EXPECT_FALSE(sprite->enabled());
}

TEST_F(RegisterReactionTest, ANewTouchDuringTheFadeOutWins) {
  surface->Register();
  RunFrames(10);
  surface->Deregister();
  RunFrames(2);
  // Two frames into the fade-out. The old fade must be dropped, or it would finish by switching
  // the renderer off.
  surface->Register();
  RunFrames(10);
  EXPECT_TRUE(sprite->enabled());
  EXPECT_NEAR(sprite->color.a, 0.6f, 1e-4);
}

TEST_F(RegisterReactionTest, DisabledItNoLongerListensAndOutlivesItsSurface) {
  reaction->SetEnabled(false);
  surface->Register();
  RunFrames(10);
  EXPECT_FALSE(sprite->enabled());
  // The surface may go first; the reaction then listens to whatever it is given next.
  reaction->SetEnabled(true);
  engine::Destroy(surface);
  RunFrames(1);
  // Disabling must cope with a surface that is already destroyed.
  reaction->SetEnabled(false);
  auto* other = GameObject::Create("Other block")->AddComponent<RegisterTrajectory>();
  // Swapped while disabled, since enabling is what starts the listening.
  reaction->registerTrajectory = other;
  reaction->SetEnabled(true);
  other->Register();
  RunFrames(10);
  EXPECT_TRUE(sprite->enabled());
  EXPECT_NEAR(sprite->color.a, 0.6f, 1e-4);
}

}  // namespace
