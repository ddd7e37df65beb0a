/*
 * Plays the scene flow frame by frame: startup, optional extra splash pictures, the walk from menu
 * to level and back, the screenshot tour, and the tables and hooks the flow relies on. A shared
 * fixture registers the scene builders, records each scene load by name in order, and puts back
 * the static state that would otherwise leak from one test to the next. Tests act by pressing a
 * button or feeding an input event, then run frames until the wanted scene is current and neither
 * loader nor transition is working. Only after that do they check canvases, parent links and load
 * counts, since a scene change takes many frames.
 */
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "SceneTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/AppSettings.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"
#include "engine/input/Screen.h"
#include "engine/render/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "bubble/Bubble.h"
#include "elements/WinZone.h"
#include "level/Blueprint.h"
#include "level/BlueprintHolder.h"
#include "level/LevelGenerator.h"
#include "level/LevelSection.h"
#include "platform/AndroidTvChecker.h"
#include "platform/FeaturesManager.h"
#include "play/CurrentLevel.h"
#include "scenes/ExtraSplash.h"
#include "scenes/Hole.h"
#include "scenes/MainScene.h"
#include "scenes/LevelScene.h"
#include "scenes/SceneAssets.h"
#include "scenes/SceneBehaviour.h"
#include "scenes/SceneLoader.h"
#include "scenes/ScreenshotFolder.h"
#include "menus/LevelButton.h"
#include "menus/ScrollWheelTile.h"
#include "menus/SwipeMenus.h"
#include "play/LevelStats.h"
#include "play/ProgressLoaderSaver.h"
#include "scenes/TransitionCanvas.h"

using namespace engine;

namespace {

// Base of the tests that run the scene flow. Most of what it touches is static (settings, event
// lists, singletons), so anything a test changes there has to be undone in TearDown.
class GameStartTest : public SceneTest {
 protected:
  // The subscription must exist before a test calls StartGame, because that call already loads
  // "First" before a frame has run, and the load lists are compared from that entry on.
  void SetUp() override {
    SceneTest::SetUp();
    BlueprintHolder::Reset();
    AppSettings::targetFrameRate = -1;
    RegisterGameScenes();
    _loads = SceneManager::sceneLoaded.Subscribe([this](Scene* s, LoadSceneMode) { loads.push_back(s->name()); });
  }
  void TearDown() override {
    // The handler captures this, so it has to go before the fixture is destroyed; a later load
    // would otherwise write into a dead vector.
    SceneManager::sceneLoaded.Unsubscribe(_loads);
    // Handlers are added to OnBuild with += and no token is kept, so clearing the whole list is
    // how the tests drop them.
    MainScene::OnBuild.Clear();
    SceneTest::TearDown();
    BlueprintHolder::Reset();
    AppSettings::targetFrameRate = -1;
    // The pretended television and the remembered answer both outlive a test, so both are reset;
    // otherwise a later test could start in landscape.
    AndroidTvChecker::pretendTv = false;
    AndroidTvChecker::ForgetAnswer();
  }
  static std::string Current() {
    // Gives the build name of the current scene, or an empty string while there is none, so it can
    // be polled from the first frame on.
    SceneBehaviour* c = SceneBehaviour::current();
    return c ? c->mySceneSO()->buildName : "";
  }
  // Nothing moving: no scene operation and no transition.
  static bool Settled() {
    // The null checks come first because this is polled while the game is still starting; a
    // missing loader or transition canvas counts as not settled instead of being dereferenced.
    return SceneLoader::instance && !SceneLoader::instance->isWorking() && TransitionCanvas::instance &&
           !TransitionCanvas::instance->isWorking();
  }
  // The scene is current and shown, nothing moves, and its content has faded in.
  bool SettleIn(const std::string& scene, int maxFrames = 900) {
    // Being current is not enough: a scene can be current while the transition still covers it.
    // The state is tested again after the 15 extra frames, so a scene that moves on during its
    // fade gives false.
    bool ok = RunUntil([&] { return Current() == scene && Settled(); }, maxFrames);
    if (ok) Frames(15);
    return ok && Current() == scene && Settled();
  }
  // Depth-first search that includes the starting object. The first match wins when names repeat,
  // and whether an object is active is not checked, so callers that care test activeInHierarchy
  // themselves.
  static GameObject* FindIn(GameObject& g, const std::string& name) {
    if (g.name() == name) return &g;
    for (Transform* c : g.transform().children())
      if (GameObject* found = FindIn(c->gameObject(), name)) return found;
    return nullptr;
  }
  // The object of that name in that scene.
  static GameObject* FindIn(const std::string& scene, const std::string& name) {
    // A scene that is not loaded gives null, the same result as a loaded scene without such an
    // object.
    Scene* s = SceneManager::GetSceneByName(scene);
    if (!s) return nullptr;
    for (GameObject* root : s->GetRootGameObjects())
      if (GameObject* found = FindIn(*root, name)) return found;
    return nullptr;
  }
  // Presses a button of a scene, as a tap would.
  static bool Press(const std::string& scene, const std::string& button) {
    // Calls the button directly, without input events or screen positions. False means that the
    // scene, the object or its Button component was not found, so callers assert on the result to
    // stop early.
    GameObject* go = FindIn(scene, button);
    ui::Button* b = go ? go->GetComponent<ui::Button>() : nullptr;
    if (!b) return false;
    b->Press();
    return true;
  }
  // The first root object carrying a Canvas decides; canvases deeper in the tree are not looked
  // at. False can also mean that the scene is not loaded, so a test that needs "loaded but hidden"
  // also checks GetSceneByName.
  static bool CanvasShown(const std::string& scene) {
    Scene* s = SceneManager::GetSceneByName(scene);
    if (!s) return false;
    for (GameObject* root : s->GetRootGameObjects())
      if (auto* c = root->GetComponent<ui::Canvas>()) return c->enabled();
    return false;
  }
  // Counts over the whole test, since the list is not cleared between steps. A count of 1 after a
  // return to a scene therefore shows that it was kept and not loaded again.
  int LoadsOf(const std::string& scene) const { return static_cast<int>(std::count(loads.begin(), loads.end(), scene)); }

