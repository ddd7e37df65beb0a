// The reaching arm (IK, Arm, ArmTarget), the heads and features that follow a target, and the
// features that follow the pointer, on real objects in the engine.
#include <gtest/gtest.h>

#include <cmath>

#include "characters/Arm.h"
#include "characters/ArmTarget.h"
#include "characters/CharacterTemplates.h"
#include "characters/FollowTargetHead.h"
#include "characters/Hair.h"
#include "characters/IK.h"
#include "characters/LookAfterTargetHead.h"
#include "characters/Pupil.h"
#include "engine/audio/AudioRecorder.h"
#include "platform/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

using engine::GameObject;
using engine::Vector2;

namespace {

Vector2 At(const GameObject& g) { return Vector2(g.transform().position()); }
Vector2 At(const engine::Ref<GameObject>& g) { return At(*g); }

// An arm of 3 and 2 units at the origin, built as the characters and the comic build theirs.
class ArmTest : public EngineTest {
 protected:
  void Build(bool invert, float scale = 1) {
    root = GameObject::Create("Root");
    root->transform().SetLocalScale(scale);
    target = GameObject::Create("Target");
    ik = CharacterTemplates::BuildArm(*root, {0, 0}, *target,
                                      {3, 2, 0.2f, engine::Color::white(), 0, nullptr, 0, invert});
  }
  void Reach(Vector2 at) {
    target->transform().SetPosition({at.x, at.y, 0});
    RunFrames(1);
  }
  GameObject* root = nullptr;
  GameObject* target = nullptr;
  IK* ik = nullptr;
};

}  // namespace

TEST_F(ArmTest, TheHandLandsOnATargetInReachAndPointsAtOneBeyond) {
  const struct {
    Vector2 target;
    bool invert;
    bool outOfRange;
  } cases[] = {{{4, 1}, false, false}, {{-2, 3}, false, false}, {{4, 1}, true, false},
               {{1.5f, -0.5f}, true, false}, {{9, 9}, false, true}, {{-7, 0}, true, true}};
  for (const auto& c : cases) {
    engine::Engine::Reset();
    Build(c.invert);
    RunFrames(1);
    EXPECT_FLOAT_EQ(ik->d1, 3);
    EXPECT_FLOAT_EQ(ik->d2, 2);
    Reach(c.target);
    EXPECT_EQ(ik->outOfRange, c.outOfRange) << c.target.x << "," << c.target.y;
    Vector2 hand = At(ik->hand);
    if (!c.outOfRange) {
      EXPECT_NEAR((hand - c.target).magnitude(), 0, 1e-3f) << c.target.x << "," << c.target.y;
    } else {
      // Stretched straight: shoulder, elbow and hand on the line to the target, five units out.
      Vector2 dir = c.target * (1 / c.target.magnitude());
      EXPECT_NEAR((hand - dir * 5).magnitude(), 0, 1e-3f);
      EXPECT_NEAR((At(ik->elbow) - dir * 3).magnitude(), 0, 1e-3f);
      EXPECT_FLOAT_EQ(ik->theta2, 0);
    }
    // The elbow sits clockwise of the line to the target, counter-clockwise when inverted.
    Vector2 elbow = At(ik->elbow);
    float side = c.target.x * elbow.y - c.target.y * elbow.x;
    if (!c.outOfRange) { EXPECT_EQ(side > 0, c.invert) << c.target.x << "," << c.target.y; }
  }
}

// Bones are measured in world units whatever the scale; a target on the shoulder leaves the
// upper arm at 0 degrees.
TEST_F(ArmTest, BonesAreMeasuredInWorldUnitsAndATargetOnTheShoulderGivesNoAngle) {
  Build(false, 0.5f);
  RunFrames(1);
  EXPECT_FLOAT_EQ(ik->d1, 1.5f);
  EXPECT_FLOAT_EQ(ik->d2, 1);
  Reach({2, 0.5f});
  EXPECT_NEAR((At(ik->hand) - Vector2{2, 0.5f}).magnitude(), 0, 1e-3f);
  Reach({0, 0});
  EXPECT_FLOAT_EQ(ik->theta1, 0);
  EXPECT_TRUE(ik->outOfRange);  // closer than the bones allow
  // Without toggleIK the solution is worked out but the bones stay.
  ik->toggleIK = false;
  float before = ik->transform().rotation();
  Reach({-1, 1});
  EXPECT_FLOAT_EQ(ik->transform().rotation(), before);
  EXPECT_NE(ik->theta1, 0);
}

TEST_F(ArmTest, TheLineRunsFromTheShoulderThroughTheElbowPastTheHand) {
  Build(false);
  auto* arm = ik->gameObject().GetComponent<Arm>();
  ASSERT_NE(arm, nullptr);
  arm->smoothness = 4;
  arm->yOffset = 0.5f;
  RunFrames(1);
  Reach({3, 3});
  const auto& curve = arm->curve();
  ASSERT_EQ(curve.size(), 9u);
  EXPECT_EQ(ik->gameObject().GetComponent<engine::LineRenderer>()->positions(), curve);
  EXPECT_NEAR((Vector2(curve.front()) - Vector2{0, 0}).magnitude(), 0, 1e-4f);
  EXPECT_NEAR((Vector2(curve[4]) - At(ik->elbow)).magnitude(), 0, 1e-4f);
  Vector2 along = At(ik->hand) - At(ik->elbow);
  Vector2 tip = At(ik->hand) + along * (0.5f / along.magnitude());
  EXPECT_NEAR((Vector2(curve.back()) - tip).magnitude(), 0, 1e-4f);
}

