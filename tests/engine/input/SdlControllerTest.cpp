// Game controllers through SDL itself: virtual joysticks that SDL opens as game controllers,
// announced and updated by SDL's own events.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/InputMap.h"
#include "InputEvents.h"

using namespace engine;

namespace {

// Holds each rumble request as a (low, high) motor pair, in the order SDL made them.
struct RumbleLog {
  std::vector<std::pair<Uint16, Uint16>> calls;
};

// SDL hands back the descriptor's userdata here, which is how a call finds the log of its own pad.
// Returning 0 reports success to SDL.
int SDLCALL RecordRumble(void* userdata, Uint16 low, Uint16 high) {
  static_cast<RumbleLog*>(userdata)->calls.emplace_back(low, high);
  return 0;
}

class SdlControllerTest : public InputFrameTest {
 protected:
  // The base fixture comes up before SDL's controller subsystem, and TearDown undoes the two in
  // reverse order.
  void SetUp() override {
    InputFrameTest::SetUp();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    Pump();  // whatever SDL had queued before this test
  }
  void TearDown() override {
    Input::Shutdown();
    // Detaches directly instead of through Detach(), which would erase from _attached while this
    // loop walks it. The device index is looked up anew for each pad because indices shift as
    // devices leave.
    for (int index : _attached) SDL_JoystickDetachVirtual(DeviceIndexOf(index));
    // Takes the removal events off the queue while the subsystem is still up.
    Pump();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    InputFrameTest::TearDown();
  }

  // Attaches a virtual pad; returns its instance id.
  int AttachVirtual(Uint16 vendor, Uint16 product, const char* name, RumbleLog* rumble = nullptr) {
    // The descriptor is zeroed so that unset callbacks are null, and SDL refuses one whose version
    // field does not match.
    SDL_VirtualJoystickDesc d;
    SDL_zero(d);
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.vendor_id = vendor;
    d.product_id = product;
    d.name = name;
    // Without a log the Rumble callback stays null, which makes a pad without motors.
    if (rumble) {
      d.userdata = rumble;
      d.Rumble = RecordRumble;
    }
    int index = SDL_JoystickAttachVirtualEx(&d);
    EXPECT_GE(index, 0) << SDL_GetError();
    // The index holds only until the set of devices changes, while the instance id stays with the
    // device, so the id is what gets stored and returned.
    int instance = SDL_JoystickGetDeviceInstanceID(index);
    _attached.push_back(instance);
    return instance;
  }
  // SDL drops the device at once, but Input learns of it only when Pump() delivers the removal
  // event.
  void Detach(int instance) {
    SDL_JoystickDetachVirtual(DeviceIndexOf(instance));
    std::erase(_attached, instance);
  }
  // Gives -1 when no attached device has this instance id.
  static int DeviceIndexOf(int instance) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == instance) return i;
    return -1;
  }
  // The application's event pump.
  static void Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Input::HandleEvent(e);
  }
  // SDL finds only opened joysticks by instance id, so this gives null until someone has opened
  // the pad.
  static SDL_Joystick* Joystick(int instance) { return SDL_JoystickFromInstanceID(instance); }

  std::vector<int> _attached;
};

TEST_F(SdlControllerTest, HotPlugOpensPadsAndNamesTheirHardware) {
  struct Case {
    Uint16 vendor, product;
    ControllerHardware hardware;
  };
  const Case cases[] = {
      {0x045e, 0x028e, ControllerHardware::xbox360}, {0x045e, 0x02ea, ControllerHardware::xboxOne},
      {0x054c, 0x09cc, ControllerHardware::ps4},     {0x054c, 0x0ce6, ControllerHardware::ps5},
      {0x057e, 0x2009, ControllerHardware::switchPro}, {0, 0, ControllerHardware::virtualPad},
  };
  for (const Case& c : cases) {
    // The vectors are declared before the subscriptions whose callbacks fill them, so they are
    // destroyed after them. Fresh ones for each case keep the counts at one.
    std::vector<ControllerPtr> connected, disconnected;
    Subscription on(InputMap::OnControllerConnected, [&](ControllerPtr p) { connected.push_back(p); });
    Subscription off(InputMap::OnControllerDisconnected, [&](ControllerPtr p) { disconnected.push_back(p); });
    int instance = AttachVirtual(c.vendor, c.product, "Virtual pad");
    EXPECT_TRUE(InputMap::pads().empty()) << "nothing until the event is pumped";
    Input::NewFrame();
    Pump();
    ASSERT_EQ(connected.size(), 1u);
    ControllerPtr pad = connected[0];
    EXPECT_EQ(pad->id(), instance);
    EXPECT_EQ(pad->type(), ControllerType::joystick);
    EXPECT_EQ(pad->name(), "Virtual pad");
    EXPECT_EQ(pad->hardwareType(), c.hardware) << HardwareName(pad->hardwareType());
    // 32 hex digits and the terminating zero. The pad's own form adds four dashes, hence the 36
    // below, and must equal SDL's once they are removed.
    char sdlGuid[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(DeviceIndexOf(instance)), sdlGuid, sizeof sdlGuid);
    std::string guid = pad->hardwareTypeGuid();
    ASSERT_EQ(guid.size(), 36u);
    std::erase(guid, '-');
    EXPECT_EQ(guid, sdlGuid);
    EXPECT_EQ(InputMap::GetPlayer(0)->joystickCount(), 1);

    // A second notice of the same device opens nothing new.
    SDL_Event again{};
    again.type = SDL_CONTROLLERDEVICEADDED;
    // In an added event SDL's "which" is a device index, not an instance id as in the other
    // controller events.
    again.cdevice.which = DeviceIndexOf(instance);
    Input::HandleEvent(again);
    EXPECT_EQ(InputMap::pads().size(), 1u);

    Detach(instance);
    Pump();
    ASSERT_EQ(disconnected.size(), 1u);
    // The same controller object is reported on leaving as on arrival, and the pointer held here
    // can still be asked about its state.
    EXPECT_EQ(disconnected[0], pad);
    EXPECT_FALSE(pad->isConnected());
    EXPECT_TRUE(InputMap::pads().empty());
  }
}

