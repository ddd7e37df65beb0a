// The started game holds the parts the scenes are made of, each where it belongs, and they act:
// the root scene's managers, the level and its base scene's parts; and every text the game shows
// is a localized term in the player's language.
#include <gtest/gtest.h>

#include <SDL_locale.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "bubble/Bubble.h"
#include "elements/WinZone.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/AppSettings.h"
#include "engine/input/Input.h"
#include "engine/input/InputMap.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Text.h"
#include "level/BlueprintHolder.h"
#include "level/LevelSection.h"
#include "platform/AnalyticsManager.h"
#include "platform/AnalyticsService.h"
#include "platform/AppleTvControllerManager.h"
#include "platform/AutoVersionNumber.h"
#include "platform/Audio.h"
#include "platform/FeaturesManager.h"
#include "platform/HapticsManager.h"
#include "platform/LocalizationManager.h"
#include "platform/MyLocalizationManager.h"
#include "play/CurrentLevel.h"
#include "play/InSceneLevelBase.h"
#include "play/ProgressLoaderSaver.h"
#include "play/SetInitialCurrentLevel.h"
#include "play/Timer.h"
#include "play/TimerManager.h"
#include "scenes/ApplicationManager.h"
#include "scenes/CameraManager.h"
#include "scenes/GameScenes.h"
#include "scenes/HideOnZoom.h"
#include "scenes/Hole.h"
#include "scenes/LevelScene.h"
#include "scenes/MainScene.h"
#include "scenes/MaskingCamera.h"
#include "scenes/SceneBehaviour.h"
#include "scenes/SceneLoader.h"
#include "scenes/SceneTreeDependent.h"
#include "scenes/ScreenSizeDependentSprite.h"
#include "scenes/TransitionCanvas.h"
#include "scenes/TransitionTemplates.h"
#include "level/ColorManager.h"
#include "menus/LevelButton.h"
#include "play/LevelStats.h"

using namespace engine;

namespace {

// Sets or clears environment variables for the test's length.
class EnvGuard {
 public:
  // The old value is recorded before the change. A null value unsets the variable, which is not
  // the same as setting it to an empty string. Setting one name several times is allowed, and each
  // call adds its own record.
  void Set(const char* name, const char* value) {
    Remember(name);
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  // The records are undone newest first, so the oldest record of a name is written last. If SetUp
  // set LANG to en_US.UTF-8 and a test then set de_DE.UTF-8, this writes back en_US.UTF-8 and
  // after it the machine's own value.
  ~EnvGuard() {
    for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
      if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
      else unsetenv(it->first.c_str());
    }
  }

 private:
  // The value is copied into a string because a later setenv or unsetenv may invalidate the
  // pointer getenv returned. An empty optional marks a variable that did not exist, so that the
  // destructor removes it again.
  void Remember(const char* name) {
    const char* v = std::getenv(name);
    _saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

// Fixture that runs the registered game scenes and drives them by name: find an object, press its
// button, wait until a scene has settled, read the shown texts. Much of the game's state is
// static, so it is reset both before and after each test.
class GameWiringTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // English unless a test says otherwise, whatever the machine's locale.
    _env.Set("SDL_PREFERRED_LOCALES", nullptr);
    // Cleared because each of these can name a language of its own; by the POSIX rules LC_ALL and
    // LC_MESSAGES even outrank LANG.
    _env.Set("LANGUAGE", nullptr);
    _env.Set("LC_ALL", nullptr);
    _env.Set("LC_MESSAGES", nullptr);
    _env.Set("LANG", "en_US.UTF-8");
    // These resets come before any scene runs, so a save, level or timer setting from an earlier
    // test cannot decide where this one starts.
    BlueprintHolder::Reset();
    ProgressLoaderSaver::Reset();
    CurrentLevel::Reset();
    TimerManager::Reset();
    AppSettings::targetFrameRate = -1;
    RegisterGameScenes();
  }
  void TearDown() override {
    // A handler added by a test would otherwise also run when a later test builds its main scene.
    MainScene::OnBuild.Clear();
    SceneTest::TearDown();
    BlueprintHolder::Reset();
    ProgressLoaderSaver::Reset();
    CurrentLevel::Reset();
    TimerManager::Reset();
    AppSettings::targetFrameRate = -1;
    MyLocalizationManager::currentLevelNum = nullptr;
    LocalizationManager::Load();
  }

