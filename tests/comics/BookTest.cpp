// The book turns the pages of a strip by pointer, keys and stick; the closing page ends the comic.
#include "comics/Book.h"

#include <gtest/gtest.h>

#include "comics/ComicLoader.h"
#include "comics/InSceneComic.h"
#include "comics/PageToNext.h"
#include "comics/Progress.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"
#include "engine/input/Screen.h"
#include "engine/ui/Image.h"
#include "level/BlueprintHolder.h"
#include "play/CurrentLevel.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace input_events;

namespace {

// The pixel positions in the drags below are chosen for this width. Changing it moves the point
// where a slow drag counts as past the middle.
constexpr int WIDTH = 540, HEIGHT = 960;

// The four pictures repeat, so frame 5 shows meeting_1 again: (5 - 1) % 4 + 1 = 1. The closing
// picture is kept apart from the frames, which is why a strip of 3 makes a book of 4 pages.
ComicStripSO StripOf(int frames) {
  ComicStripSO s;
  s.levelInfo = {1, 0};
  for (int i = 1; i <= frames; ++i) s.frames.push_back({"Comics/meeting_" + std::to_string((i - 1) % 4 + 1)});
  s.lastFrame = {"Comics/meeting_dive"};
  return s;
}

class BookTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetSize(WIDTH, HEIGHT);
    Input::ClearState();
  }
  // currentComic is static and points into this fixture's _strip, so it has to be cleared before
  // the fixture is destroyed, or the next test would find a dangling pointer.
  void TearDown() override {
    ComicLoader::currentComic = nullptr;
    Input::ClearState();
    EngineTest::TearDown();
  }

  Book* MakeBook(const ComicStripSO& strip) {
    // The argument is usually a temporary from StripOf. The copy in the fixture keeps the strip
    // alive for as long as currentComic points at it.
    _strip = strip;
    ComicLoader::currentComic = &_strip;
    // Created inactive, so that the strip and both prefabs are in place before the book wakes up.
    // Activation must stay the last step, and the frame after it lets the book get ready.
    GameObject* g = GameObject::Create("Book", nullptr, false);
    Book* book = g->AddComponent<Book>();
    book->pagePrefab = &InSceneComic::PagePrefab();
    book->pageToNextPrefab = &InSceneComic::PageToNextPrefab();
    g->SetActive(true);
    RunFrames(1);
    return book;
  }
  // One frame with these events first.
  void Frame(std::initializer_list<SDL_Event> events = {}) {
    // The new input frame has to begin before the events are fed in, so that they belong to the
    // frame the engine then runs.
    Input::NewFrame();
    for (const SDL_Event& e : events) Input::HandleEvent(e);
    Engine::Frame(FRAME);
  }
  // Presses at x0, moves to x1 over `frames` frames and lets go there (window pixels).
  void Drag(int x0, int x1, int frames) {
    Frame({MouseMove(x0, HEIGHT / 2), MouseButton(SDL_BUTTON_LEFT, true, x0, HEIGHT / 2)});
    // Multiplies before dividing, so the whole-number steps spread evenly and the last one lands
    // exactly on x1. From 500 to 176 in 60 frames, the first step goes to 500 - 324 / 60 = 495.
    // With the press and the release the drag takes frames + 2 frames.
    for (int i = 1; i <= frames; ++i) Frame({MouseMove(x0 + (x1 - x0) * i / frames, HEIGHT / 2)});
    Frame({MouseButton(SDL_BUTTON_LEFT, false, x1, HEIGHT / 2)});
  }
  ComicStripSO _strip;
};

TEST_F(BookTest, ThreeFramesMakeFourPagesAndTheClosingPageEndsTheComicOnce) {
  Book* book = MakeBook(StripOf(3));
  ASSERT_EQ(book->numberOfPages(), 4);
  Page* closing = book->pages()[3].Get();
  ASSERT_NE(closing, nullptr);
  auto* exit = closing->gameObject().GetComponent<PageToNext>();
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(book->pages()[2]->gameObject().GetComponent<PageToNext>(), nullptr);
  book->FlipToNextPage();
  book->FlipToNextPage();
  EXPECT_EQ(book->pageNumber(), 2);
  // Gives the exit on the closing page ample time to fire too early while the last picture is
  // still being read.
  RunFrames(60);
  EXPECT_FALSE(exit->isTriggered());
  book->FlipToNextPage();
  EXPECT_EQ(book->pageNumber(), 3);
  // Polls frame by frame and stops at the first trigger, so the wait is no longer than needed and
  // fails after 120 frames.
  ASSERT_TRUE([&] {
    for (int i = 0; i < 120 && !exit->isTriggered(); ++i) RunFrames(1);
    return exit->isTriggered();
  }());
  EXPECT_LT(closing->transform().localPosition().z, 0);
  // Nothing goes past the closing page.
  book->FlipToNextPage();
  EXPECT_EQ(book->pageNumber(), 3);
}

