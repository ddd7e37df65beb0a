// The level selection follows the kind of controller used last: the pointer hint hides while a
// pad is in use and the pad's glyph for Back shows; the mouse brings them back; the keys change
// nothing.
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "menus/ControllerDependentSprite.h"
#include "menus/HideInControllerMode.h"

using namespace engine;

namespace {

class ControllerModeGameTest : public MenuTest {
 protected:
  bool HintShown() { return hint->canvas->enabled(); }
  bool GlyphShown() {
    ui::Image* img = glyph->image.Get();
    return img->sprite != nullptr && img->color().a > 0.99f;
  }
  void OpenLevelSelect() {
    CompleteLevelsBefore(3);
    StartGame();
    ASSERT_TRUE(SettleIn("Menu"));
    ASSERT_TRUE(Click("Menu", "Play"));
    ASSERT_TRUE(SettleIn("LevelSelect"));
    Find();
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(glyph, nullptr);
  }
  void Find() {
    GameObject* h = FindIn("LevelSelect", "PointerHint");
    GameObject* g = FindIn("LevelSelect", "BackGlyph");
    hint = h ? h->GetComponent<HideInControllerMode>() : nullptr;
    glyph = g ? g->GetComponent<ControllerDependentSprite>() : nullptr;
  }
  // A tap where nothing answers it, beside the title.
  void TapEmpty() {
    ClickAt({10, static_cast<float>(Screen::height()) - 150});
    Frames(2);
  }
  HideInControllerMode* hint = nullptr;
  ControllerDependentSprite* glyph = nullptr;
};

TEST_F(ControllerModeGameTest, PadHidesThePointerHintAndShowsItsGlyphTheMouseSwapsBack) {
  OpenLevelSelect();
  ASSERT_FALSE(HasFatalFailure());
  // Reached by the mouse.
  EXPECT_TRUE(HintShown());
  EXPECT_FALSE(GlyphShown());
  MaybeSaveShot("level-select-mouse");

  PadPress(GamepadButton::x);
  Frames(2);
  EXPECT_FALSE(HintShown());
  EXPECT_TRUE(GlyphShown());
  EXPECT_EQ(glyph->image->sprite, glyph->controllerSprite);
  MaybeSaveShot("level-select-pad");

  // The keys keep what the pad left.
  Key(KeyCode::f9);
  Frames(2);
  EXPECT_FALSE(HintShown());
  EXPECT_TRUE(GlyphShown());

  TapEmpty();
  EXPECT_TRUE(HintShown());
  EXPECT_FALSE(GlyphShown());
  EXPECT_EQ(Current(), "LevelSelect");
}

TEST_F(ControllerModeGameTest, APadUsedBeforeTheScreenOpensIsAppliedAtOnce) {
  CompleteLevelsBefore(3);
  StartGame();
  ASSERT_TRUE(SettleIn("Menu"));
  PadPress(GamepadButton::a);  // the play page's button has the focus
  ASSERT_TRUE(SettleIn("LevelSelect"));
  Find();
  ASSERT_NE(hint, nullptr);
  ASSERT_NE(glyph, nullptr);
  EXPECT_FALSE(HintShown());
  EXPECT_TRUE(GlyphShown());
}

}  // namespace
