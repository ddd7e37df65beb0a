// The main menu's small decorations in the running game: the beating heart of the current world
// in the big bubble, the bubbles that rise from it and follow it when the pages move (hearts among
// them with the Valentine's levels on), and the named places other objects follow.
#include <gtest/gtest.h>

#include <algorithm>

#include "MenuTestSupport.h"
#include "engine/ui/Image.h"
#include "menus/MenuArt.h"
#include "menus/MenuOrgan.h"
#include "menus/MenuParticleSystem.h"
#include "menus/MenuScene.h"
#include "menus/NamedTarget.h"
#include "menus/PanelParts.h"
#include "menus/ScrollWheelTile.h"
#include "menus/SwipeMenus.h"
#include "platform/FeaturesManager.h"
#include "scenes/GameArt.h"

using namespace engine;

namespace {

class MenuDecorationsTest : public MenuTest {
 protected:
  void TearDown() override {
    // Overrides are static and would carry over into the next test, so they are cleared here
    // whether or not the test set any.
    FeaturesManager::SetOverrides({});
    MenuTest::TearDown();
  }
  // Call it after the save and the feature overrides are in place, as the tests here do, so that
  // the menu is built from them. A failed ASSERT leaves this helper but not the test that called
  // it.
  void OpenMenu() {
    StartGame();
    ASSERT_TRUE(SettleIn("Menu"));
  }
  static Vector2 ScreenCentre(GameObject* g) { return CentreOf(g); }
};

TEST_F(MenuDecorationsTest, TheCurrentWorldsHeartBeatsInTheBigBubble) {
  // Completes (1, 0) and (1, 1) and makes (1, 2) the current level, so the current world is 1 and
  // its icon is the one expected below.
  CompleteLevelsBefore(2);
  OpenMenu();
  GameObject* organObject = FindIn("Menu", "Organ");
  ASSERT_NE(organObject, nullptr);
  auto* organ = organObject->GetComponent<MenuOrgan>();
  ASSERT_NE(organ, nullptr);
  EXPECT_TRUE(organ->isBeating());
  EXPECT_EQ(organ->image->sprite, PanelParts::WorldIcon(1));
  // Both start outside the range of a beating scale, so the first frame replaces them.
  float largest = 0, smallest = 10;
  for (int i = 0; i < 40; ++i) {  // more than one beat of 0.6 s
    Frame();
    largest = std::max(largest, organObject->transform().localScale().x);
    smallest = std::min(smallest, organObject->transform().localScale().x);
  }
  // The beat has to be visible, more than 3% above the resting size of 1, yet stay within the
  // organ's own scalePunch plus a little slack. The smallest size has to come back close to 1.
  EXPECT_GT(largest, 1.03f);
  EXPECT_LT(largest, 1 + organ->scalePunch + 0.01f);
  EXPECT_NEAR(smallest, 1, 0.06f);
}

TEST_F(MenuDecorationsTest, BubblesRiseFromTheBigBubbleAndFollowItWithThePages) {
  OpenMenu();
  GameObject* emitter = FindIn("Menu", "MenuParticles");
  GameObject* bubble = FindIn("Menu", "Magnifier");
  ASSERT_NE(emitter, nullptr);
  ASSERT_NE(bubble, nullptr);
  auto* particles = emitter->GetComponent<MenuParticleSystem>();
  ASSERT_EQ(particles->sprites().size(), 1u);
  EXPECT_EQ(particles->sprites()[0], GameArt::BubbleSprite());
  EXPECT_EQ(NamedTarget::Find(MenuScene::PLAY_BUBBLE_TARGET), bubble->GetComponent<NamedTarget>());
  Frames(240);
  // Used as the divisor of the average below, which adds up the active children, so the two counts
  // have to agree.
  int shown = particles->shownCount();
  EXPECT_GT(shown, 3);
  EXPECT_LE(shown, MenuParticleSystem::MAX_PARTICLES);
  // Rising: on average above where they started, and none far below the bubble.
  float aboveSum = 0;
  for (Transform* c : emitter->transform().children()) {
    // Inactive children are particles not on show now; their positions must not enter the average.
    if (!c->gameObject().activeSelf()) continue;
    Vector2 p = c->gameObject().GetComponent<ui::RectTransform>()->anchoredPosition();
    // Positions are relative to the emitter with y up, so a particle may start as much as RADIUS
    // below it; the 1 is slack.
    EXPECT_GT(p.y, -MenuParticleSystem::RADIUS - 1);
    aboveSum += p.y;
  }
  EXPECT_GT(aboveSum / static_cast<float>(shown), 0);
  // To the settings page: the bubble goes off to the left and the emitter with it, every frame.
  auto* placer = FindComponent<ScrollWheelTilePlacer>("Menu");
  // Play is tile 2 and settings tile 3, so moving to the higher tile pushes the play page out to
  // the left.
  placer->ScrollToTile(3);
  for (int i = 0; i < 60; ++i) {
    Frame();
    Vector2 a = ScreenCentre(emitter), b = ScreenCentre(bubble);
    // Compared inside the loop, while the page is moving: a follower that lagged a frame behind
    // would pass a check made once the page had come to rest.
    ASSERT_NEAR(a.x, b.x, 0.5f) << i;
    ASSERT_NEAR(a.y, b.y, 0.5f) << i;
  }
  EXPECT_LT(ScreenCentre(emitter).x, 0) << "off to the left with the play page";
}

TEST_F(MenuDecorationsTest, TheValentinesSwitchMixesHeartsIntoTheBubbles) {
  // Set before the menu opens, as the sprites are checked right after it has settled.
  ASSERT_EQ(FeaturesManager::SetOverrides({{"enableValentinesLevels", true}}), "");
  OpenMenu();
  auto* particles = FindIn("Menu", "MenuParticles")->GetComponent<MenuParticleSystem>();
  ASSERT_EQ(particles->sprites().size(), 2u);
  EXPECT_EQ(particles->sprites()[0], MenuArt::Icon("heart"));
  Frames(300);
  bool heart = false, plain = false;
  // Looks at a single moment, so the 300 frames before it must have brought up enough particles
  // for both kinds to be on show together.
  for (Transform* c : FindIn("Menu", "MenuParticles")->transform().children()) {
    if (!c->gameObject().activeSelf()) continue;
    SpritePtr s = c->gameObject().GetComponent<ui::Image>()->sprite;
    heart = heart || s == MenuArt::Icon("heart");
    plain = plain || s == GameArt::BubbleSprite();
  }
  EXPECT_TRUE(heart);
  EXPECT_TRUE(plain);
  MaybeSaveShot("menu-valentines");
}

TEST_F(MenuDecorationsTest, ANameBelongsToItsFirstTargetUntilThatGoes) {
  OpenMenu();
  NamedTarget* bubble = NamedTarget::Find(MenuScene::PLAY_BUBBLE_TARGET);
  ASSERT_NE(bubble, nullptr);
  auto named = [](const std::string& name) {
    // Created inactive so that the target already has its name when SetActive brings it to life.
    GameObject* g = GameObject::Create(name, nullptr, false);
    g->AddComponent<NamedTarget>()->myName = "Spot";
    g->SetActive(true);
    return g;
  };
  GameObject* first = named("First");
  GameObject* second = named("Second");
  // Both targets claim "Spot"; the one activated first holds it.
  EXPECT_EQ(NamedTarget::Find("Spot"), first->GetComponent<NamedTarget>());
  // A follower keeps on it.
  GameObject* follower = GameObject::Create("Follower");
  follower->AddComponent<StayOnTarget>()->targetName = "Spot";
  first->transform().SetPosition({120, 340, 0});
  first->transform().SetRotation(30);
  Frame();
  EXPECT_NEAR(follower->transform().position().x, 120, 1e-3);
  EXPECT_NEAR(follower->transform().position().y, 340, 1e-3);
  EXPECT_NEAR(follower->transform().rotation(), 30, 1e-3);
  // The target that does not hold the name goes first, to show that its removal does not clear the
  // holder's entry. A frame follows each Destroy so that the removal has taken effect before the
  // look-up.
  engine::Destroy(second);
  Frame();
  EXPECT_EQ(NamedTarget::Find("Spot"), first->GetComponent<NamedTarget>()) << "the other one's going leaves it";
  engine::Destroy(first);
  Frame();
  EXPECT_EQ(NamedTarget::Find("Spot"), nullptr);
  engine::Destroy(follower);
  // The menu's own target was there throughout and must be untouched by the coming and going of
  // "Spot".
  EXPECT_EQ(NamedTarget::Find(MenuScene::PLAY_BUBBLE_TARGET), bubble);
}

}  // namespace