TEST_F(BookTest, TheClosingPageCannotBeGrabbedNorTurnedBack) {
  Book* book = MakeBook(StripOf(3));
  for (int i = 0; i < 3; ++i) book->FlipToNextPage();
  ASSERT_EQ(book->pageNumber(), 3);
  // A press here would grab an ordinary page. The drag that follows runs leftwards, the way that
  // turns on, and the left arrow then tries the way back, so both directions are covered.
  Frame({MouseMove(400, 400), MouseButton(SDL_BUTTON_LEFT, true, 400, 400)});
  EXPECT_FALSE(book->isPageGrabbed());
  Frame({MouseMove(100, 400)});
  Frame({MouseButton(SDL_BUTTON_LEFT, false, 100, 400)});
  EXPECT_EQ(book->pageNumber(), 3);
  Frame({KeyDown(KeyCode::leftArrow)});
  // The key stays down for 60 frames, longer than the 0.4 s between repeated turns, so a repeat
  // would have had its chance as well.
  RunFrames(60);
  Frame({KeyUp(KeyCode::leftArrow)});
  EXPECT_EQ(book->pageNumber(), 3);
}

// Slow drags decide by where they end (past the middle turns); quick flings by their direction.
struct ReleaseCase {
  const char* name;
  // Reached by flipping before the drag starts. In the strip of 3 used here, page 2 is the last
  // picture and page 3 the closing page.
  int startPage;
  int x0, x1, frames;
  int expectedPage;
  // Whether this release must raise the book's count of hints played.
  bool hint;
};

class BookReleaseTest : public BookTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(BookReleaseTest, TheReleaseTurnsAsItsSpeedAndEndSay) {
  const ReleaseCase& c = GetParam();
  Book* book = MakeBook(StripOf(3));
  book->velocityThreshold = 0.02f;
  for (int i = 0; i < c.startPage; ++i) book->FlipToNextPage();
  // Lets the flips come to rest, so that the drag starts from a settled page. The hint count is
  // read after this, which leaves out anything played during the setup.
  RunFrames(30);
  int hints = book->hintsPlayed();
  Drag(c.x0, c.x1, c.frames);
  EXPECT_EQ(book->pageNumber(), c.expectedPage);
  EXPECT_EQ(book->hintsPlayed() > hints, c.hint);
}