  std::vector<std::string> loads;
  EventToken _loads = 0;
};

TEST_F(GameStartTest, TheGameStartsThroughMainAndTheSplashToTheMenu) {
  std::vector<std::string> order;
  // Runs at the moment the loader announces the other scenes, when "Splash" must not exist yet.
  // The entry "before 1" records both that it fired once and that one scene was open then.
  EventToken before = SceneLoader::OnBeforeOtherScenesLoaded.Subscribe([&](int count) {
    order.push_back("before " + std::to_string(count));
    EXPECT_EQ(SceneManager::GetSceneByName("Splash"), nullptr);
  });
  StartGame();
  EXPECT_EQ(loads, std::vector<std::string>{"First"});
  Frames(2);
  EXPECT_EQ(SceneManager::GetSceneByName("First"), nullptr);
  ASSERT_NE(SceneManager::GetSceneByName("Main"), nullptr);
  EXPECT_EQ(AppSettings::targetFrameRate, 60);
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::portrait);
  ASSERT_TRUE(RunUntil([] { return Current() == "Splash"; }, 200));
  // Taken as soon as the splash is current, before its fade-in, so the stay measured below
  // includes the time spent settling.
  float shownAt = Time::time;
  ASSERT_TRUE(SettleIn("Splash", 200));
  SceneLoader::OnBeforeOtherScenesLoaded.Unsubscribe(before);
  EXPECT_EQ(order, std::vector<std::string>{"before 1"});
  MaybeSaveShot("splash");
  // The splash stays for its time in game time, then the menu takes its place under the root.
  ASSERT_TRUE(RunUntil([] { return Current() != "Splash"; }, 400));
  // The 0.1 allows for frame steps around the two seconds, so 1.9 is the shortest stay accepted.
  EXPECT_GE(Time::time - shownAt, 2.0f - 0.1f);
  ASSERT_TRUE(SettleIn("Menu"));
  EXPECT_EQ(SceneBehaviour::current()->superSceneBehaviour(), SceneBehaviour::Find("Main"));
  EXPECT_EQ(SceneManager::GetSceneByName("Splash"), nullptr);
  EXPECT_FALSE(SceneLoader::instance->IsLoaded(&SceneAssets::Splash()));
  // Comparing the full list checks the order and also that no scene was loaded twice.
  EXPECT_EQ(loads, (std::vector<std::string>{"First", "Main", "Splash", "Menu"}));
  EXPECT_FALSE(TransitionCanvas::instance->isActive());
  EXPECT_TRUE(CanvasShown("Menu"));
  MaybeSaveShot("menu");
  // The zoom cover, as the comics use it, over the menu.
  TransitionCanvas::instance->ActivateTransition(true, true);
  Frames(12);
  MaybeSaveShot("zoom-early");
  Frames(18);
  MaybeSaveShot("zoom-mid");
  ASSERT_TRUE(RunUntil([] { return !TransitionCanvas::instance->isWorking(); }, 200));
  // The cover stays active after its own animation ends; this second call, with false first, takes
  // it away, and isActive turns false once that has finished.
  TransitionCanvas::instance->ActivateTransition(false, false);
  Frames(5);
  MaybeSaveShot("zoom-uncovering");
  ASSERT_TRUE(RunUntil([] { return !TransitionCanvas::instance->isWorking(); }, 200));
  EXPECT_FALSE(TransitionCanvas::instance->isActive());
}

