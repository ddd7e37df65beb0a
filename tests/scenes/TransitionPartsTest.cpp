#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "bubble/Bubble.h"
#include "elements/WinZone.h"
#include "engine/core/GameObject.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/Audio.h"
#include "platform/DeveloperMode.h"
#include "scenes/HideOnZoom.h"
#include "scenes/LoadingEmojisController.h"
#include "scenes/TransitionTemplates.h"

using namespace engine;

namespace {

class LoadingEmojisTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    emojis = TransitionTemplates::BuildLoadingEmojis();
    GameObject::Create("Audio")->AddComponent<Audio>();
    Frame();
  }
  Vector3 Scale1() const { return emojis->bubble1Image->transform().localScale(); }
  Vector3 Scale2() const { return emojis->bubble2Image->transform().localScale(); }
  bool CanvasOn() const { return emojis->canvas->enabled(); }

  LoadingEmojisController* emojis = nullptr;
  SpritePtr shooter = ProceduralSprites::SolidColor(Color::FromRGB(0xFF0000));
  SpritePtr receiver = ProceduralSprites::SolidColor(Color::FromRGB(0x0000FF));
};

// Before the level: the shooter's emoji, else the receiver's; after it: the receiver's.
TEST_F(LoadingEmojisTest, TheBubblesShowWhatTheLevelsSequencesHave) {
  struct Case {
    const char* name;
    bool hasShooter, hasReceiver;
    bool bubble1, bubble2;
    bool receiverInBoth;
  };
  const Case cases[] = {
      {"both sequences", true, true, true, true, false},
      {"only the receiver's", false, true, true, true, true},
      {"no sequence", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SceneHooks::emojiSprite = [&](LevelInfo level, bool isPreLevel) -> SpritePtr {
      EXPECT_EQ(level, (LevelInfo{2, 7}));
      if (isPreLevel) return c.hasShooter ? shooter : (c.hasReceiver ? receiver : nullptr);
      return c.hasReceiver ? receiver : nullptr;
    };
    _audio.Clear();
    emojis->Activate(2, 7);
    EXPECT_TRUE(CanvasOn()) << c.name;  // enabled all the same
    Frames(40);  // 0.2 s delay and 0.3 s growth
    EXPECT_EQ(Scale1().x, c.bubble1 ? 1.0f : 0.0f) << c.name;
    EXPECT_EQ(Scale2().x, c.bubble2 ? -1.0f : 0.0f) << c.name;  // the second one is mirrored
    EXPECT_EQ(Scale2().y, c.bubble2 ? 1.0f : 0.0f) << c.name;
    EXPECT_EQ(_audio.CountEvent("ui_back"), c.bubble1 ? 1u : 0u) << c.name;
    if (c.bubble1) {
      EXPECT_EQ(emojis->emoji1Image->sprite, c.receiverInBoth ? receiver : shooter) << c.name;
    }
    if (c.bubble2) {
      EXPECT_EQ(emojis->emoji2Image->sprite, receiver) << c.name;
    }
    emojis->Deactivate();
    Frames(10);
    EXPECT_TRUE(CanvasOn()) << c.name;  // until the second bubble has gone
    Frames(30);
    EXPECT_EQ(Scale1().x, 0) << c.name;
    EXPECT_EQ(Scale2().x, 0) << c.name;
    EXPECT_FALSE(CanvasOn()) << c.name;
  }
}

TEST_F(LoadingEmojisTest, TheyPopInRealTime) {
  SceneHooks::emojiSprite = [&](LevelInfo, bool) { return shooter; };
  Time::timeScale = 0;
  emojis->Activate(LevelInfo{1, 0});
  Frames(40);
  EXPECT_EQ(Scale1().x, 1);
  EXPECT_EQ(Scale2().x, -1);
}

class HideOnZoomTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    DeveloperMode::HideUI(false);
    auto* rt = ui::RectTransform::Create("Element", static_cast<Transform*>(nullptr), false);
    auto* button = rt->gameObject().AddComponent<ui::Button>();
    hide = rt->gameObject().AddComponent<HideOnZoom>();
    hide->button = button;
    rt->gameObject().SetActive(true);
    Frame();
  }
  void TearDown() override {
    DeveloperMode::hideUI = false;
    SceneTest::TearDown();
  }
  float Alpha() const { return hide->GetComponent<ui::CanvasGroup>()->alpha; }
  bool Interactable() const { return hide->GetComponent<ui::CanvasGroup>()->interactable; }

  HideOnZoom* hide = nullptr;
};

TEST_F(HideOnZoomTest, HiddenAtTheGoalShownOnTheNextSpawn) {
  EXPECT_EQ(Alpha(), 0);
  EXPECT_FALSE(Interactable());
  EXPECT_FALSE(hide->button->interactable());
  Bubble::OnSpawn.Raise();
  Frames(15);
  EXPECT_FLOAT_EQ(Alpha(), 1);
  EXPECT_TRUE(Interactable());
  EXPECT_TRUE(hide->button->interactable());
  WinZone::OnPreWinLevel.Raise();
  EXPECT_FALSE(Interactable());
  Frames(5);
  EXPECT_GT(Alpha(), 0);
  Frames(10);
  EXPECT_FLOAT_EQ(Alpha(), 0);
  // Switched off it no longer listens and stays hidden.
  hide->SetEnabled(false);
  Bubble::OnSpawn.Raise();
  Frames(15);
  EXPECT_EQ(Alpha(), 0);
  hide->SetEnabled(true);
  hide->FadeInInstant();
  EXPECT_EQ(Alpha(), 1);
  hide->FadeOutInstant();
  EXPECT_EQ(Alpha(), 0);
}

TEST_F(HideOnZoomTest, TheDeveloperSwitchKeepsItHiddenThroughWinsAndSpawns) {
  DeveloperMode::HideUI(true);
  EXPECT_TRUE(hide->isDevDisabled());
  for (int round = 0; round < 2; ++round) {
    Bubble::OnSpawn.Raise();
    Frames(15);
    EXPECT_EQ(Alpha(), 0);
    WinZone::OnPreWinLevel.Raise();
    Frames(15);
    EXPECT_EQ(Alpha(), 0);
  }
  DeveloperMode::HideUI(false);
  EXPECT_EQ(Alpha(), 1);
  WinZone::OnPreWinLevel.Raise();
  Frames(15);
  EXPECT_FLOAT_EQ(Alpha(), 0);
}

}  // namespace