INSTANTIATE_TEST_SUITE_P(
    Releases, BookReleaseTest,
    ::testing::Values(
        // d = 0.4: dragged past the middle (0.6 of the width) slowly: one page on, with the hint.
        ReleaseCase{"SlowPastTheMiddleAdvances", 0, 500, 176, 60, 1, true},
        // d = 0.6: not past the middle: stays, and the hint plays.
        ReleaseCase{"SlowShortOfTheMiddleStays", 0, 500, 284, 60, 0, true},
        // Advancing slowly onto the closing page plays no hint.
        ReleaseCase{"SlowOntoTheClosingPageHasNoHint", 2, 500, 176, 60, 3, false},
        // Quick flings: rightwards goes back, leftwards forward, whatever the end position.
        ReleaseCase{"FastRightGoesBack", 1, 200, 420, 4, 0, false},
        ReleaseCase{"FastLeftGoesOn", 1, 420, 300, 4, 2, false},
        ReleaseCase{"FastRightOnTheFirstPageStays", 0, 200, 420, 4, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BookTest, AHeldStickTurnsAPageEveryFourTenthsOfASecond) {
  // Five frames make six pages, so the closing page, which stops all turning, is still out of
  // reach at page 3.
  Book* book = MakeBook(StripOf(5));
  Frame({KeyDown(KeyCode::rightArrow)});
  EXPECT_EQ(book->pageNumber(), 1);
  // The press itself turned the first page. 23 frames are about 0.38 s and the next two make about
  // 0.42 s, so the repeat is caught between them.
  RunFrames(23);  // 0.4 s after the turn: not yet
  EXPECT_EQ(book->pageNumber(), 1);
  RunFrames(2);
  EXPECT_EQ(book->pageNumber(), 2);
  RunFrames(25);
  EXPECT_EQ(book->pageNumber(), 3);
  Frame({KeyUp(KeyCode::rightArrow)});
  RunFrames(60);
  EXPECT_EQ(book->pageNumber(), 3);
}

// Where the current level stands between the strips of its world.
struct SequenceCase {
  const char* name;
  std::vector<LevelInfo> strips;
  LevelInfo level;
  // The count is the distance between the two: 9 - 4 = 5 between strips, and 16 - 9 = 7 after the
  // last one. Without an earlier strip in the world previous is 0, and without a later one next is
  // 16 in these cases. A strip on the level itself counts as the previous one.
  int previous, next, count;
};

class ComicLoaderTest : public EngineTest, public ::testing::WithParamInterface<SequenceCase> {
 protected:
  // The blueprint registry is shared by the whole program, so it is reset before and after each
  // case to keep the cases independent.
  void SetUp() override {
    EngineTest::SetUp();
    BlueprintHolder::Reset();
  }
  void TearDown() override {
    BlueprintHolder::Reset();
    EngineTest::TearDown();
  }
};

TEST_P(ComicLoaderTest, MakeReadyFindsThePreviousAndNextStrip) {
  const SequenceCase& c = GetParam();
  std::vector<ComicStripSO> strips;
  for (LevelInfo l : c.strips) strips.push_back(ComicStripSO{l, {}, {}, ""});
  auto* loader = GameObject::Create("ComicLoader")->AddComponent<ComicLoader>();
  loader->comicStrips.clear();
  // Pointers are taken only once the vector is complete; growing it further could move the strips
  // and leave the loader with dangling pointers.
  for (const ComicStripSO& s : strips) loader->comicStrips.push_back(&s);
  int ready = 0;
  Subscription onReady(ComicLoader::OnComicProgressionReady, [&] { ++ready; });
  CurrentLevel::SetLevel(c.level);
  loader->MakeReady();
  EXPECT_EQ(loader->previousComicLevel, c.previous);
  EXPECT_EQ(loader->nextComicLevel, c.next);
  EXPECT_EQ(loader->numberOfLevelsInSequence, c.count);
  EXPECT_EQ(ready, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Worlds, ComicLoaderTest,
    ::testing::Values(SequenceCase{"BetweenStrips", {{1, 0}, {1, 4}, {1, 9}}, {1, 5}, 4, 9, 5},
                      SequenceCase{"OnAStrip", {{1, 0}, {1, 4}, {1, 9}}, {1, 4}, 4, 9, 5},
                      SequenceCase{"AfterTheLast", {{1, 0}, {1, 4}, {1, 9}}, {1, 12}, 9, 16, 7},
                      SequenceCase{"NoneInTheWorld", {{2, 0}}, {1, 5}, 0, 16, 16}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BookTest, TrySetCurrentComicTakesTheFirstStripOfTheLevelOnly) {
  ComicStripSO a{{1, 0}, {}, {}, "a"}, b{{1, 0}, {}, {}, "b"}, c{{2, 0}, {}, {}, "c"};
  auto* loader = GameObject::Create("ComicLoader")->AddComponent<ComicLoader>();
  // The strip of another level comes first and must be skipped. Then a and b both fit, and the
  // earlier one in the list wins.
  loader->comicStrips = {&c, &a, &b};
  EXPECT_TRUE(loader->TrySetCurrentComic({1, 0}));
  EXPECT_EQ(ComicLoader::currentComic, &a);
  // A level without a strip gives false and leaves the current comic as it was, so callers must go
  // by the result and not by the pointer.
  EXPECT_FALSE(loader->TrySetCurrentComic({1, 1}));
  EXPECT_EQ(ComicLoader::currentComic, &a);
}

TEST_F(BookTest, TheDotOfThePageReadIsLitAndFadesAsThePageTurns) {
  GameObject* g = GameObject::Create("Dot");
  auto* image = g->AddComponent<ui::Image>();
  auto* dot = g->AddComponent<ProgressionDot>();
  dot->innerDot = image;
  dot->activeColor = Color{1, 1, 0, 1};
  dot->hideColor = Color{0, 0, 1, 0};
  dot->Init(2);
  Progress::OnProgress.Raise(2);
  EXPECT_EQ(image->color(), (Color{1, 1, 0, 1}));
  Progress::OnProgress.Raise(1.5f);
  // Half a page away from page 2 gives an even mix of the two colours: red (1 + 0) / 2 = 0.5, and
  // the same for the other channels.
  EXPECT_EQ(image->color(), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
  // Two pages away is beyond the fade, so the colour stops at hideColor and doesn't run past it.
  Progress::OnProgress.Raise(0);
  EXPECT_EQ(image->color(), (Color{0, 0, 1, 0}));
  // A disabled dot no longer follows.
  g->SetActive(false);
  // Progress 2 would light this dot fully, so an unchanged colour shows that it no longer listens.
  Progress::OnProgress.Raise(2);
  EXPECT_EQ(image->color(), (Color{0, 0, 1, 0}));
}

}  // namespace