TEST_F(ArmTest, FoldingOutCarriesTheTargetThereAndFoldingInPutsItBackAtOnce) {
  GameObject* in = GameObject::Create("In");
  in->transform().SetPosition({-3, -4, 0});
  GameObject* out = GameObject::Create("Out");
  out->transform().SetPosition({2, 1, 0});
  GameObject* g = GameObject::Create("Target");
  auto* arm = g->AddComponent<ArmTarget>();
  arm->foldInTarget = in;
  arm->foldOutTarget = out;
  arm->foldOutTime = 0.5f;
  arm->easeMethod = engine::Ease::Linear;
  arm->FoldIn();
  EXPECT_EQ(At(*g), (Vector2{-3, -4}));

  GameObject::Create("Audio")->AddComponent<Audio>();
  engine::AudioRecorder audio;
  engine::Tween t = arm->FoldOut();
  EXPECT_EQ(audio.Events(), std::vector<std::string>{"ui_zidi_magni"});
  engine::Time::timeScale = 0;  // the fold goes on while the game's time stands still
  RunFrames(15);
  EXPECT_NEAR(At(*g).x, -0.5f, 0.1f);
  EXPECT_TRUE(t.IsActive());
  RunFrames(20);
  EXPECT_EQ(At(*g), (Vector2{2, 1}));
  EXPECT_FALSE(t.IsActive());
  engine::Time::timeScale = 1;
  arm->FoldIn();
  EXPECT_EQ(At(*g), (Vector2{-3, -4}));
}

// A head always looks at its target, turning at once; a feature leans towards its target up to
// its limit; without targets both rest.
TEST_F(ArmTest, HeadsAndFeaturesTurnToTheirTargetAtOnce) {
  GameObject* body = GameObject::Create("Body");
  GameObject* target = GameObject::Create("Target");
  target->transform().SetPosition({10, 0, 0});
  GameObject* faceObject = GameObject::Create("Face", &body->transform());
  faceObject->transform().SetLocalPosition({0, 0.5f, 0});
  auto* look = faceObject->AddComponent<LookAfterTargetHead>();
  look->lookAfterAmount = 0.1f;
  look->lookAfterMax = 0.5f;
  look->faceRadius = 0.2f;
  look->defaultTarget = target;
  GameObject* mouth = GameObject::Create("Mouth", &body->transform());
  mouth->transform().SetLocalPosition({0, 0.2f, 0});
  auto* follow = mouth->AddComponent<FollowTargetHead>();
  follow->followAmount = 0.01f;
  follow->maxFollow = 0.05f;
  follow->followTarget = target;

  RunFrames(1);
  // Ten units away: the tilt is at its limit of 0.5, the face slides by 0.2 x 0.5 / |(0.5, 0.5)|.
  EXPECT_NEAR(look->turn().x, 0.2f * 0.5f / std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(look->turn().y, 0, 1e-4f);
  EXPECT_NEAR(mouth->transform().localPosition().x, 0.05f, 1e-5f);  // 0.1 clamped to 0.05
  target->transform().SetPosition({0, -2, 0});
  RunFrames(1);
  EXPECT_LT(look->turn().y, -0.01f);
  EXPECT_NEAR(look->turn().x, 0, 1e-4f);
  EXPECT_NEAR(mouth->transform().localPosition().y, 0.2f - 0.02f, 1e-5f);
  engine::Destroy(target);
  RunFrames(2);
  EXPECT_NEAR(look->turn().magnitude(), 0, 1e-5f);
  EXPECT_NEAR((Vector2(mouth->transform().localPosition()) - Vector2{0, 0.2f}).magnitude(), 0, 1e-5f);
}

TEST_F(ArmTest, PupilsAndHairFollowThePointerThroughTheirCamera) {
  engine::Screen::SetSize(540, 960);  // the default window: half the view is 5 x 2.8125
  GameObject* camObject = GameObject::Create("Camera");
  camObject->transform().SetPosition({0, 0, -10});
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->orthographicSize = 5;
  GameObject* pupilObject = GameObject::Create("Pupil");
  auto* pupil = pupilObject->AddComponent<Pupil>();
  pupil->view = cam;
  GameObject* hairObject = GameObject::Create("Hair");
  hairObject->AddComponent<Hair>()->view = cam;
  const struct {
    int x, y;    // window pixels, y down
    Vector2 world;
  } pointers[] = {{405, 240, {1.40625f, 2.5f}}, {0, 960, {-2.8125f, -5}}, {270, 480, {0, 0}}};
  for (const auto& p : pointers) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = p.x;
    e.motion.y = p.y;
    engine::Input::HandleEvent(e);
    RunFrames(1);
    EXPECT_NEAR(pupilObject->transform().localPosition().x, p.world.x * 0.02f, 1e-4f);
    EXPECT_NEAR(pupilObject->transform().localPosition().y, p.world.y * 0.02f, 1e-4f);
    EXPECT_FLOAT_EQ(hairObject->transform().localPosition().x, 0);
    EXPECT_NEAR(hairObject->transform().localPosition().y, p.world.y * 20, 1e-2f);
  }
}