TEST_F(GameStartTest, TelevisionBoxesTurnTheScreenToLandscape) {
  // The game starts twice within one test, so the engine and screen are reset and the scenes
  // registered again in each round. The remembered answer is dropped after pretendTv changes, so
  // that the second round sees the new value.
  for (bool tv : {false, true}) {
    Engine::Reset();
    Screen::ResetToDefaults();
    RegisterGameScenes();
    AndroidTvChecker::pretendTv = tv;
    AndroidTvChecker::ForgetAnswer();
    StartGame();
    Frames(2);
    EXPECT_EQ(Screen::orientation(), tv ? ScreenOrientation::landscapeLeft : ScreenOrientation::portrait);
  }
}

// One run of the extra splash test. Each entry of missing is a picture number of one digit
// followed by the extension, so "3.jpg" stands for picture 3 with ".jpg".
struct SplashCase {
  const char* name;
  bool switchOn;
  std::vector<std::string> files;  // under Branding/
  int shown;
  std::vector<std::string> missing;  // addresses logged as failed
};

class ExtraSplashTest : public GameStartTest, public ::testing::WithParamInterface<SplashCase> {
 protected:
  // Returns void because ASSERT_TRUE needs that. A failed assertion leaves only this helper, and
  // the calling test goes on.
  void WritePicture(const std::filesystem::path& file) {
    Image picture(8, 8, Color32{200, 40, 40, 255});
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(picture.SavePNG(file.string()));  // any extension: the reader looks at the bytes
  }
  TempDir _assets{"assets"};
};

