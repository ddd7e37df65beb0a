// The comic on a phone and on a wide screen, in the real game from its first scene: the page,
// the skip button and the page dots sit in the 3:4 column, and nothing of the level's frame
// draws over the pages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <algorithm>

#include "comics/Book.h"
#include "comics/ComicCam.h"
#include "comics/InSceneComic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidescreenGameArea.h"
#include "support/RunRecording.h"

using namespace engine;

namespace {

void MaybeSaveShot(const std::string& name) {
  const char* d = std::getenv("MULLOOP_SCENE_SHOTS");
  if (!d || !*d) return;
  std::filesystem::create_directories(d);
  engine::Graphics::SaveScreenshot((std::filesystem::path(d) / (name + ".png")).string());
}

Book* TheBook() { return InSceneComic::instance ? InSceneComic::instance->book.Get() : nullptr; }

Rect ScreenRectOf(Transform* t) { return t->gameObject().GetComponent<ui::RectTransform>()->screenRect(); }
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x - 1 && inner.y >= outer.y - 1 && inner.x + inner.width <= outer.x + outer.width + 1 &&
         inner.y + inner.height <= outer.y + outer.height + 1;
}
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width - 1 && b.x < a.x + a.width - 1 && a.y < b.y + b.height - 1 && b.y < a.y + a.height - 1;
}
// The page as the comic camera shows it, in screen pixels.
Rect PageOnScreen() {
  Camera* cam = InSceneComic::instance->comicCam->cam.Get();
  float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
  for (float x : {-1.0f, 1.0f})
    for (float y : {-1.0f, 1.0f}) {
      Vector3 p = cam->WorldToScreenPoint({x * 3, y * 4, 0});
      lo[0] = std::min(lo[0], p.x), lo[1] = std::min(lo[1], p.y);
      hi[0] = std::max(hi[0], p.x), hi[1] = std::max(hi[1], p.y);
    }
  return {lo[0], lo[1], hi[0] - lo[0], hi[1] - lo[1]};
}
// The drawn column borders of every screen, the level's under the comic among them.
std::vector<Rect> DrawnBorders() {
  std::vector<Rect> out;
  for (int i = 0; i < SceneManager::sceneCount(); ++i)
    for (GameObject* root : SceneManager::GetSceneAt(i)->GetRootGameObjects())
      for (ui::WidescreenGameArea* area : root->GetComponentsInChildren<ui::WidescreenGameArea>())
        for (ui::Graphic* g : {area->borderLeft.Get(), area->borderRight.Get()}) {
          ui::Canvas* c = g ? g->GetComponentInParent<ui::Canvas>() : nullptr;
          if (g && g->isActiveAndEnabled() && c && c->rootCanvas()->isActiveAndEnabled())
            out.push_back(g->GetComponent<ui::RectTransform>()->screenRect());
        }
  return out;
}

struct Size {
  const char* name;
  int width, height;
};

class ComicLayoutTest : public ::testing::TestWithParam<Size> {};

TEST_P(ComicLayoutTest, TheComicSitsInTheColumn) {
  RunStart start;
  start.width = GetParam().width;
  start.height = GetParam().height;
  RunSession s(start);
  ASSERT_TRUE(s.WaitForScene("Menu"));
  ASSERT_TRUE(s.Click("Play"));  // a new slot goes straight into the first level, after its comic
  ASSERT_TRUE(s.WaitForScene("Comic"));
  ASSERT_TRUE(s.WaitUntil([] { Book* b = TheBook(); return b && b->state() != Book::State::inactive; }));
  s.Wait(1);
  MaybeSaveShot(std::string("comic-") + GetParam().name);

  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  const float columnWidth = std::min(w, h * 0.75f);
  const Rect column{(w - columnWidth) / 2, 0, columnWidth, h};
  Rect skipRect = ScreenRectOf(&InSceneComic::instance->skipButton->transform());
  EXPECT_TRUE(Inside(skipRect, column)) << skipRect.x << " " << skipRect.width;
  Rect page = PageOnScreen();
  EXPECT_TRUE(Inside(page, column)) << page.x << " " << page.y << " " << page.width << " " << page.height;
  EXPECT_FALSE(Overlap(page, skipRect));
  // The page fills most of its column, a phone's width or a wide screen's height.
  EXPECT_GT(std::max(page.width / column.width, page.height / column.height), 0.8f);
  int dots = 0;
  Scene* comic = SceneManager::GetSceneByName("Comic");
  ASSERT_NE(comic, nullptr);
  for (GameObject* root : comic->GetRootGameObjects())
    for (ui::RectTransform* r : root->GetComponentsInChildren<ui::RectTransform>())
      if (r->gameObject().name().rfind("Dot ", 0) == 0) {
        ++dots;
        Rect d = r->screenRect();
        EXPECT_TRUE(Inside(d, column)) << r->gameObject().name();
        EXPECT_FALSE(Overlap(d, page)) << r->gameObject().name();
      }
  EXPECT_EQ(dots, 4);
  // No column border lies over the page; a wide screen draws them beside it.
  std::vector<Rect> borders = DrawnBorders();
  for (const Rect& b : borders) EXPECT_FALSE(Overlap(b, page)) << b.x << " " << b.width;
  EXPECT_EQ(borders.empty(), w / h <= 0.75f);

  // A drag over most of the column turns one page, on a wide screen too.
  Book* book = TheBook();
  const float y = h / 2;
  s.Drag(column.x + column.width * 0.9f, y, column.x + column.width * 0.25f, y, 30);
  s.Wait(0.6f);
  EXPECT_EQ(book->pageNumber(), 1);
  s.Finish();
}

INSTANTIATE_TEST_SUITE_P(Sizes, ComicLayoutTest,
                         ::testing::Values(Size{"540x960", 540, 960}, Size{"1920x1080", 1920, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
