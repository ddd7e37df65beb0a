// The first level's shot lesson in the real game, read by a player on the keys or on a pad: the
// boxes speak of that player's controls (and change when the player picks up another device),
// name the bound shot key or button, and the follow-up goes once the bubble is off.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Text.h"
#include "platform/LocalizationManager.h"
#include "play/CurrentLevel.h"
#include "support/RunRecording.h"
#include "tutorials/TutorialManager.h"
#include "tutorials/TutorialMessage.h"

namespace {

void MaybeSaveShot(const std::string& name) {
  const char* d = std::getenv("MULLOOP_SCENE_SHOTS");
  if (!d || !*d) return;
  std::filesystem::create_directories(d);
  engine::Graphics::SaveScreenshot((std::filesystem::path(d) / (name + ".png")).string());
}

TutorialMessage* OpenMessage() {
  if (!TutorialManager::instance) return nullptr;
  auto open = TutorialManager::instance->messages();
  return open.size() == 1 ? open[0] : nullptr;
}

std::string OpenTerm() {
  TutorialMessage* m = OpenMessage();
  return m ? m->text->term() : "";
}

std::string ShownText() {
  TutorialMessage* m = OpenMessage();
  auto* text = m ? m->text->GetComponent<engine::ui::Text>() : nullptr;
  return text ? text->text() : "";
}

SDL_Event KeyEvent(bool down, SDL_Keycode key) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  return e;
}

enum class Device { keys, pad };

}  // namespace

TEST(TutorialDeviceRunTest, TheShotLessonSpeaksOfTheKeysOrThePadThePlayerUses) {
  const struct {
    Device device;
    const char* aimTerm;
    std::string aimText, shootText;
  } cases[] = {
      {Device::keys, "Tutorial/JumpAimKeys", "Hold an arrow key to aim", "Keep aiming and press Space to shoot!"},
      {Device::pad, "Tutorial/JumpAimPad", "Hold the stick to aim", "Keep aiming and press A to shoot!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.aimTerm);
    RunSession s;
    ASSERT_TRUE(s.WaitForScene("Menu"));
    ASSERT_TRUE(s.Click("Play"));
    ASSERT_TRUE(s.Click("Skip"));
    ASSERT_TRUE(s.WaitForLevelStart());
    ASSERT_EQ(CurrentLevel::levelInfo(), (LevelInfo{1, 0}));
    // The mouse brought the player here: the lesson speaks of dragging.
    ASSERT_TRUE(s.WaitUntil([] { return !OpenTerm().empty(); }, 240));
    EXPECT_EQ(OpenTerm(), "Tutorial/JumpAim");
    // A key or a button that aims nothing: the box now speaks of that device.
    if (c.device == Device::keys)
      s.Key(SDLK_x);
    else
      s.PadButton(SDL_CONTROLLER_BUTTON_X);
    s.Frames(30);
    EXPECT_EQ(OpenTerm(), c.aimTerm);
    EXPECT_EQ(ShownText(), c.aimText);
    // Aiming up and to the right, towards the goal: the follow-up names the shot's key or button.
    if (c.device == Device::keys) {
      s.Deliver(KeyEvent(true, SDLK_UP));
      s.Deliver(KeyEvent(true, SDLK_RIGHT));
      s.Frames(1);
    } else {
      s.PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.7f);
      s.PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -0.7f);
    }
    s.Frames(40);
    EXPECT_EQ(OpenTerm(), "Tutorial/JumpShoot");
    EXPECT_EQ(ShownText(), c.shootText);
    MaybeSaveShot(c.device == Device::keys ? "tutorial-keys-shoot" : "tutorial-pad-shoot");
    // In German the same box.
    LocalizationManager::SetCurrentLanguage("de");
    s.Frames(1);
    EXPECT_NE(ShownText().find(c.device == Device::keys ? "Leertaste" : "A"), std::string::npos) << ShownText();
    EXPECT_EQ(ShownText().find("{["), std::string::npos) << ShownText();
    LocalizationManager::SetCurrentLanguage("en");
    s.Frames(1);
    // The shot, still aiming: the lesson is learnt, its box goes.
    if (c.device == Device::keys) {
      s.Key(SDLK_SPACE);
      s.Deliver(KeyEvent(false, SDLK_UP));
      s.Deliver(KeyEvent(false, SDLK_RIGHT));
    } else {
      s.PadButton(SDL_CONTROLLER_BUTTON_A);
      s.PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
      s.PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    }
    s.Frames(5);
    EXPECT_TRUE(OpenTerm().empty()) << OpenTerm();
  }
}