TEST_P(ExtraSplashTest, PicturesAreShownTwoSecondsEachUntilOneIsMissing) {
  const SplashCase& c = GetParam();
  // The pictures and their folder must be in place before StartGame, since the splash pictures are
  // looked up while the game starts.
  Paths::SetAssetsDir(_assets.path());
  for (const std::string& f : c.files) WritePicture(_assets.path() / "Branding" / f);
  bool on = c.switchOn;
  // The switch is set while "Main" is being built, when the FeaturesManager instance exists but
  // the splash pictures have not begun. The flag is captured by value, so the handler depends on
  // no local variable.
  MainScene::OnBuild += [on](Scene&) { FeaturesManager::instance()->showExtraSplashScreens = on; };
  LogCapture capture;
  float gameOnAt = -1;
  EventToken before = SceneLoader::OnBeforeOtherScenesLoaded.Subscribe([&](int) { gameOnAt = Time::time; });
  StartGame();
  Frames(2);
  // Watch the picture while the splash screens run.
  std::vector<std::string> seen;
  float firstShownAt = -1, splashSceneAt = -1;
  // Ends when "Splash" is loaded, or after 480 frames so that a stuck start fails instead of
  // hanging. The times start at -1, which means "not seen yet".
  for (int i = 0; i < 60 * 8 && splashSceneAt < 0; ++i) {
    if (ExtraSplash* s = ExtraSplash::instance) {
      ui::Image* img = s->splashImage.Get();
      if (img && img->gameObject().activeInHierarchy()) {
        // A picture stays up for many frames, so its name is added only when it differs from the
        // last one; seen then holds one entry per picture, in order of showing.
        if (seen.empty() || seen.back() != img->sprite->name()) seen.push_back(img->sprite->name());
        if (firstShownAt < 0) firstShownAt = Time::time;
      }
    }
    if (SceneManager::GetSceneByName("Splash")) splashSceneAt = Time::time;
    Frame();
  }
  SceneLoader::OnBeforeOtherScenesLoaded.Unsubscribe(before);
  ASSERT_GE(splashSceneAt, 0) << "the game went on";
  ASSERT_GE(gameOnAt, 0);
  EXPECT_EQ(static_cast<int>(seen.size()), c.shown);
  for (int n = 0; n < c.shown; ++n) {
    EXPECT_NE(seen[n].find("/Branding/" + c.files[n]), std::string::npos) << seen[n];
  }
  // With no picture shown, firstShownAt is still -1 and the difference would mean nothing. Two
  // pictures give 2.0 * 2 = 4 seconds, within 0.1.
  if (c.shown > 0) {
    EXPECT_NEAR(gameOnAt - firstShownAt, 2.0f * c.shown, 0.1f);
  }
  EXPECT_EQ(ExtraSplash::instance, nullptr);  // gone once done
  EXPECT_EQ(FindIn("Main", "ExtraSplash"), nullptr);
  for (const std::string& m : c.missing) {
    // Splits the entry: for "3.jpg", '3' - '0' gives 3 and substr(1) gives ".jpg". This works for
    // a single digit only.
    std::string address = ExtraSplash::SplashAddress(m[0] - '0', m.substr(1));
    EXPECT_TRUE(capture.Contains(LogLevel::info, "Cannot read the file\n" + address)) << m;
  }
  // With the switch off the lookup must not even begin; a lookup would end in a failed read, which
  // would show in the log.
  if (!c.switchOn) {
    EXPECT_FALSE(capture.ContainsSubstring("Cannot read the file"));
  }
}

