// SDL's controller database, read from a gamecontrollerdb.txt in a data dir: a pad SDL does not
// know becomes a game controller with the buttons the file gives it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/input/InputMap.h"
#include "InputEvents.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

class ControllerDatabaseTest : public InputFrameTest {
 protected:
  TempDir dir{"pads"};
  int _instance = -1;

  void SetUp() override {
    InputFrameTest::SetUp();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    Pump();
  }
  void TearDown() override {
    Input::Shutdown();
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == _instance) SDL_JoystickDetachVirtual(i);
    Pump();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    InputFrameTest::TearDown();
  }
  static void Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Input::HandleEvent(e);
  }
  // An arcade stick with four plain buttons, of a maker SDL has no mapping for.
  int AttachStick() {
    SDL_VirtualJoystickDesc d;
    SDL_zero(d);
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_ARCADE_STICK;
    d.naxes = 2;
    d.nbuttons = 4;
    d.vendor_id = 0x1d79;
    d.product_id = 0x0301;
    d.name = "Odd stick";
    int index = SDL_JoystickAttachVirtualEx(&d);
    EXPECT_GE(index, 0) << SDL_GetError();
    _instance = SDL_JoystickGetDeviceInstanceID(index);
    return index;
  }
  static std::string GuidOf(int index) {
    char guid[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
    return guid;
  }
};

TEST_F(ControllerDatabaseTest, AMappingFromTheFileMakesAnUnknownStickAPad) {
  int index = AttachStick();
  ASSERT_GE(index, 0);
  EXPECT_FALSE(SDL_IsGameController(index)) << "SDL knows this stick already; the test shows nothing";
  Input::NewFrame();
  Pump();
  EXPECT_TRUE(InputMap::pads().empty());

  // Its third button is the south face button, its first the east one.
  std::filesystem::path file = dir.path() / InputMap::CONTROLLER_DATABASE_FILE;
  dir.Write(file, "# pads of my own\n" + GuidOf(index) + ",Odd stick,a:b2,b:b0,x:b1,y:b3,leftx:a0,lefty:a1,platform:" +
                      SDL_GetPlatform() + ",\n");
  EXPECT_EQ(InputMap::LoadControllerDatabase(file), 1);
  ASSERT_TRUE(SDL_IsGameController(index));

  // Announced again as a controller, it opens as one.
  SDL_Event added{};
  added.type = SDL_CONTROLLERDEVICEADDED;
  added.cdevice.which = index;
  Input::HandleEvent(added);
  ASSERT_EQ(InputMap::pads().size(), 1u);
  ControllerPtr pad = InputMap::pads()[0];
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(_instance);
  ASSERT_NE(stick, nullptr);
  Input::NewFrame();
  SDL_JoystickSetVirtualButton(stick, 2, SDL_PRESSED);
  SDL_JoystickUpdate();
  Pump();
  EXPECT_TRUE(pad->GetButtonDown(GamepadButton::a));
  EXPECT_FALSE(pad->GetButton(GamepadButton::b));
  EXPECT_TRUE(InputMap::GetPlayer(0)->GetButtonDown("Confirm"));
}

TEST_F(ControllerDatabaseTest, NoFileIsNothingAndAnUnreadableOneIsLogged) {
  LogCapture log;
  EXPECT_EQ(InputMap::LoadControllerDatabase(dir.path() / "absent.txt"), 0);
  EXPECT_FALSE(log.ContainsSubstring("controller database"));
  // A folder where the file should be cannot be read.
  std::filesystem::create_directory(dir.path() / InputMap::CONTROLLER_DATABASE_FILE);
  EXPECT_EQ(InputMap::LoadControllerDatabase(dir.path() / InputMap::CONTROLLER_DATABASE_FILE), -1);
  EXPECT_TRUE(log.ContainsSubstring("Could not read the controller database"));
}

}  // namespace
