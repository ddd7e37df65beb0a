// The controls page of the settings, in the real game from its first scene: binding a key and a
// pad button by mouse, keys and pad, the refusal of a clash, reset, and what the bindings do in
// a level afterwards and at the next start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Graphics.h"
#include "engine/render/Typesetter.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "play/ControlBindings.h"
#include "support/RunRecording.h"
#include "support/SceneSearch.h"

using namespace engine;

namespace {

constexpr int WIDTH = 540, HEIGHT = 960;

using scene_search::FindIn;
using scene_search::InScene;
std::string TextOf(const std::string& name) {
  GameObject* g = InScene("Controls", name);
  if (!g) return "<none>";
  auto* t = g->GetComponent<ui::Text>();
  if (!t) t = g->GetComponentInChildren<ui::Text>();
  return t ? t->text() : "<no text>";
}
bool OnScreen(RunSession& s, const std::string& button) {
  auto at = s.ButtonPosition(button);
  return at && at->x > 0 && at->x < WIDTH && at->y > 0 && at->y < HEIGHT;
}
// From the menu's play page to the controls page, by the settings page's button.
void OpenControls(RunSession& s) {
  ASSERT_TRUE(s.WaitForScene("Menu"));
  for (int i = 0; i < 4 && !OnScreen(s, "Controls"); ++i) {
    s.Key(SDLK_RIGHT);
    s.WaitUntil([&] { return OnScreen(s, "Controls"); }, 60);
  }
  ASSERT_TRUE(OnScreen(s, "Controls"));
  s.Frames(30);  // the page at rest: a click while it still slides is the pager's
  ASSERT_TRUE(s.Click("Controls"));
  ASSERT_TRUE(s.WaitForScene("Controls"));
}
nlohmann::json StoredControls() {
  return nlohmann::json::parse(StoredSettings::GetString(ControlBindings::CONTROLS_KEY, "{}"));
}

TEST(ControlsPageRunTest, TheMouseBindsAKeyRefusesAClashAndResets) {
  RunStart start;
  start.settings = {{"language", "en"}};
  RunSession s(start);
  OpenControls(s);
  EXPECT_EQ(TextOf("Pause key"), "Esc / P");
  EXPECT_EQ(TextOf("Shoot button"), "A");

  // Pause onto K: the slot waits, K is taken, the page and the stored settings show it.
  ASSERT_TRUE(s.Click("Pause key", "Controls"));
  EXPECT_EQ(TextOf("Message"), "Press a key…");
  EXPECT_EQ(TextOf("Pause key"), "…");
  s.Key(SDLK_k);
  s.Frames(2);
  EXPECT_EQ(TextOf("Pause key"), "K");
  EXPECT_EQ(TextOf("Message"), "Saved");
  EXPECT_EQ(StoredControls()["Pause"]["keys"], nlohmann::json::array({"k"}));
  EXPECT_EQ(SceneManager::GetSceneByName("Controls") != nullptr, true) << "the bound key did nothing else";

  // Shoot onto W, aim up's key: refused, named, nothing changes.
  ASSERT_TRUE(s.Click("Shoot key", "Controls"));
  s.Key(SDLK_w);
  s.Frames(2);
  EXPECT_EQ(TextOf("Message"), "Already used for Aim up");
  EXPECT_EQ(TextOf("Shoot key"), "Return / Space / Keypad Enter");
  EXPECT_EQ(StoredControls().count("Shoot") ? StoredControls()["Shoot"]["keys"] : nlohmann::json(),
            nlohmann::json::array({"returnKey", "space", "keypadEnter"}));

  // Escape bound to nothing of the menus now still leads back: it is Back's key too.
  // Reset first brings every default back.
  ASSERT_TRUE(s.Click("ResetControls", "Controls"));
  s.Frames(2);
  EXPECT_EQ(TextOf("Pause key"), "Esc / P");
  EXPECT_EQ(TextOf("Message"), "Default controls restored");
  EXPECT_FALSE(StoredSettings::HasKey(ControlBindings::CONTROLS_KEY));

  // The page's way out ends on the settings page, which answers.
  const char* shot = std::getenv("MULLOOP_CONTROLS_SHOT");
  if (shot) Graphics::SaveScreenshot(shot);
  s.Key(SDLK_ESCAPE);
  ASSERT_TRUE(s.WaitForScene("Menu"));
  EXPECT_TRUE(s.WaitUntil([&] { return OnScreen(s, "Controls"); }, 120));
  ASSERT_TRUE(s.Click("Controls"));
  EXPECT_TRUE(s.WaitForScene("Controls"));

  RunResult r = PlayRun(s.Finish());
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.SceneNames(), (std::vector<std::string>{"Splash", "Menu", "Controls", "Menu", "Controls"}));
  EXPECT_EQ(r.report["errors"], nlohmann::ordered_json::array()) << r.reportText;
}

