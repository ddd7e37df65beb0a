/*
 * Checks which haptic cues the manager lets through and how strongly they rumble the pad. Tests
 * set the unscaled clock by hand, send cues and compare the library's count of received cues and
 * the levels of the pad's two motors. Cues pass only if haptics were switched on in the settings,
 * the kind is valid and a repeat of the same kind has waited long enough.
 */
#include "platform/HapticsManager.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputMap.h"
#include "engine/storage/StoredSettings.h"
#include "platform/HapticsLibrary.h"
#include "support/EngineTest.h"
#include "support/PathsGuard.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

class HapticsManagerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Paths::SetUserDataDir(_data.path());
    StoredSettings::Reload();
  }
  HapticsManager* Create(bool hapticsOn) {
    // The setting is stored before the manager is created so that it is there to be found. When
    // false, nothing is written, which leaves the setting missing and not stored as 0.
    if (hapticsOn) StoredSettings::SetInt("haptics", 1);
    return GameObject::Create("Haptics")->AddComponent<HapticsManager>();
  }
  // A pad in the player's hands: connected, able to rumble, and the last one used.
  ControllerPtr HoldPad() {
    InputMap::InjectedDevice d;
    d.name = "Pad";
    d.canVibrate = true;
    ControllerPtr pad = InputMap::Attach(d);
    // A press and release makes the pad the last active controller, which attaching alone is not
    // relied on to do.
    pad->InjectButton(GamepadButton::a, true);
    pad->InjectButton(GamepadButton::a, false);
    EXPECT_EQ(InputMap::lastActiveController(), pad);
    return pad;
  }
  // No frames run between the cues, so time moves only when a test sets it.
  static void At(float unscaledTime) { Time::unscaledTime = unscaledTime; }

  PathsGuard _guard;
  TempDir _data{"haptics"};
};

TEST_F(HapticsManagerTest, RepeatsOfOneKindAreSpacedOtherKindsAlwaysPass) {
  struct Cue {
    MyHapticTypes kind;
    float time;
  };
  struct Case {
    const char* what;
    std::vector<Cue> cues;
    int accepted;
  };
  using K = MyHapticTypes;
  // Repeats 0.05 and 0.06 apart are held back, 0.11 apart pass. The wait counts from the last
  // accepted cue: in the Success row the third cue is 0.11 after the first but only 0.05 after the
  // refused second, and still passes. Only the latest kind is remembered, so when kinds alternate
  // the second light knock passes just 0.02 after the first.
  const Case cases[] = {
      {"two light knocks too close", {{K::LightImpact, 1.0f}, {K::LightImpact, 1.05f}}, 1},
      {"two light knocks far enough apart", {{K::LightImpact, 1.0f}, {K::LightImpact, 1.2f}}, 2},
      {"light then medium at once", {{K::LightImpact, 1.0f}, {K::MediumImpact, 1.0f}}, 2},
      {"alternating kinds", {{K::LightImpact, 1.0f}, {K::MediumImpact, 1.01f}, {K::LightImpact, 1.02f}}, 3},
      {"a held-back cue does not restart the wait", {{K::Success, 1.0f}, {K::Success, 1.06f}, {K::Success, 1.11f}}, 2},
      {"the memory starts as a selection at time 0", {{K::Selection, 0.05f}}, 0},
      {"a selection later on", {{K::Selection, 0.5f}}, 1},
  };
  for (const Case& c : cases) {
    // A new manager starts with a fresh memory, so the last cue of one case cannot hold back the
    // first of the next.
    Engine::Reset();
    HapticsManager* haptics = Create(true);
    ASSERT_EQ(HapticsManager::instance, haptics);
    // The library's count runs on across managers, so only the difference is compared.
    int before = HapticsLibrary::cuesReceived();
    for (const Cue& cue : c.cues) {
      At(cue.time);
      HapticsManager::instance->Haptic(cue.kind);
    }
    EXPECT_EQ(HapticsLibrary::cuesReceived() - before, c.accepted) << c.what;
  }
}

TEST_F(HapticsManagerTest, WithHapticsNeverStoredNothingHappens) {
  ControllerPtr pad = HoldPad();
  HapticsManager* haptics = Create(false);
  EXPECT_EQ(haptics->enableHaptics, 0);
  int before = HapticsLibrary::cuesReceived();
  // Well past the starting moment, so the spacing rule cannot be what holds the cue back.
  At(5);
  haptics->Haptic(MyHapticTypes::MediumImpact);
  EXPECT_EQ(HapticsLibrary::cuesReceived(), before);
  EXPECT_EQ(pad->GetVibration(0), 0.0f);
  EXPECT_EQ(pad->GetVibration(1), 0.0f);
}

TEST_F(HapticsManagerTest, LightAndMediumKnocksRumbleThePadTheirOwnWay) {
  ControllerPtr pad = HoldPad();
  HapticsManager* haptics = Create(true);
  struct Case {
    MyHapticTypes kind;
    float level;  // both motors
  };
  const Case cases[] = {
      {MyHapticTypes::LightImpact, 0.1f},
      {MyHapticTypes::MediumImpact, 0.5f},
      {MyHapticTypes::Selection, 0.1f},
      // The others get only the device's own cue, which on a desktop is the pad's rumble too.
      {MyHapticTypes::Success, HapticsLibrary::PulseFor(MyHapticTypes::Success).level},
      {MyHapticTypes::HeavyImpact, HapticsLibrary::PulseFor(MyHapticTypes::HeavyImpact).level},
  };
  // The clock moves on a full second per case, so spacing never interferes.
  float t = 10;
  for (const Case& c : cases) {
    // The motors are stopped first so that a level from the previous case, such as the 0.5 of the
    // medium knock, cannot be read as this one's.
    pad->StopVibration();
    At(t += 1);
    haptics->Haptic(c.kind);
    EXPECT_EQ(HapticsLibrary::lastCue(), c.kind);
    EXPECT_FLOAT_EQ(pad->GetVibration(0), c.level) << static_cast<int>(c.kind);
    EXPECT_FLOAT_EQ(pad->GetVibration(1), c.level) << static_cast<int>(c.kind);
  }
}

TEST_F(HapticsManagerTest, WithoutAPadTheCueStillReachesTheDevice) {
  HapticsManager* haptics = Create(true);
  int before = HapticsLibrary::cuesReceived();
  At(3);
  haptics->Haptic(MyHapticTypes::LightImpact);
  EXPECT_EQ(HapticsLibrary::cuesReceived(), before + 1);
  // With no pad attached the mouse counts as the last active controller, so the cue is sent while
  // there is nothing to rumble.
  EXPECT_EQ(InputMap::lastActiveController(), InputMap::mouse());
}

TEST_F(HapticsManagerTest, AKindOutOfRangeIsAnError) {
  HapticsManager* haptics = Create(true);
  LogCapture log;
  int before = HapticsLibrary::cuesReceived();
  At(3);
  // The haptics are on and the time is late enough, so the range check alone must stop this cue
  // before it reaches the library.
  haptics->Haptic(static_cast<MyHapticTypes>(42));
  EXPECT_TRUE(log.Contains(LogLevel::error, "Haptic kind out of range"));
  EXPECT_EQ(HapticsLibrary::cuesReceived(), before);
}

}  // namespace