// In the first case picture 1 is found as png; 2 is missing as png but found as jpg; 3 is missing
// as both, which ends the run. So png is tried before jpg, and a number counts as missing only
// when both fail. The case names become part of the test names, so they may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtraSplashTest,
    ::testing::Values(SplashCase{"two_pictures", true, {"splash1.png", "splash2.jpg"}, 2, {"2.png", "3.png", "3.jpg"}},
                      SplashCase{"none", true, {}, 0, {"1.png", "1.jpg"}},
                      SplashCase{"switched_off", false, {"splash1.png"}, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameStartTest, ScenesOpenedTogetherWithMainJoinTheTree) {
  SceneManager::LoadScene("Menu", LoadSceneMode::single);
  SceneManager::LoadScene("Main", LoadSceneMode::additive);
  MainScene::OnBuild += [](Scene&) { FeaturesManager::instance()->showExtraSplashScreens = true; };
  int announced = -1;
  EventToken before = SceneLoader::OnBeforeOtherScenesLoaded.Subscribe([&](int count) { announced = count; });
  Frames(10);
  SceneLoader::OnBeforeOtherScenesLoaded.Unsubscribe(before);
  // Both "Menu" and "Main" are open when the loader announces, against 1 in a normal start. With a
  // scene already there, the menu is adopted under the root and "Splash" is not loaded.
  EXPECT_EQ(announced, 2);
  EXPECT_EQ(ExtraSplash::instance, nullptr);  // more than one scene: no extra splash
  EXPECT_EQ(Current(), "Menu");
  EXPECT_EQ(SceneBehaviour::current()->superSceneBehaviour(), SceneBehaviour::Find("Main"));
  EXPECT_EQ(LoadsOf("Menu"), 1);
  EXPECT_EQ(LoadsOf("Splash"), 0);
  EXPECT_TRUE(CanvasShown("Menu"));
}

// The tree walked: menu, levels, a level with its base, pause, completion and back.
TEST_F(GameStartTest, TheTreeCanBeWalkedFromTheMenuToALevelAndBack) {
  // A player past the first level, so that the selection shows (a new player goes straight in).
  ProgressLoaderSaver::Reset();
  LevelStats won;
  won.isCompleted = true;
  // The progress has to be written before StartGame: with {1, 0} completed and {1, 1} current,
  // "Play" leads to the selection and {1, 1} is the level selected there.
  ProgressLoaderSaver::CompleteLevel({1, 0}, won, false);
  ProgressLoaderSaver::SetCurrentLevel({1, 1});
  StartGame();
  ASSERT_TRUE(SettleIn("Menu"));

  // A real tap on "Play".
  Rect play = FindIn("Menu", "Play")->GetComponent<ui::RectTransform>()->screenRect();
  Vector2 p{play.x + play.width / 2, play.y + play.height / 2};
  // Screen rectangles count y from the bottom, mouse events from the top, so y is flipped: on a
  // screen 960 high, y = 100 becomes 860.
  auto at = [](Vector2 q, bool down) {
    return input_events::MouseButton(SDL_BUTTON_LEFT, down, static_cast<int>(q.x),
                                     Screen::height() - static_cast<int>(q.y));
  };
  // Move, press and release each get a frame of their own, so the button sees the pointer arrive,
  // go down and come up as separate steps.
  for (SDL_Event e : {input_events::MouseMove(static_cast<int>(p.x), Screen::height() - static_cast<int>(p.y)),
                      at(p, true), at(p, false)}) {
    Input::NewFrame();
    Input::HandleEvent(e);
    Engine::Frame(FRAME);
  }
  EXPECT_TRUE(TransitionCanvas::instance->isActive());
  Frames(8);
  MaybeSaveShot("transition-cover");
  ASSERT_TRUE(SettleIn("LevelSelect"));
  EXPECT_FALSE(CanvasShown("Menu"));  // the menu steps aside
  MaybeSaveShot("level-select");

  // The selection opens on the first level not completed; clicking the selected button plays it.
  GameObject* second = FindIn("LevelSelect", "Level 1-1");
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(second->GetComponent<LevelButton>()->isSelected());
  second->GetComponent<LevelButton>()->Click();
  EXPECT_EQ(CurrentLevel::levelInfo(), (LevelInfo{1, 1}));
  // The level loads its base under itself; the current scene is the base.
  ASSERT_TRUE(RunUntil([] { return Current() == "LevelBase"; }, 300));
  // The cast is unchecked and holds because the scene under "Level" is a LevelScene. The level is
  // reached by name since the current scene is its base.
  auto* level = static_cast<LevelScene*>(SceneBehaviour::Find("Level")->inScene());
  ASSERT_NE(level, nullptr);
  auto irisScale = [&] { return level->hole->opening->transform().localScale().x; };
  // Waits for a moment in the middle of the opening: the hole is still shown but its opening has
  // already grown past 8. Later the hole is hidden and this state is gone.
  ASSERT_TRUE(RunUntil([&] { return level->hole->isShown() && irisScale() > 8; }, 600));
  EXPECT_FALSE(TransitionCanvas::instance->isActive());  // the screen is uncovered before the iris opens
  MaybeSaveShot("level-iris-opening");
  ASSERT_TRUE(SettleIn("LevelBase"));
  ASSERT_TRUE(RunUntil([&] { return !level->hole->isShown(); }, 200));
  MaybeSaveShot("level");
  EXPECT_FALSE(CanvasShown("LevelSelect"));
  LevelSection* section = level->levelGenerator->currentSection();
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(section->blueprint->levelInfo, (LevelInfo{1, 1}));
  // The parent chain runs from "LevelBase" to "Level" to "LevelSelect"; backing out follows these
  // links.
  EXPECT_EQ(SceneBehaviour::Find("LevelBase")->superSceneBehaviour(), SceneBehaviour::Find("Level"));
  EXPECT_EQ(SceneBehaviour::Find("Level")->superSceneBehaviour(), SceneBehaviour::Find("LevelSelect"));

  // Pause and back, once the bubble is out (the level's buttons come with it): time stands while
  // paused and runs again after.
  ASSERT_TRUE(RunUntil([] { return Bubble::instance && !Bubble::instance->isHidden() && !Bubble::instance->isDead(); }, 300));
  // The pause button belongs to "Level", although "LevelBase" is the current scene, so the press
  // names the parent.
  ASSERT_TRUE(Press("Level", "Pause"));
  ASSERT_TRUE(SettleIn("Settings"));
  EXPECT_EQ(Time::timeScale, 0);
  ASSERT_TRUE(Press("Settings", "Pause/Resume"));
  ASSERT_TRUE(SettleIn("LevelBase"));
  EXPECT_EQ(Time::timeScale, 1);

  // The shooter spits the bubble; played outside the story, reaching the goal opens the
  // completion screen over the level.
  ASSERT_TRUE(RunUntil([] { return Bubble::instance && !Bubble::instance->isHidden() && !Bubble::instance->isDead(); }, 300));
  CurrentLevel::playType = PlayType::replay;
  ASSERT_NE(WinZone::current(), nullptr);
  // Placing the bubble on the goal replaces playing the level; the win is then detected over the
  // following frames.
  Bubble::instance->Spawn(WinZone::current()->transform().position());
  ASSERT_TRUE(RunUntil([] { return Bubble::instance->isWinning(); }, 120));
  ASSERT_TRUE(SettleIn("Complete"));
  MaybeSaveShot("complete");

  // "Levels" backs out three scenes in one go, to the selection, shown again without rebuilding it.
  int unloads = 0;
  const SceneSO* lastUnloaded = nullptr;
  EventToken u = SceneBehaviour::OnUnloadComplete.Subscribe([&](const SceneSO* s) {
    ++unloads;
    lastUnloaded = s;
  });
  ASSERT_TRUE(Press("Complete", "Levels"));
  ASSERT_TRUE(SettleIn("LevelSelect"));
  SceneBehaviour::OnUnloadComplete.Unsubscribe(u);
  // "Complete", "LevelBase" and "Level" all go, yet the event fires once, for "Level", the topmost
  // scene removed.
  EXPECT_EQ(unloads, 1);
  EXPECT_EQ(lastUnloaded, &SceneAssets::Level());
  EXPECT_EQ(LoadsOf("LevelSelect"), 1);
  EXPECT_TRUE(CanvasShown("LevelSelect"));
  // "Settings" is in the list too: it was closed when the pause ended and must not have stayed
  // loaded behind the level.
  for (const char* gone : {"Level", "LevelBase", "Complete", "Settings"})
    EXPECT_EQ(SceneManager::GetSceneByName(gone), nullptr) << gone;

  // Escape is the back button; the hidden selection stays loaded.
  Input::NewFrame();
  Input::HandleEvent(input_events::KeyDown(KeyCode::escape));
  Engine::Frame(FRAME);
  ASSERT_TRUE(SettleIn("Menu"));
  // Loaded but hidden: the scene still exists while its canvas is off. The two checks are needed
  // together, as CanvasShown alone would also be false for an unloaded scene.
  EXPECT_NE(SceneManager::GetSceneByName("LevelSelect"), nullptr);
  EXPECT_FALSE(CanvasShown("LevelSelect"));
  EXPECT_TRUE(CanvasShown("Menu"));

  // With world 1 done, its chapter on the comics page opens the comic, and back leads to the menu
  // again.
  for (int i = 0; i < BlueprintHolder::LevelCountOf(1); ++i) {
    LevelStats run;
    run.isCompleted = true;
    ProgressLoaderSaver::CompleteLevel({1, i}, run, false);
  }
  // The chapters are in the book of the comics page, open while that page is the menu's current.
  ScrollWheelTilePlacer* placer = nullptr;
  SwipeMenus* pager = nullptr;
  for (GameObject* root : SceneManager::GetSceneByName("Menu")->GetRootGameObjects()) {
    if (!placer) placer = root->GetComponentInChildren<ScrollWheelTilePlacer>();
    if (!pager) pager = root->GetComponentInChildren<SwipeMenus>();
  }
  ASSERT_NE(placer, nullptr);
  ASSERT_NE(pager, nullptr);
  placer->ScrollToTile(0);
  // The chapter is usable only once the page is at rest on tile 0, and its object may become
  // active some frames later, hence the second wait before pressing it.
  ASSERT_TRUE(RunUntil([&] { return pager->state() == SwipeMenus::State::relaxed && placer->GetCurrentTile() == 0; }, 300));
  ASSERT_TRUE(RunUntil([] {
    GameObject* chapter = FindIn("Menu", "Chapter 1");
    return chapter && chapter->activeInHierarchy();
  }, 60));
  ASSERT_TRUE(Press("Menu", "Chapter 1"));
  // The menu lifts the cover once the comic is loaded.
  ASSERT_TRUE(RunUntil([] { return Current() == "Comic" && !TransitionCanvas::instance->isActive(); }, 900));
  ASSERT_TRUE(SettleIn("Comic"));
  EXPECT_TRUE(CanvasShown("Comic"));
  ASSERT_TRUE(Press("Comic", "Skip"));
  ASSERT_TRUE(SettleIn("Menu"));
  EXPECT_EQ(SceneManager::GetSceneByName("Comic"), nullptr);

  // Every other placeholder opens over the menu and leaves again.
  const struct {
    const char* button;
    const char* scene;
    // Entries that give only two values fall back to "Back" as the button that leaves the scene.
    const char* back = "Back";
  } others[] = {{"Settings", "Settings", "Pause/Resume"}, {"Level editor", "Builder"},
                {"The end", "End", "Main menu"}, {"Reminder", "PcReminder"}};
  for (const auto& o : others) {
    // Find returns the tree's node even for a scene that is not loaded yet, and that node supplies
    // the asset to load.
    SceneLoader::instance->LoadScene(SceneBehaviour::Find(o.scene)->mySceneSO(), true);
    ASSERT_TRUE(SettleIn(o.scene)) << o.scene;
    EXPECT_TRUE(CanvasShown(o.scene)) << o.scene;
    ASSERT_TRUE(Press(o.scene, o.back)) << o.scene;
    ASSERT_TRUE(SettleIn("Menu")) << o.scene;
    EXPECT_EQ(SceneManager::GetSceneByName(o.scene), nullptr) << o.scene;
  }
}

// On a wide screen the screens keep their portrait layout in a column between two borders.
TEST_F(GameStartTest, TheScreenshotTourPhotographsEveryLevelAndNamesOddOnes) {
  LogCapture log;
  ScreenshotFolder::Set(_data.path() / "shots");
  // Only level {0, 0} is started here; with the flag set the tour moves on by itself until each
  // loaded level has its picture.
  LevelScene::screenshotTour = true;
  StartLevel({0, 0});
  const auto& levels = BlueprintHolder::loadedLevels();
  ASSERT_FALSE(levels.empty());
  // Polls the disk, since the files are the visible sign of progress. It returns at the first
  // missing file, and would be true at once for an empty list, which the assertion above rules
  // out.
  auto allWritten = [&] {
    for (LevelInfo level : levels)
      if (!std::filesystem::exists(ScreenshotFolder::LevelScreenshotPath(level))) return false;
    return true;
  };
  bool written = RunUntil(allWritten, 3000);
  // Cleared before the assertion, because a failed ASSERT leaves the test at once and the static
  // flag would then stay on for later tests.
  LevelScene::screenshotTour = false;
  ASSERT_TRUE(written);
  EXPECT_EQ(CurrentLevel::playType, PlayType::challenge);
  // The first development level has its three gems but no enemy.
  EXPECT_TRUE(log.Contains(LogLevel::warning, "Enemies, there are 0 in level 0 chapter 0"));
  EXPECT_FALSE(log.ContainsSubstring("Gems, there are 2 in level 0 chapter 0"));
  auto picture = engine::Image::Load(ScreenshotFolder::LevelScreenshotPath(levels.back()).string());
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->width(), Screen::width());
}