  // Gives an empty string while no scene is current, so that comparing with a scene name is simply
  // false during the start.
  static std::string Current() {
    SceneBehaviour* c = SceneBehaviour::current();
    return c ? c->mySceneSO()->buildName : "";
  }
  // Both the loader and the transition canvas must exist and be idle. Before the main scene has
  // made them the answer is false, so this can be polled from the first frame.
  static bool Settled() {
    return SceneLoader::instance && !SceneLoader::instance->isWorking() && TransitionCanvas::instance &&
           !TransitionCanvas::instance->isWorking();
  }
  // Waits for the scene, runs 15 more frames and checks again. A scene the game only passes
  // through therefore fails, as does one that starts another load or transition in those frames.
  bool SettleIn(const std::string& scene, int maxFrames = 900) {
    bool ok = RunUntil([&] { return Current() == scene && Settled(); }, maxFrames);
    if (ok) Frames(15);
    return ok && Current() == scene && Settled();
  }
  // Depth first, the object itself before its children, and the first match wins. Inactive objects
  // are not skipped, so a hidden part can be found too.
  static GameObject* FindIn(GameObject& g, const std::string& name) {
    if (g.name() == name) return &g;
    for (Transform* c : g.transform().children())
      if (GameObject* found = FindIn(c->gameObject(), name)) return found;
    return nullptr;
  }
  // Null means either that the scene is not loaded or that it holds no object of that name.
  static GameObject* FindIn(const std::string& scene, const std::string& name) {
    Scene* s = SceneManager::GetSceneByName(scene);
    if (!s) return nullptr;
    for (GameObject* root : s->GetRootGameObjects())
      if (GameObject* found = FindIn(*root, name)) return found;
    return nullptr;
  }
  // Presses only what a player could press: a missing object, a missing button or one that is not
  // interactable gives false and nothing is pressed.
  static bool Press(const std::string& scene, const std::string& button) {
    GameObject* go = FindIn(scene, button);
    ui::Button* b = go ? go->GetComponent<ui::Button>() : nullptr;
    if (!b || !b->IsInteractable()) return false;
    b->Press();
    return true;
  }
  // The instance check comes first because this is polled while no bubble exists yet.
  static bool BubbleOut() { return Bubble::instance && !Bubble::instance->isHidden() && !Bubble::instance->isDead(); }

  // From the start to the level (1, 1) being played, through the menu and the level selection,
  // on a save past the first level (a new player would go straight into that one).
  void PlayLevelTwo() {
    // The ASSERT macros return from the function they stand in, without a value, so this helper
    // and OpenLevelTwo have to be void.
    OpenLevelTwo();
    ASSERT_TRUE(SettleIn("LevelBase"));
    ASSERT_TRUE(RunUntil(BubbleOut, 400));
  }
  // Up to the click that opens the level (1, 1).
  void OpenLevelTwo() {
    // Levels count from zero within a world: {1, 0} is the first level and {1, 1} the second. The
    // save has to be in place before Play is pressed, since it decides whether the selection is
    // shown.
    LevelStats won;
    won.isCompleted = true;
    ProgressLoaderSaver::CompleteLevel({1, 0}, won, false);
    ProgressLoaderSaver::SetCurrentLevel({1, 1});
    StartGame();
    ASSERT_TRUE(SettleIn("Menu"));
    ASSERT_TRUE(Press("Menu", "Play"));
    ASSERT_TRUE(SettleIn("LevelSelect"));
    // The selection opens on the level to play next; a click on the selected button plays it.
    GameObject* second = FindIn("LevelSelect", "Level 1-1");
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->GetComponent<LevelButton>()->isSelected());
    second->GetComponent<LevelButton>()->Click();
  }