// Without a pointer: the keys walk to a slot and Return opens it; the pad binds its own slot.
// Every binding shown on the page fits its slot in every language (the three keys of Shoot and
// Confirm spilled over their buttons in German and French).
TEST(ControlsPageRunTest, EveryBindingFitsItsSlotInEveryLanguage) {
  for (const char* language : {"en", "de", "fr"}) {
    RunStart start;
    start.settings = {{"language", language}};
    RunSession s(start);
    OpenControls(s);
    s.Frames(2);
    int slots = 0;
    for (int i = 0; i < GAME_ACTION_COUNT; ++i) {
      std::string name = ControlBindings::ActionName(static_cast<GameAction>(i));
      for (const std::string& slot : {name + " key", name + " button"}) {
        GameObject* g = InScene("Controls", slot);
        ASSERT_NE(g, nullptr) << slot;
        auto* label = g->GetComponentInChildren<ui::Text>();
        ASSERT_NE(label, nullptr) << slot;
        // As drawn: laid out at the screen's pixels per canvas unit.
        Vector2 box = label->rectTransform()->size();
        float ppu = label->canvas()->rootCanvas()->scaleFactor;
        Vector2 used = Typesetter::Measure(label->text(), label->style(), box.x, ppu);
        EXPECT_LE(used.y, box.y + 0.5f / ppu) << language << " " << slot << ": " << label->text();
        EXPECT_LE(used.x, box.x + 0.5f / ppu) << language << " " << slot << ": " << label->text();
        ++slots;
      }
    }
    EXPECT_GT(slots, 10);
  }
}

TEST(ControlsPageRunTest, KeysAndThePadBindWithoutAPointer) {
  RunSession s;
  OpenControls(s);
  s.Frames(10);
  auto selected = [] {
    GameObject* g = ui::EventSystem::current()->currentSelectedGameObject();
    return g ? g->name() : std::string();
  };
  EXPECT_EQ(selected(), "AimUp key");
  // Right to the pad slot, down to Shoot's row.
  s.Key(SDLK_RIGHT);
  s.Frames(2);
  EXPECT_EQ(selected(), "AimUp button");
  for (int i = 0; i < 4; ++i) {
    s.Key(SDLK_DOWN);
    s.Frames(2);
  }
  ASSERT_EQ(selected(), "Shoot button");
  s.Key(SDLK_RETURN);
  s.Frames(2);
  EXPECT_EQ(TextOf("Shoot button"), "…");
  s.PadButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  s.Frames(2);
  EXPECT_EQ(TextOf("Shoot button"), "RB");
  EXPECT_EQ(StoredControls()["Shoot"]["buttons"], nlohmann::json::array({"rightShoulder"}));

  // The pad's own way in: A on a slot, then a clash with the menus' movement is refused.
  s.PadButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  s.Frames(2);
  s.PadButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  s.Frames(2);
  ASSERT_EQ(selected(), "Confirm button");
  s.PadButton(SDL_CONTROLLER_BUTTON_A);
  s.Frames(2);
  EXPECT_EQ(TextOf("Confirm button"), "…");
  s.PadButton(SDL_CONTROLLER_BUTTON_DPAD_UP);
  s.Frames(2);
  EXPECT_EQ(TextOf("Confirm button"), "A");
  EXPECT_NE(TextOf("Message").find("menus"), std::string::npos) << TextOf("Message");
  EXPECT_EQ(selected(), "Confirm button") << "the refused press moved nothing";

  // B leads back to the settings page.
  s.PadButton(SDL_CONTROLLER_BUTTON_B);
  ASSERT_TRUE(s.WaitForScene("Menu"));
  RunResult r = PlayRun(s.Finish());
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.SceneNames(), (std::vector<std::string>{"Splash", "Menu", "Controls", "Menu"}));
}