TEST_F(GameStartTest, OnAWideScreenTheMenuSitsInTheColumn) {
  SetScreen(1280, 720);
  StartGame();
  ASSERT_TRUE(SettleIn("Menu"));
  Rect play = FindIn("Menu", "Play")->GetComponent<ui::RectTransform>()->screenRect();
  Rect column = FindIn("Menu", "Column")->GetComponent<ui::RectTransform>()->screenRect();
  // The column is three quarters of the screen height wide: 720 * 0.75 = 540 of the 1280 pixels.
  EXPECT_NEAR(column.width, 720 * 0.75f, 1);
  EXPECT_GE(play.x, column.x);
  EXPECT_LE(play.x + play.width, column.x + column.width);
  EXPECT_TRUE(FindIn("Menu", "GameArea")->activeInHierarchy());
  MaybeSaveShot("menu-wide");
}

TEST_F(GameStartTest, EverySceneOfTheTreeHasABuilderAndOneRoot) {
  const SceneSettingsSO& settings = SceneAssets::SceneSettings();
  EXPECT_EQ(settings.initialScene, &SceneAssets::Splash());
  std::set<std::string> names;
  int roots = 0;
  for (const SceneSO* s : settings.allScenes) {
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(SceneManager::HasBuilder(s->buildName)) << s->buildName;
    // insert reports false in second when the name is already in the set, so a duplicate build
    // name is caught at the scene that repeats it.
    EXPECT_TRUE(names.insert(s->buildName).second) << s->buildName << " twice";
    // The flag adds 0 or 1, so the sum is the number of root scenes.
    roots += s->isRootScene;
  }
  EXPECT_EQ(roots, 1);
  EXPECT_TRUE(SceneAssets::Main().isRootScene);
  EXPECT_EQ(names.size(), 15u);  // with the settings' controls and assists pages
  EXPECT_TRUE(SceneManager::HasBuilder(SceneAssets::First().buildName));
  EXPECT_EQ(names.count(SceneAssets::First().buildName), 0u);  // gone before the tree exists
  EXPECT_EQ(SceneAssets::CurrentBuildSettings().personalizedSetting->sceneSettings, &settings);
  EXPECT_EQ(SceneAssets::GlobalBuildSettings().version, 2);
  EXPECT_EQ(SceneAssets::GlobalBuildSettings().buildNumber, 1);
  ASSERT_EQ(SceneAssets::PersonalizedBuilds().entries.size(), 1u);
  EXPECT_TRUE(SceneAssets::PersonalizedBuilds().entries[0].active);
}

