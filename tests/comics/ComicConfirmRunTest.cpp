// The story's first comic read with the confirm action in the real game: Return, Space and the
// pad's A turn on page by page; the closing page still dives into the level, and Skip still
// leaves at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "comics/Book.h"
#include "comics/InSceneComic.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/render/Graphics.h"
#include "play/CurrentLevel.h"
#include "scenes/TransitionCanvas.h"
#include "support/RunRecording.h"

namespace {

void MaybeSaveShot(const std::string& name) {
  const char* d = std::getenv("MULLOOP_SCENE_SHOTS");
  if (!d || !*d) return;
  std::filesystem::create_directories(d);
  engine::Graphics::SaveScreenshot((std::filesystem::path(d) / (name + ".png")).string());
}

Book* TheBook() { return InSceneComic::instance ? InSceneComic::instance->book.Get() : nullptr; }

// A new slot's Play, into the comic until its book may be turned and the cover is off.
Book* OpenTheFirstComic(RunSession& s) {
  if (!s.WaitForScene("Menu") || !s.Click("Play") || !s.WaitForScene("Comic")) return nullptr;
  if (!s.WaitUntil([] {
        Book* b = TheBook();
        return b && b->state() != Book::State::inactive && TransitionCanvas::instance && !TransitionCanvas::instance->isActive();
      }))
    return nullptr;
  return TheBook();
}

}  // namespace

TEST(ComicConfirmRunTest, ConfirmTurnsOnPageByPageAndTheClosingPageDivesIntoTheLevel) {
  RunSession s;
  Book* book = OpenTheFirstComic(s);
  ASSERT_NE(book, nullptr);
  ASSERT_EQ(book->numberOfPages(), 5);
  engine::AudioRecorder audio;
  // One press, one page, whatever the device.
  const struct {
    const char* what;
    bool pad;
    SDL_Keycode key;
  } presses[] = {{"Return", false, SDLK_RETURN}, {"Space", false, SDLK_SPACE}, {"A", true, 0}};
  int page = 0;
  for (const auto& p : presses) {
    if (p.pad)
      s.PadButton(SDL_CONTROLLER_BUTTON_A);
    else
      s.Key(p.key);
    s.Wait(0.5f);
    EXPECT_EQ(book->pageNumber(), ++page) << p.what;
  }
  MaybeSaveShot("comic-confirm-page3");
  EXPECT_EQ(audio.CountEvent("i_flip_page_next"), 3u);
  EXPECT_EQ(audio.CountEvent("ui_pop_up"), 0u) << "confirm skipped the comic";
  // The last press reaches the closing page, which takes the player into the level with the dive;
  // presses on it turn nothing more.
  s.Key(SDLK_RETURN);
  s.Frames(2);
  EXPECT_EQ(book->pageNumber(), 4);
  s.Key(SDLK_RETURN);
  s.Frames(2);
  EXPECT_EQ(book->pageNumber(), 4);
  ASSERT_TRUE(s.WaitForLevelStart());
  EXPECT_EQ(audio.CountEvent("ui_zidi_dive_in"), 1u);
  EXPECT_EQ(audio.CountEvent("ui_pop_up"), 0u);
  EXPECT_EQ(CurrentLevel::levelInfo(), (LevelInfo{1, 0}));
  ASSERT_TRUE(s.WaitForScene("Level"));
}

TEST(ComicConfirmRunTest, SkipStillLeavesAtOnceAfterAPageTurnedByConfirm) {
  RunSession s;
  Book* book = OpenTheFirstComic(s);
  ASSERT_NE(book, nullptr);
  engine::AudioRecorder audio;
  s.Key(SDLK_SPACE);
  s.Wait(0.5f);
  EXPECT_EQ(book->pageNumber(), 1);
  ASSERT_TRUE(s.Click("Skip"));
  ASSERT_TRUE(s.WaitForLevelStart());
  EXPECT_EQ(audio.CountEvent("ui_pop_up"), 1u);
  EXPECT_EQ(audio.CountEvent("ui_zidi_dive_in"), 0u);
  EXPECT_EQ(CurrentLevel::levelInfo(), (LevelInfo{1, 0}));
}
