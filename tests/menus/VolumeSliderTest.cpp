#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "menus/SettingsPanel.h"
#include "platform/Audio.h"
#include "support/EngineTest.h"
#include "support/PathsGuard.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

constexpr int SAMPLE_RATE = 44100;

// The real sound bank mixed offline: what comes out of the mixer while the settings panel's
// sliders stand at a value.
class VolumeSliderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Paths::SetUserDataDir(_data.path());
    StoredSettings::Reload();
  }
  void TearDown() override {
    AudioEngine::Shutdown();
    EngineTest::TearDown();
  }

  SettingsPanel* Start() {
    AudioEngine::Shutdown();
    Engine::Reset();
    AudioSettings settings;
    settings.manualRender = true;
    settings.asyncMusic = false;
    AudioEngine::Initialize(settings);
    GameObject::Create("Audio")->AddComponent<Audio>();
    ui::Canvas* canvas = ui::DefaultControls::CreateCanvas("Settings");
    SettingsPanel* panel = SettingsPanel::Build(canvas->GetComponent<ui::RectTransform>());
    RunFrames(1);
    return panel;
  }

  // RMS of one second of the mix, from just after the cue, at that slider value.
  float LevelAt(float value, bool music) {
    SettingsPanel* panel = Start();
    ui::Slider* slider = music ? panel->musicSlider.Get() : panel->effectsSlider.Get();
    ui::Slider* other = music ? panel->effectsSlider.Get() : panel->musicSlider.Get();
    other->SetValue(0);  // only the bus under test is heard
    slider->SetValue(value);
    if (music) {
      Audio::State("state_world", "ymers_garden");
      Audio::SetMusic(true);
    } else {
      Audio::Event("lvl_complete");
    }
    RunFrames(1);
    // The buses glide to a new gain over a few milliseconds; the second after that is measured.
    std::vector<float> glide(SAMPLE_RATE / 10 * 2);
    AudioEngine::RenderManual(glide.data(), SAMPLE_RATE / 10);
    std::vector<float> out(SAMPLE_RATE * 2);
    AudioEngine::RenderManual(out.data(), SAMPLE_RATE);
    double sum = 0;
    for (float s : out) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(out.size())));
  }

  PathsGuard _guard;
  TempDir _data{"volume"};
};

TEST_F(VolumeSliderTest, TheMixFollowsTheSlidersOnAPerceptualCurve) {
  for (bool music : {true, false}) {
    SCOPED_TRACE(music ? "music" : "effects");
    float full = LevelAt(100, music);
    float half = LevelAt(50, music);
    float off = LevelAt(0, music);
    ASSERT_GT(full, 0.01f);
    // Half way on the slider is well under half the amplitude (about 10 dB down), as ears hear
    // it; the mixer's limiter, which tames the loudest mix, narrows the gap a little.
    EXPECT_NEAR(half / full, 0.3f, 0.06f);
    EXPECT_LT(half / full, 0.4f);
    EXPECT_LT(off, full * 1e-3f);
    EXPECT_FLOAT_EQ(StoredSettings::GetFloat(music ? "music" : "effects", -1), 0);
  }
}

}  // namespace
