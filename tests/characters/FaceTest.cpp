#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bubble/Bubble.h"
#include "characters/CharacterTestSupport.h"
#include "characters/CharacterTemplates.h"
#include "characters/Eye.h"
#include "characters/Face.h"
#include "characters/FollowBubble.h"
#include "characters/IK.h"
#include "characters/LookAfterBubble.h"
#include "characters/MullooperAnimationController.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"

using engine::Vector2;

namespace {

// A face as the characters wear it: the real template, on a character of its own.
class FaceTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    doll = CharacterTemplates::BuildCharacter(*holder, MullooperCharacter::zidi, false, nullptr);
    doll->gameObject().SetActive(true);
    face = doll->face.Get();
  }
  static bool Active(const engine::Ref<engine::SpriteRenderer>& r) { return r && r->gameObject().activeSelf(); }
  MullooperAnimationController* doll = nullptr;
  Face* face = nullptr;
};

}  // namespace

TEST_F(FaceTest, IdleKeepsTheRestingExpression) {
  face->SetIdleExpression(ExpressionType::angry);
  face->SetIdleExpression(ExpressionType::idle);
  EXPECT_EQ(face->defaultExpression(), ExpressionType::angry);
  face->MakeExpression(ExpressionType::happy);
  face->MakeExpression(ExpressionType::idle);
  EXPECT_EQ(face->eyeL->sprite, face->angryExpression->eyeL);
  EXPECT_EQ(face->mouth->sprite, face->angryExpression->mouth);
  EXPECT_EQ(face->GetExpression(ExpressionType::idle), face->angryExpression.get());
}

// Brows and pupils come and go with the expression; eyes an expression lacks stay as they were.
TEST_F(FaceTest, AnExpressionWithoutBrowsClearsThemAndOneWithoutEyesKeepsTheEyes) {
  face->MakeExpression(ExpressionType::angry);
  EXPECT_EQ(face->browL->sprite, face->angryExpression->browL);
  EXPECT_EQ(face->browR->sprite, face->angryExpression->browR);
  EXPECT_TRUE(Active(face->pupilL) && Active(face->pupilR));

  face->MakeExpression(ExpressionType::loving);
  EXPECT_EQ(face->browL->sprite, nullptr);
  EXPECT_EQ(face->browR->sprite, nullptr);
  EXPECT_FALSE(Active(face->pupilL) || Active(face->pupilR));
  EXPECT_EQ(face->eyeL->sprite, face->lovingExpression->eyeL);

  auto mouthOnly = std::make_shared<ExpressionSO>();
  mouthOnly->mouth = face->sadExpression->mouth;
  face->happyExpression = mouthOnly;
  face->MakeExpression(ExpressionType::happy);
  EXPECT_EQ(face->eyeL->sprite, face->lovingExpression->eyeL);
  EXPECT_EQ(face->eyeR->sprite, face->lovingExpression->eyeR);
  EXPECT_EQ(face->mouth->sprite, face->sadExpression->mouth);
}

// Both eyes close together for a tenth of a second and stay open 0.3 to 3.3 s between blinks.
TEST_F(FaceTest, TheEyesBlinkAsAPair) {
  Eye* left = face->eyeL->GetComponent<Eye>();
  Eye* right = face->eyeR->GetComponent<Eye>();
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  std::vector<float> closed, open;
  bool wasBlinking = false;
  float since = 0;
  for (int i = 0; i < 60 * 30; ++i) {
    RunFrames(1);
    ASSERT_EQ(left->blink, right->blink);
    ASSERT_EQ(face->eyeL->enabled(), !left->blink);
    ASSERT_EQ(face->pupilR->enabled(), !right->blink);
    if (left->blink != wasBlinking) {
      if (i > 0) (wasBlinking ? closed : open).push_back(engine::Time::time - since);
      since = engine::Time::time;
      wasBlinking = left->blink;
    }
  }
  ASSERT_GE(closed.size(), 5u);
  for (float t : closed) EXPECT_NEAR(t, Eye::BLINK_TIME, 2 * FRAME);
  for (size_t i = 1; i < open.size(); ++i) {  // the first wait began at creation
    EXPECT_GE(open[i], Eye::MIN_OPEN_TIME - FRAME);
    EXPECT_LE(open[i], Eye::MIN_OPEN_TIME + Eye::OPEN_TIME_RANGE + 2 * FRAME);
  }
}

namespace {

class FaceLookTest : public CharacterTest {};

// Pictures for a person to look at, when MULLOOP_SHOT_DIR names a folder.
void Keep(const engine::Image& image, const std::string& name) {
  if (const char* dir = std::getenv("MULLOOP_SHOT_DIR")) image.SavePNG(std::string(dir) + "/" + name + ".png");
}

}  // namespace

// The shooter's face turns and its pupils lean towards the bubble; with the bubble hidden it faces
// straight ahead again and the pupils go back to rest.
TEST_F(FaceLookTest, FacesFollowTheBubbleAndLookAheadWhenItIsHidden) {
  PlayHarness::Options o;
  o.screenWidth = 960;
  o.screenHeight = 600;
  GoalPlay p({"#..........#", "#..........#", "#..........#", "#.A.....G..#", "############"}, o);
  MullooperAnimationController* doll = ControllerOf(p.level.Block('A'))->currentDoll();
  ASSERT_NE(doll, nullptr);
  Face* face = doll->face.Get();
  auto* look = face->GetComponent<LookAfterBubble>();
  ASSERT_NE(look, nullptr);
  engine::Transform& pupil = face->pupilL->transform();
  Vector2 rest = Vector2(pupil.localPosition());

  // The arms: the hands hang beside the body until the bubble comes.
  std::vector<IK*> arms = doll->gameObject().GetComponentsInChildren<IK>();
  ASSERT_EQ(arms.size(), 2u);
  IK* right = arms[0]->transform().position().x > arms[1]->transform().position().x ? arms[0] : arms[1];
  p.h.Frame();
  Vector2 handRest = Vector2(right->hand->transform().position());

  Vector2 head = Vector2(doll->transform().position()) + CharacterTemplates::HEAD_CENTRE;
  p.h.Spawn(head + Vector2{6, 3});
  for (int i = 0; i < 60; ++i) {
    p.MoveBubble(head + Vector2{6, 3});
    p.h.Frame();
  }
  EXPECT_GT(look->turn().x, 0.02f);
  EXPECT_GT(look->turn().y, 0.005f);
  Vector2 lean = Vector2(pupil.localPosition()) - rest;
  EXPECT_GT(lean.x, 0.01f);
  // In the face's own units, which the breathing body squashes by a few percent.
  EXPECT_LE(lean.magnitude(), CharacterTemplates::PUPIL_MAX_FOLLOW * 1.06f);
  // The hand on the bubble's side reaches towards it, as far as the arm's reach allows.
  Vector2 reach = Vector2(right->hand->transform().position()) - handRest;
  EXPECT_GT(reach.x, 0.1f);
  EXPECT_GT(reach.y, 0.05f);
  EXPECT_FALSE(right->outOfRange);
  // On it but for the few percent the breathing body squashes the bones by.
  EXPECT_LT((Vector2(right->hand->transform().position()) - Vector2(right->targetPos->transform().position())).magnitude(), 0.03f);
  Keep(engine::Graphics::RenderToImage(), "face-looks-at-bubble");

  p.h.bubble().HideAway();
  for (int i = 0; i < 90; ++i) p.h.Frame();
  EXPECT_NEAR(look->turn().magnitude(), 0, 0.002f);
  EXPECT_NEAR((Vector2(pupil.localPosition()) - rest).magnitude(), 0, 1e-4f);
}