  // The texts shown now: active, enabled, on an enabled canvas, with something in them.
  static std::vector<ui::Text*> ShownTexts() {
    std::vector<ui::Text*> shown;
    // A std::function, because the lambda has to call itself. An inactive object ends its whole
    // branch, as nothing below it is shown.
    std::function<void(GameObject&)> walk = [&](GameObject& g) {
      if (!g.activeInHierarchy()) return;
      if (auto* t = g.GetComponent<ui::Text>(); t && t->enabled() && !t->text().empty()) {
        // A text with no canvas above it is left out, as is one whose canvas is disabled.
        ui::Canvas* c = t->GetComponentInParent<ui::Canvas>();
        if (c && c->enabled()) shown.push_back(t);
      }
      for (Transform* child : g.transform().children()) walk(child->gameObject());
    };
    // Several scenes are loaded at once during play, such as Main, Level and LevelBase, so the
    // texts are gathered from each loaded scene.
    for (Scene* s : SceneManager::loadedScenes())
      for (GameObject* root : s->GetRootGameObjects()) walk(*root);
    return shown;
  }
  static std::vector<std::string> ShownStrings() {
    std::vector<std::string> out;
    for (ui::Text* t : ShownTexts()) out.push_back(t->text());
    return out;
  }
  // The whole text must match exactly, including case and spaces; a part of a longer text does not
  // count.
  static bool Shows(const std::string& text) {
    auto all = ShownStrings();
    return std::find(all.begin(), all.end(), text) != all.end();
  }
  // Shown texts that do not come from a term in the player's language: no localized text (and
  // not a number the game formats, nor the version), a raw term, or a parameter left unfilled.
  static std::vector<std::string> UnlocalizedTexts() {
    // The whole string must consist of these characters: "0%" and "00:12.34" pass as formatted
    // numbers, while "Level 2" does not and needs a term.
    static const std::regex FORMATTED(R"([0-9 .:%/\-]+)");
    std::vector<std::string> bad;
    for (ui::Text* t : ShownTexts()) {
      const std::string& s = t->text();
      auto* localized = t->GetComponent<ui::LocalizedText>();
      bool own = std::regex_match(s, FORMATTED) || t->GetComponent<AutoVersionNumber>();
      // A localized text component with an empty term counts as not localized. The object's name
      // goes into the message to make the text easy to find.
      if ((!localized || localized->term().empty()) && !own) bad.push_back(t->gameObject().name() + ": " + s);
      // A text equal to its own term was never replaced by a translation. This check and the next
      // also apply to texts that passed as formatted numbers.
      if (localized && s == localized->term()) bad.push_back("raw term " + s);
      if (s.find("{[") != std::string::npos) bad.push_back("parameter left in " + s);
    }
    // Text drawn in the world has no translation at all.
    std::function<void(GameObject&)> walk = [&](GameObject& g) {
      if (!g.activeInHierarchy()) return;
      // Each active, non-empty world text is reported without exceptions, so the result is empty
      // only if a scene shows none.
      if (auto* r = g.GetComponent<TextRenderer>(); r && r->enabled() && !r->text.empty())
        bad.push_back("world text " + g.name() + ": " + r->text);
      for (Transform* child : g.transform().children()) walk(child->gameObject());
    };
    for (Scene* scene : SceneManager::loadedScenes())
      for (GameObject* root : scene->GetRootGameObjects()) walk(*root);
    return bad;
  }

  // Being a member, the guard restores the environment when the fixture is destroyed, which is
  // after TearDown. The language reload there still sees the test's variables.
  EnvGuard _env;
};

// Each instantiation has the same plain signature, so it fits the function pointer in
// ComponentCase. A null object gives false, which turns a missing object into a failed row instead
// of a crash.
template <typename T>
bool Has(GameObject* g) {
  return g && g->GetComponent<T>() != nullptr;
}

// One row of the wiring table. The component's name serves only the failure message; the type that
// is checked sits in the function pointer.
struct ComponentCase {
  const char* scene;
  const char* object;
  const char* component;
  bool (*has)(GameObject*);
};