TEST_F(GameStartTest, TheIrisFindsTheGoalThroughTheDefaultHooks) {
  // The hooks are checked for being set before they are called. Without a goal or a spawner they
  // return an empty optional, not a default position.
  ASSERT_TRUE(SceneHooks::goalPosition);
  ASSERT_TRUE(SceneHooks::startPosition);
  EXPECT_FALSE(SceneHooks::goalPosition().has_value());
  EXPECT_FALSE(SceneHooks::startPosition().has_value());  // no spawner in this scene
  auto* go = GameObject::Create("Goal");
  go->transform().SetPosition({3, 4, 0});
  go->AddComponent<WinZone>()->SetCurrent(nullptr);
  ASSERT_TRUE(SceneHooks::goalPosition().has_value());
  // The z of the goal's position is dropped: {3, 4, 0} is reported as {3, 4}.
  EXPECT_EQ(*SceneHooks::goalPosition(), (Vector2{3, 4}));
}

TEST(DefaultWindowSizeTest, APortraitWindowThatFitsTheDisplay) {
  // Height leads: 1080 * 0.85 = 918, and 918 * 9 / 16 = 516.4 gives 516. At 600x2000 the height
  // would give 1700 and a width of 956, too wide, so the width is 600 * 0.85 = 510 and the height
  // 510 * 16 / 9 = 907. Results are rounded to the nearest pixel, as 688.5 becoming 689 shows.
  const struct {
    int displayW, displayH, w, h;
  } cases[] = {
      {1920, 1080, 516, 918},   // a desktop: 85 % of the height, 9:16
      {2560, 1440, 689, 1224},
      {800, 1280, 612, 1088},   // a portrait display
      {600, 2000, 510, 907},    // narrow: the width decides
      {0, 0, 540, 960},         // unknown
  };
  for (const auto& c : cases) {
    auto [w, h] = DefaultWindowSize(c.displayW, c.displayH);
    EXPECT_EQ(w, c.w) << c.displayW << "x" << c.displayH;
    EXPECT_EQ(h, c.h) << c.displayW << "x" << c.displayH;
  }
}

}  // namespace