// The same recorded key press in a level: with the default controls Escape pauses; replayed from
// stored controls that put the pause on K, the same press does not.
TEST(ControlsPageRunTest, ARemappedKeyChangesWhatARecordedPressDoes) {
  RunSession s;
  ASSERT_TRUE(s.WaitForScene("Menu"));
  ASSERT_TRUE(s.Click("Play"));
  ASSERT_TRUE(s.Click("Skip"));  // a new slot's first level opens with the story's comic
  ASSERT_TRUE(s.WaitForLevelStart());
  s.Wait(1);
  s.Key(SDLK_ESCAPE);
  ASSERT_TRUE(s.WaitForScene("Settings"));
  s.Wait(1);
  std::vector<std::string> paused;
  for (const auto& scene : s.liveReport().scenes()) paused.push_back(scene.scene);
  ASSERT_EQ(paused.back(), "Settings");
  ReplayFile file = s.Finish();

  RunResult same = PlayRun(file);
  ASSERT_EQ(same.exitCode, 0) << same.stderrText;
  EXPECT_EQ(same.SceneNames(), paused);

  ASSERT_TRUE(file.run);
  nlohmann::json settings = nlohmann::json::parse(file.run->settings);
  settings[ControlBindings::CONTROLS_KEY] = R"({"Pause": {"keys": ["k"], "buttons": ["start"]}})";
  file.run->settings = settings.dump();
  RunResult remapped = PlayRun(file);
  ASSERT_EQ(remapped.exitCode, 0) << remapped.stderrText;
  EXPECT_EQ(remapped.SceneNames(), (std::vector<std::string>(paused.begin(), paused.end() - 1)));
  EXPECT_EQ(remapped.stderrText, "");
}

// A key bound on the page is in the data dir the run leaves, and the next start plays by it.
TEST(ControlsPageRunTest, ABindingMadeOnThePageHoldsAtTheNextStart) {
  RunSession s;
  OpenControls(s);
  ASSERT_TRUE(s.Click("Pause key", "Controls"));
  s.Key(SDLK_k);
  s.Frames(2);
  RunResult first = PlayRun(s.Finish());
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  std::ifstream in(first.dataDir / StoredSettings::FILE_NAME);
  nlohmann::json stored = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(stored.is_object());
  ASSERT_TRUE(stored.contains(ControlBindings::CONTROLS_KEY));

  // The next start, from what that run stored: K pauses the level, Escape does not.
  RunStart next;
  next.settings = stored;
  RunSession again(next);
  ASSERT_TRUE(again.WaitForScene("Menu"));
  ASSERT_TRUE(again.Click("Play"));
  ASSERT_TRUE(again.Click("Skip"));  // a new slot's first level opens with the story's comic
  ASSERT_TRUE(again.WaitForLevelStart());
  again.Wait(1);
  again.Key(SDLK_ESCAPE);
  again.Wait(1);
  EXPECT_EQ(RunSession::CurrentScene(), "Level");
  again.Key(SDLK_k);
  EXPECT_TRUE(again.WaitForScene("Settings"));
}

}  // namespace