TEST_F(GameWiringTest, TheStartedGameHoldsEveryPartWhereItBelongs) {
  StartGame();
  ASSERT_TRUE(RunUntil([] { return Current() == "Splash"; }, 300));
  Frames(2);
  // The version on the splash screen.
  ASSERT_TRUE(Has<AutoVersionNumber>(FindIn("Splash", "Version")));
  EXPECT_EQ(FindIn("Splash", "Version")->GetComponent<ui::Text>()->text(), std::string("V") + MULLOOP_VERSION);

  // This calls StartGame a second time, now with a save past the first level, so that the menu
  // leads to the selection.
  PlayLevelTwo();
  // All three scenes must be loaded together here: FindIn gives null for a scene that is not, and
  // its rows then fail.
  const ComponentCase cases[] = {
      {"Main", "SceneLoader", "SceneLoader", Has<SceneLoader>},
      {"Main", "ApplicationManager", "ApplicationManager", Has<ApplicationManager>},
      {"Main", "SetInitialCurrentLevel", "SetInitialCurrentLevel", Has<SetInitialCurrentLevel>},
      {"Main", "FeaturesManager", "FeaturesManager", Has<FeaturesManager>},
      {"Main", "Audio", "Audio", Has<Audio>},
      {"Main", "HapticsManager", "HapticsManager", Has<HapticsManager>},
      {"Main", "AppleTvControllerManager", "AppleTvControllerManager", Has<AppleTvControllerManager>},
      {"Main", "AnalyticsManager", "AnalyticsManager", Has<AnalyticsManager>},
      {"Main", "MyLocalizationManager", "MyLocalizationManager", Has<MyLocalizationManager>},
      {"Main", "Main Camera", "CameraManager", Has<CameraManager>},
      {"Level", "Level", "LevelScene", Has<LevelScene>},
      {"Level", "Backdrop", "ScreenSizeDependentSprite", Has<ScreenSizeDependentSprite>},
      {"Level", "MaskingCamera", "MaskingCamera", Has<MaskingCamera>},
      {"Level", "Back", "HideOnZoom", Has<HideOnZoom>},
      {"Level", "Pause", "HideOnZoom", Has<HideOnZoom>},
      {"LevelBase", "LevelBase", "InSceneLevelBase", Has<InSceneLevelBase>},
      {"LevelBase", "LevelBase", "SceneTreeDependent", Has<SceneTreeDependent>},
      {"LevelBase", "Timer", "Timer", Has<Timer>},
  };
  // EXPECT rather than ASSERT, so that one run names each missing part.
  for (const ComponentCase& c : cases)
    EXPECT_TRUE(c.has(FindIn(c.scene, c.object))) << c.scene << " / " << c.object << " has no " << c.component;

  // The managers are the live ones.
  EXPECT_NE(AnalyticsManager::instance, nullptr);
  EXPECT_NE(AppleTvControllerManager::instance, nullptr);
  // The tree shows the base through its own controller, which switched the timers on.
  EXPECT_EQ(SceneBehaviour::Find("LevelBase")->inScene(), FindIn("LevelBase", "LevelBase")->GetComponent<InSceneLevelBase>());
  EXPECT_TRUE(FindIn("LevelBase", "Timer")->activeInHierarchy());
  // The mask's texture is shared under its name and handed to the level's material.
  ASSERT_NE(MaskingCamera::GetRenderTexture(LevelScene::LEVEL_MASK_TEXTURE), nullptr);
  // The null check above matters, because two null textures would compare equal and this would
  // pass with no mask at all.
  EXPECT_EQ(LevelScene::levelMask->GetTexture(LevelScene::LEVEL_MASK_TEXTURE),
            MaskingCamera::GetRenderTexture(LevelScene::LEVEL_MASK_TEXTURE));
  // A change of the level draws exactly one frame into it.
  RenderTexturePtr mask = MaskingCamera::GetRenderTexture(LevelScene::LEVEL_MASK_TEXTURE);
  // Five frames are rendered after this count is taken, the first right after the change. With a
  // count of 7 before, 8 is right; 12 would mean the mask is redrawn in each frame, 7 that the
  // change was missed.
  int before = mask->renderCount();
  LevelSection::OnSectionChange.Raise();  // as in a frame, which is then drawn
  Graphics::RenderFrame();
  for (int i = 0; i < 4; ++i) {
    Frame();
    Graphics::RenderFrame();
  }
  EXPECT_EQ(mask->renderCount(), before + 1);
}

