/*
 * Checks which controller the manager regards as active when a Siri Remote and an ordinary pad are
 * both attached. Input is injected into the two devices frame by frame, and the fixture collects
 * the manager's change announcements in _seen. Touching the remote's surface must not take over
 * from the pad, whereas its buttons do, and a button on the pad takes over straight away.
 */
#include "platform/AppleTvControllerManager.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputMap.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class AppleTvControllerManagerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    _pad = Attach("MFi pad", AppleTvControllerManager::MFI_CONTROLLER_GUID);
    _remote = Attach("Siri Remote", AppleTvControllerManager::SIRI_REMOTE_GUID);
    // Pressing and releasing a button makes the pad the controller used last, although the remote
    // was attached after it. This must happen before the manager is created, since that is the
    // state it starts from.
    _pad->InjectButton(GamepadButton::a, true);
    _pad->InjectButton(GamepadButton::a, false);
    _manager = GameObject::Create("Controllers")->AddComponent<AppleTvControllerManager>();
    _changes = Subscription(AppleTvControllerManager::OnControllerChange, [this](ControllerPtr c) { _seen.push_back(c); });
    Frame([] {});  // the manager starts listening on its first frame
  }
  static ControllerPtr Attach(const char* name, const char* guid) {
    InputMap::InjectedDevice d;
    d.name = name;
    d.hardwareTypeGuid = guid;
    return InputMap::Attach(d);
  }
  // One frame in the application's order: input first, then the engine.
  template <typename F>
  void Frame(F inject) {
    // Injecting between the two calls lets the engine see the input within the same frame.
    Input::NewFrame();
    inject();
    Engine::Frame(FRAME);
  }

  ControllerPtr _pad, _remote;
  AppleTvControllerManager* _manager = nullptr;
  Subscription _changes;
  std::vector<ControllerPtr> _seen;
};

TEST_F(AppleTvControllerManagerTest, StartsWithTheControllerUsedLast) {
  EXPECT_EQ(AppleTvControllerManager::instance, _manager);
  EXPECT_EQ(_manager->lastActiveController(), _pad);
  EXPECT_TRUE(AppleTvControllerManager::IsSiriRemote(_remote));
  EXPECT_FALSE(AppleTvControllerManager::IsSiriRemote(_pad));
}

TEST_F(AppleTvControllerManagerTest, TouchingTheRemotesSurfaceAloneChangesNothing) {
  // Both axes are tried, each in its own frame. The input layer's last controller and the
  // manager's then differ on purpose: the remote is only kept under watch.
  Frame([&] { _remote->InjectAxis(GamepadAxis::leftX, 0.8f); });
  Frame([&] { _remote->InjectAxis(GamepadAxis::leftY, -0.9f); });
  EXPECT_EQ(InputMap::lastActiveController(), _remote) << "the input layer saw the remote";
  EXPECT_EQ(_manager->lastActiveController(), _pad) << "but the pad stays in force";
  EXPECT_EQ(_manager->keepEyeOnThisSiriRemote, _remote);
  EXPECT_TRUE(_seen.empty());
}

TEST_F(AppleTvControllerManagerTest, TheRemotesButtonsMakeItActiveInEveryFrameTheyAreHeldOrChange) {
  Frame([&] { _remote->InjectAxis(GamepadAxis::leftX, 0.8f); });
  ASSERT_TRUE(_seen.empty());
  struct Step {
    const char* what;
    int pressed;  // 1 press, 0 release, -1 nothing
    size_t announcements;
  };
  // The rows are consecutive frames of one button press, so their order matters. Three
  // announcements come in total: for the press, the hold and the release; the idle frame after
  // them gives none.
  const Step steps[] = {
      {"pressed", 1, 1},
      {"held", -1, 1},
      {"released", 0, 1},
      {"let go", -1, 0},
  };
  for (const Step& s : steps) {
    _seen.clear();
    Frame([&] {
      // With -1 nothing is injected, so the button stays as the previous step left it.
      if (s.pressed >= 0) _remote->InjectButton(GamepadButton::a, s.pressed == 1);
    });
    EXPECT_EQ(_seen.size(), s.announcements) << s.what;
    for (const ControllerPtr& c : _seen) EXPECT_EQ(c, _remote) << s.what;
  }
  EXPECT_EQ(_manager->lastActiveController(), _remote);
}

TEST_F(AppleTvControllerManagerTest, AnyOtherControllerTakesOverAtOnce) {
  // Press, release and an idle frame put the remote in force with no button held, so that the
  // announcement counted afterwards can come only from the pad.
  Frame([&] { _remote->InjectButton(GamepadButton::a, true); });
  Frame([&] { _remote->InjectButton(GamepadButton::a, false); });
  Frame([] {});
  _seen.clear();
  Frame([&] { _pad->InjectButton(GamepadButton::b, true); });
  EXPECT_EQ(_manager->lastActiveController(), _pad);
  EXPECT_EQ(_seen, std::vector<ControllerPtr>{_pad});
}

}  // namespace