TEST_F(SdlControllerTest, StickAndButtonsArriveThroughSdlEvents) {
  int instance = AttachVirtual(0x045e, 0x02ea, "Virtual Xbox");
  Pump();
  ASSERT_EQ(InputMap::pads().size(), 1u);
  InputPlayer& player = *InputMap::GetPlayer(0);

  Input::NewFrame();
  // Virtual values become events only when SDL updates its joysticks, which polling in Pump()
  // does. 16384 / 32767 is about 0.5, and SDL's y axis points down, so -32768 comes out as +1.
  SDL_JoystickSetVirtualAxis(Joystick(instance), SDL_CONTROLLER_AXIS_LEFTX, 16384);
  SDL_JoystickSetVirtualAxis(Joystick(instance), SDL_CONTROLLER_AXIS_LEFTY, -32768);
  SDL_JoystickSetVirtualButton(Joystick(instance), SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  Pump();
  EXPECT_NEAR(player.GetAxis("X"), 0.5f, 1e-3);
  EXPECT_NEAR(player.GetAxis("Y"), 1.0f, 1e-3) << "stick up is +Y";
  EXPECT_TRUE(player.GetButtonDown("A"));
  EXPECT_EQ(InputMap::lastActiveController(), InputMap::pads()[0]);

  // A frame without new events: the press edge is over, while the button stays held.
  Input::NewFrame();
  Pump();
  EXPECT_FALSE(player.GetButtonDown("A"));
  EXPECT_TRUE(player.GetButton("A"));

  Input::NewFrame();
  SDL_JoystickSetVirtualButton(Joystick(instance), SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
  SDL_JoystickSetVirtualAxis(Joystick(instance), SDL_CONTROLLER_AXIS_LEFTX, 0);
  Pump();
  EXPECT_TRUE(player.GetButtonUp("A"));
  EXPECT_EQ(player.GetAxis("X"), 0);
}

TEST_F(SdlControllerTest, APadHeldWhenItConnectsIsHeldButNotPressed) {
  int instance = AttachVirtual(0, 0, "Held pad");
  // Opened here directly, because the button must be down before Pump() lets Input see the pad,
  // and a virtual button can be set only on an open joystick. The update then makes the press part
  // of SDL's state.
  SDL_Joystick* raw = SDL_JoystickOpen(DeviceIndexOf(instance));
  SDL_JoystickSetVirtualButton(raw, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
  SDL_JoystickUpdate();
  Input::NewFrame();
  Pump();
  ASSERT_EQ(InputMap::pads().size(), 1u);
  EXPECT_TRUE(InputMap::GetPlayer(0)->GetButton("Start"));
  EXPECT_FALSE(InputMap::GetPlayer(0)->GetButtonDown("Start"));
  // SDL counts the opens of a joystick, so this gives back only the test's own.
  SDL_JoystickClose(raw);
}

TEST_F(SdlControllerTest, RumbleReachesPadsThatHaveMotors) {
  RumbleLog log;
  // Both pads carry the same vendor and product, so a difference in vibration support can come
  // only from the callback.
  AttachVirtual(0x054c, 0x0ce6, "Rumbling pad", &log);
  AttachVirtual(0x054c, 0x0ce6, "Quiet pad");
  Pump();
  ASSERT_EQ(InputMap::pads().size(), 2u);
  ControllerPtr rumbling = InputMap::pads()[0], quiet = InputMap::pads()[1];
  ASSERT_EQ(rumbling->name(), "Rumbling pad");
  EXPECT_TRUE(rumbling->supportsVibration());
  EXPECT_FALSE(quiet->supportsVibration());

  RunFrames(1);
  // Half strength on both motors for 0.2 s, sent to SDL as one call: 0.5 * 65535 = 32767.5,
  // rounded to 32768.
  EXPECT_TRUE(rumbling->SetVibrationBothMotors(0.5f, 0.2f));
  ASSERT_EQ(log.calls.size(), 1u);
  EXPECT_EQ(log.calls[0], std::make_pair(Uint16(32768), Uint16(32768)));
  // Motor 1 is the high one. SDL takes both strengths in each call, so the low motor's running
  // 32768 is sent again with the new 65535.
  EXPECT_TRUE(rumbling->SetVibration(1, 1.0f, 0.1f));
  EXPECT_EQ(log.calls.back(), std::make_pair(Uint16(32768), Uint16(65535)));
  for (int i = 0; i < 9; ++i) Frame();  // past 0.1 s: the high motor stops, the low one goes on
  EXPECT_EQ(log.calls.back(), std::make_pair(Uint16(32768), Uint16(0)));
  // Now the low motor's 0.2 s have passed as well, so each motor keeps its own end time.
  for (int i = 0; i < 9; ++i) Frame();
  EXPECT_EQ(log.calls.back(), std::make_pair(Uint16(0), Uint16(0)));

  // The log belongs to the other pad, so an unchanged count shows that nothing meant for the quiet
  // pad was sent there.
  size_t before = log.calls.size();
  EXPECT_FALSE(quiet->SetVibrationBothMotors(1, 1));
  quiet->StopVibration();
  EXPECT_EQ(log.calls.size(), before);
}

}  // namespace
