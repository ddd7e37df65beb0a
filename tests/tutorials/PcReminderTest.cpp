/*
 * Builds the how-to-play scene in a reset engine, shows it through its controller, then steps
 * frames of 1/60 s by hand and samples two transforms to measure their motion.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/EventSystem.h"
#include "tutorials/Pulse.h"
#include "engine/core/Engine.h"
#include "tutorials/InScenePcReminder.h"

using namespace engine;

// The how-to-play screen: shown, it selects its OK button; the button breathes between 0.95 and
// 1.05 and the character bobs while it is shown.
TEST(PcReminderTest, ShownTheScreenSelectsOkWhichBreathesWhileTheCharacterBobs) {
  // A failed ASSERT leaves the test before the closing Reset, so each run starts with its own.
  Engine::Reset();
  ui::DefaultControls::CreateEventSystem();
  Scene* scene = SceneManager::CreateScene("PcReminder");
  SceneManager::SetActiveScene(scene);
  InScenePcReminder::Build(*scene);
  InScenePcReminder* controller = nullptr;
  for (GameObject* root : scene->GetRootGameObjects())
    if (auto* c = root->GetComponent<InScenePcReminder>()) controller = c;
  ASSERT_NE(controller, nullptr);
  controller->SetVisibility(true);
  Engine::Frame(1.0f / 60);
  Engine::Frame(1.0f / 60);
  GameObject* ok = controller->defaultSelected.Get();
  // Has to stop the test here: the sampling loop dereferences ok.
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ui::EventSystem::current()->currentSelectedGameObject(), ok);

  Transform* zidi = nullptr;
  for (GameObject* root : scene->GetRootGameObjects())
    for (Pulse* p : root->GetComponentsInChildren<Pulse>()) zidi = &p->transform();
  ASSERT_NE(zidi, nullptr);
  // Starts outside any expected value, so the first sample replaces all four: a scale of 1 gives
  // min(2, 1) and max(0, 1).
  float lowScale = 2, highScale = 0, lowY = 1e9f, highY = -1e9f;
  // 120 frames make 2 s, which must take in both ends of the breathing.
  for (int i = 0; i < 120; ++i) {
    Engine::Frame(1.0f / 60);
    lowScale = std::min(lowScale, ok->transform().localScale().x);
    highScale = std::max(highScale, ok->transform().localScale().x);
    lowY = std::min(lowY, zidi->localPosition().y);
    highY = std::max(highY, zidi->localPosition().y);
  }
  EXPECT_NEAR(lowScale, 0.95f, 0.01f);
  EXPECT_NEAR(highScale, 1.05f, 0.01f);
  // Only the travel counts, not the resting height: 100 to 121 passes, 100 to 120 does not.
  EXPECT_GT(highY - lowY, 20);
  if (const char* dir = std::getenv("MULLOOP_SHOT_DIR")) Graphics::RenderToImage().SavePNG(std::string(dir) + "/pc-reminder.png");
  Engine::Reset();
}