TEST_F(GameWiringTest, TheControllerUsedLastIsTrackedFromTheStart) {
  StartGame();
  ASSERT_TRUE(SettleIn("Menu"));
  ASSERT_NE(AppleTvControllerManager::instance, nullptr);
  ControllerPtr pad = InputMap::Attach({});
  int changes = 0;
  // The comparison adds 1 for this pad and 0 for another controller, so only switches to the pad
  // are counted.
  Subscription seen(AppleTvControllerManager::OnControllerChange, [&](ControllerPtr c) { changes += c == pad; });
  // The press is injected after the new input frame begins and before the engine frame runs, so
  // that this frame sees it.
  Input::NewFrame();
  pad->InjectButton(GamepadButton::y, true);
  Engine::Frame(FRAME);
  Frame();
  EXPECT_EQ(AppleTvControllerManager::instance->lastActiveController(), pad);
  EXPECT_EQ(changes, 1);
  InputMap::Detach(pad);
}

TEST_F(GameWiringTest, TheFirstLevelAndTheSliceAreChosenAtTheStart) {
  // The first three values set up the start; the last is the level the game must have chosen by
  // the time the splash screen is up.
  struct Case {
    const char* name;
    bool valentines;
    bool storyDone;  // (5, 15) completed
    LevelInfo stored;
    LevelInfo start;
  };
  // The stored level is kept when it fits the active slice. {1, 3} lies outside the valentine's
  // slice, so that start moves to {10, 0}. The last two rows share one save and differ only in the
  // slice: {5, 15} leads on to {10, 0} or stays.
  const Case cases[] = {
      {"main slice, the stored level", false, false, {1, 3}, {1, 3}},
      {"valentine's slice, outside it", true, false, {1, 3}, {10, 0}},
      {"story done, into the new levels", true, true, {5, 15}, {10, 0}},
      {"story done, main slice", false, true, {5, 15}, {5, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole test, but each row needs a fresh start, so the engine, the
    // settings and the statics are reset and the scenes registered again here.
    Engine::Reset();
    StoredSettings::DeleteAll();
    ProgressLoaderSaver::Reset();
    CurrentLevel::Reset();
    RegisterGameScenes();
    if (c.storyDone) {
      LevelStats won;
      won.isCompleted = true;
      ProgressLoaderSaver::CompleteLevel(LevelInfo(5, 15), won, false);
    }
    // Set after the completion, so that the stored level is the table's whatever completing a
    // level does to it.
    ProgressLoaderSaver::SetCurrentLevel(c.stored);
    // Without this the handlers of the earlier rows would pile up and run as well.
    MainScene::OnBuild.Clear();
    // Copied so that the handler captures a plain value and holds no reference to the row.
    bool valentines = c.valentines;
    // The switch is set while the main scene is being built, so it is in place before the first
    // level is chosen.
    MainScene::OnBuild += [valentines](Scene&) { FeaturesManager::instance()->enableValentinesLevels = valentines; };
    StartGame();
    ASSERT_TRUE(RunUntil([] { return Current() == "Splash"; }, 300));
    FeaturesManager* features = FeaturesManager::instance();
    ASSERT_NE(features, nullptr);
    const LevelSlice& expected = c.valentines ? features->valentinesLevelSlice : features->mainLevelSlice;
    // Two empty slices would compare equal, so the expected one must hold worlds for the next
    // check to mean anything.
    ASSERT_FALSE(expected.worlds.empty());
    EXPECT_EQ(CurrentLevel::levelSlice(), expected);
    EXPECT_EQ(CurrentLevel::levelInfo(), c.start);
  }
}

TEST_F(GameWiringTest, BackAndPauseStepAsideWhileTheIrisClosesAndComeBackWithTheBubble) {
  // PlayLevelTwo would wait until the bubble is out, which is past the hidden state this test
  // wants to see first.
  OpenLevelTwo();
  // The lookup is dereferenced unchecked, so this may be called only once the Level scene holds
  // its buttons; the wait below sees to that.
  auto group = [](const char* name) { return FindIn("Level", name)->GetComponent<ui::CanvasGroup>(); };
  ASSERT_TRUE(RunUntil([] { return SceneManager::GetSceneByName("Level") && FindIn("Level", "Pause"); }, 300));
  for (const char* b : {"Back", "Pause"}) ASSERT_NE(group(b), nullptr) << b;
  // Hidden until the first bubble is out.
  ASSERT_TRUE(RunUntil([] { return Bubble::instance && Bubble::instance->isHidden(); }, 300));
  for (const char* b : {"Back", "Pause"}) {
    EXPECT_EQ(group(b)->alpha, 0) << b;
    EXPECT_FALSE(FindIn("Level", b)->GetComponent<ui::Button>()->IsInteractable()) << b;
  }
  ASSERT_TRUE(RunUntil(BubbleOut, 400));
  // Time for the fade to finish, since the alpha is compared with exactly 1; the 20 frames after
  // the win do the same for 0.
  Frames(20);
  for (const char* b : {"Back", "Pause"}) {
    EXPECT_EQ(group(b)->alpha, 1) << b;
    EXPECT_TRUE(FindIn("Level", b)->GetComponent<ui::Button>()->IsInteractable()) << b;
  }
  // At the goal they fade before the iris closes on it.
  ASSERT_NE(WinZone::current(), nullptr);
  // Spawning the bubble on the win zone wins the level without playing it.
  Bubble::instance->Spawn(WinZone::current()->transform().position());
  ASSERT_TRUE(RunUntil([] { return Bubble::instance->isWinning(); }, 120));
  Frames(20);
  for (const char* b : {"Back", "Pause"}) {
    EXPECT_EQ(group(b)->alpha, 0) << b;
    EXPECT_FALSE(FindIn("Level", b)->GetComponent<ui::Button>()->IsInteractable()) << b;
  }
}

TEST_F(GameWiringTest, TheTimersMakeWayForTheCompletionScreen) {
  TimerManager::SetEnabled(true);
  PlayLevelTwo();
  GameObject* timer = FindIn("LevelBase", "Timer");
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->activeInHierarchy());
  CurrentLevel::playType = PlayType::replay;
  Bubble::instance->Spawn(WinZone::current()->transform().position());
  ASSERT_TRUE(SettleIn("Complete"));
  // The pointer was taken before the win, so the base scene has to stay loaded under the
  // completion screen, with its timer only switched off.
  EXPECT_FALSE(timer->activeInHierarchy());
}

TEST_F(GameWiringTest, TheZoomCoverTakesTheColourOfTheCurrentWorld) {
  StartGame();
  ASSERT_TRUE(SettleIn("Menu"));
  ASSERT_TRUE(SceneHooks::currentColor);
  // Two worlds in one run, so that a cover keeping the colour of its first use is caught.
  for (int world : {1, 2}) {
    CurrentLevel::SetLevel(LevelInfo(world, 0));
    // The colour is read while the cover is on its way. The transition is then finished and run
    // back, each time until the canvas is idle, so the next world starts from the same state.
    TransitionCanvas::instance->ActivateTransition(true, true);
    Frames(3);
    ASSERT_NE(ColorManager::instance, nullptr);
    std::optional<Color> expected = ColorManager::instance->FindColor(TransitionTemplates::OUTSIDE_COLOR_KEY, world);
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(TransitionCanvas::instance->bg->color(), *expected) << world;
    ASSERT_TRUE(RunUntil([] { return !TransitionCanvas::instance->isWorking(); }, 400));
    TransitionCanvas::instance->ActivateTransition(false, false);
    ASSERT_TRUE(RunUntil([] { return !TransitionCanvas::instance->isWorking(); }, 400));
  }
  const ColorManager& colors = *ColorManager::instance;
  // If both worlds had the same colour, the loop above could not tell whether the cover follows
  // the world.
  EXPECT_NE(colors.FindColor(TransitionTemplates::OUTSIDE_COLOR_KEY, 1),
            colors.FindColor(TransitionTemplates::OUTSIDE_COLOR_KEY, 2));
  // Past the end of the table the last world's colour; an unknown key, nothing.
  EXPECT_EQ(colors.FindColor("backup", 40), colors.FindColor("backup", 10));
  EXPECT_EQ(colors.FindColor("nothing", 1), std::nullopt);
}

TEST_F(GameWiringTest, ALevelStartAndItsCompletionAreLogged) {
  PlayLevelTwo();
  CurrentLevel::playType = PlayType::replay;
  Bubble::instance->Spawn(WinZone::current()->transform().position());
  ASSERT_TRUE(SettleIn("Complete"));
  std::string log = _data.Read(AnalyticsService::FILE_NAME);
  // The level {1, 1} is logged as 101, with its index from zero, while the player reads the same
  // level as "Level 2".
  EXPECT_NE(log.find(R"("event":"level_start","level":101)"), std::string::npos) << log;
  EXPECT_NE(log.find(R"("event":"level_complete","level":101)"), std::string::npos) << log;
  // The completion shows the level's number, filled in, and follows the current level.
  EXPECT_TRUE(Shows("Level 2")) << testing::PrintToString(ShownStrings());
  // No frame runs between this and the check, so the shown text has to change within the call:
  // index 4 becomes "Level 5".
  CurrentLevel::SetLevel(LevelInfo(1, 4));
  EXPECT_TRUE(Shows("Level 5")) << testing::PrintToString(ShownStrings());
}

// What a player of each language reads: the menu, the level's buttons, the timers.
struct LanguageCase {
  const char* code;
  const char* play;
  const char* settings;
  const char* back;
  const char* pause;
  // The space before the percent sign differs between the languages and is part of what is
  // compared.
  const char* progress;  // a fresh player's
};

// Takes the helpers and resets from GameWiringTest and adds the parameter, so each language runs
// as a separate test with its own SetUp.
class GameLanguageTest : public GameWiringTest, public testing::WithParamInterface<LanguageCase> {};

TEST_P(GameLanguageTest, EveryShownTextIsInTheStoredLanguage) {
  const LanguageCase& c = GetParam();
  // Stored before the start, so that it has to win over the English LANG from SetUp.
  StoredSettings::SetString(LocalizationManager::SETTING_KEY, c.code);
  TimerManager::SetEnabled(true);
  StartGame();
  ASSERT_TRUE(SettleIn("Menu"));
  EXPECT_EQ(LocalizationManager::currentLanguageCode(), c.code);
  EXPECT_TRUE(Shows(c.play)) << testing::PrintToString(ShownStrings());
  EXPECT_TRUE(Shows(c.settings)) << testing::PrintToString(ShownStrings());
  // Compared with an empty list rather than counted, so that a failure prints the offending texts.
  EXPECT_EQ(UnlocalizedTexts(), std::vector<std::string>{});
  // The progress page beside the play page.
  EXPECT_TRUE(Shows(c.progress)) << testing::PrintToString(ShownStrings());

  // Past the first level now, the player sees the selection (a new one would go straight in).
  LevelStats won;
  // Written only now, as the progress checked above has to be that of a fresh player.
  won.isCompleted = true;
  ProgressLoaderSaver::CompleteLevel({1, 0}, won, false);
  ProgressLoaderSaver::SetCurrentLevel({1, 1});
  ASSERT_TRUE(Press("Menu", "Play"));
  ASSERT_TRUE(SettleIn("LevelSelect"));
  EXPECT_EQ(UnlocalizedTexts(), std::vector<std::string>{});
  GameObject* second = FindIn("LevelSelect", "Level 1-1");
  ASSERT_NE(second, nullptr);
  second->GetComponent<LevelButton>()->Click();
  ASSERT_TRUE(SettleIn("LevelBase"));
  ASSERT_TRUE(RunUntil(BubbleOut, 400));
  // Lets the buttons come back after the bubble and the timers move on from zero.
  Frames(30);
  EXPECT_EQ(FindIn("Level", "Back")->GetComponentInChildren<ui::Text>()->text(), c.back);
  EXPECT_EQ(FindIn("Level", "Pause")->GetComponentInChildren<ui::Text>()->text(), c.pause);
  // The timers are shown in the game's own time formats, running.
  const std::string global = FindIn("LevelBase", "GlobalTimer")->GetComponent<ui::Text>()->text();
  const std::string level = FindIn("LevelBase", "LevelTimer")->GetComponent<ui::Text>()->text();
  // The global timer has minutes, as in "00:01.25"; the level's has only seconds and hundredths,
  // as in "01.25".
  EXPECT_TRUE(std::regex_match(global, std::regex(R"(\d\d:\d\d\.\d\d)"))) << global;
  EXPECT_TRUE(std::regex_match(level, std::regex(R"(\d\d\.\d\d)"))) << level;
  // A timer standing still at zero would also match the pattern, so that value is ruled out
  // separately.
  EXPECT_NE(level, "00.00");
  // The texts were read straight from their objects, hidden or not; this proves they are visible.
  // No frame runs in between, so the running values cannot have changed.
  EXPECT_TRUE(Shows(global) && Shows(level));
  EXPECT_EQ(UnlocalizedTexts(), std::vector<std::string>{});

  // Press refuses a button that is not interactable, so this also needs Pause to have come back.
  ASSERT_TRUE(Press("Level", "Pause"));
  ASSERT_TRUE(SettleIn("Settings"));
  EXPECT_EQ(UnlocalizedTexts(), std::vector<std::string>{});
  // Going through all these screens must not have changed the stored choice.
  EXPECT_EQ(StoredSettings::GetString(LocalizationManager::SETTING_KEY), c.code);
}

// The code becomes the suffix of the test's name, which may hold only letters, digits and
// underscores. "Pause" is the same word in all three languages, so the other columns have to tell
// them apart.
INSTANTIATE_TEST_SUITE_P(Languages, GameLanguageTest,
                         testing::Values(LanguageCase{"en", "Play", "Settings", "Back", "Pause", "0%"},
                                         LanguageCase{"de", "Spielen", "Einstellungen", "Zurück", "Pause", "0 %"},
                                         LanguageCase{"fr", "Jouer", "Réglages", "Retour", "Pause", "0 %"}),
                         [](const auto& info) { return std::string(info.param.code); });

TEST_F(GameWiringTest, ChoosingALanguageChangesTheShownTextsAtOnce) {
  StartGame();
  ASSERT_TRUE(SettleIn("Menu"));
  ASSERT_TRUE(Shows("Play"));
  // No frame is run before the checks, so the shown texts must change within this call.
  ASSERT_TRUE(LocalizationManager::SetCurrentLanguage("de"));
  EXPECT_TRUE(Shows("Spielen"));
  EXPECT_FALSE(Shows("Play"));
  ASSERT_TRUE(LocalizationManager::SetCurrentLanguage("fr"));
  EXPECT_TRUE(Shows("Jouer"));
  // French puts a no-break space before the exclamation mark; an ordinary space would not match.
  EXPECT_TRUE(Shows("Crache, colle et rebondis jusqu'à ton ami\u00a0!"));
}

// The first start follows the system's language (SDL reads it from LANG); a stored choice wins
// from then on.
TEST_F(GameWiringTest, TheFirstStartFollowsTheSystemLanguage) {
  struct Case {
    const char* lang;
    const char* stored;  // nullptr: none
    const char* play;
  };
  // The third row has a German system and a stored French, and French wins. The last has a system
  // language the game answers with English.
  for (Case c : {Case{"de_DE.UTF-8", nullptr, "Spielen"}, Case{"fr_FR.UTF-8", nullptr, "Jouer"},
                 Case{"de_DE.UTF-8", "fr", "Jouer"}, Case{"pt_BR.UTF-8", nullptr, "Play"}}) {
    SCOPED_TRACE(std::string(c.lang) + (c.stored ? std::string(" stored ") + c.stored : ""));
    Engine::Reset();
    RegisterGameScenes();
    // Set before the start, which is when the language is chosen. The guard records each change
    // and undoes them all at the end.
    _env.Set("LANG", c.lang);
    // Without the deletion the "fr" stored by the third row would still win in the fourth, which
    // would then show "Jouer" instead of "Play".
    if (c.stored) StoredSettings::SetString(LocalizationManager::SETTING_KEY, c.stored);
    else StoredSettings::DeleteKey(LocalizationManager::SETTING_KEY);
    StartGame();
    ASSERT_TRUE(SettleIn("Menu"));
    EXPECT_TRUE(Shows(c.play)) << testing::PrintToString(ShownStrings());
  }
}

}  // namespace
