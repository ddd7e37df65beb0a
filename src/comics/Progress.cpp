/*
 * Shows how far reading or play has come as a row of dots. Progress clears and rebuilds the dots
 * when a comic's visibility changes, then each Update picks a number for its state and raises it
 * on the static OnProgress. The dots never look at the book; each one listens to that event and
 * tints itself by its own distance from the number.
 */
#include "comics/Progress.h"

#include <algorithm>
#include <cmath>

#include "comics/Book.h"
#include "comics/ComicLoader.h"
#include "comics/InSceneComic.h"
#include "engine/core/GameObject.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "play/CurrentLevel.h"

using namespace engine;

void ProgressionDot::Init(float placement) {
  _placement = placement;
  // The callback holds this, so OnDisable drops the subscription; a dot disabled and enabled again
  // stays deaf until Init is called.
  _onProgress = Subscription(Progress::OnProgress, [this](float p) { HandleProgress(p); });
}

void ProgressionDot::HandleProgress(float progress) {
  ui::Image* dot = innerDot.Get();
  if (!dot) return;
  // With placement 2, progress 2.25 gives t = 0.25, a quarter of the way to hideColor; a full step
  // or more away gives hideColor itself.
  float t = std::clamp(std::fabs(progress - _placement), 0.0f, 1.0f);
  dot->SetColor(Color{activeColor.r + (hideColor.r - activeColor.r) * t, activeColor.g + (hideColor.g - activeColor.g) * t,
                      activeColor.b + (hideColor.b - activeColor.b) * t, activeColor.a + (hideColor.a - activeColor.a) * t});
}

Progress* Progress::BuildDots(ui::RectTransform* content) {
  ui::RectTransform* row = ui::RectTransform::Create("Progress", content);
  row->SetAnchors({0.5f, 0}, {0.5f, 0});
  row->SetAnchoredPosition({0, ROW_Y});
  auto* progress = row->gameObject().AddComponent<Progress>();
  progress->progressDotParent = row;
  return progress;
}

void Progress::Awake() {
  _onReady = Subscription(ComicLoader::OnComicProgressionReady, [this] {
    RemoveDots();
    _state = State::none;
  });
  _onComic = Subscription(InSceneComic::OnSetVisible, [this](InSceneComic* comic) { HandleComicVisible(comic); });
}

void Progress::HandleComicVisible(InSceneComic* comic) {
  RemoveDots();
  _progress = 0;
  _book = comic ? comic->book.Get() : nullptr;
  Book* book = _book.Get();
  if (!book || !book->currentComic) return;
  // The row is centred about 0: three frames sit at -58, 0 and 58, four at -87, -29, 29 and 87.
  const int count = static_cast<int>(book->currentComic->frames.size());
  for (int i = 0; i < count; ++i)
    AddDot(static_cast<float>(i), (static_cast<float>(i) - (count - 1) / 2.0f) * DOT_SPACING);
  _state = State::comic;
}

ProgressionDot* Progress::AddDot(float placement, float x) {
  ui::RectTransform* parent = progressDotParent.Get();
  if (!parent) return nullptr;
  static SpritePtr circle = ProceduralSprites::Circle(64);
  ui::Image* image = ui::DefaultControls::CreateImage(&parent->transform(), circle, {DOT_SIZE, DOT_SIZE});
  image->raycastTarget = false;
  image->gameObject().SetName("Dot " + std::to_string(_progressionDots.size() + 1));
  image->rectTransform()->SetAnchoredPosition({x, 0});
  auto* dot = image->gameObject().AddComponent<ProgressionDot>();
  dot->innerDot = image;
  dot->Init(placement);
  _progressionDots.emplace_back(dot);
  return dot;
}

void Progress::RemoveDots() {
  for (Ref<ProgressionDot>& d : _progressionDots)
    if (ProgressionDot* dot = d.Get()) {
      // Called by hand so the dot stops hearing OnProgress now, whenever Destroy takes effect.
      dot->OnDisable();
      Destroy(&dot->gameObject());
    }
  _progressionDots.clear();
}

void Progress::Update() {
  if (_state == State::comic) {
    if (Book* b = _book.Get()) _progress = b->transition;
  } else if (_state == State::level) {
    _progress = static_cast<float>(CurrentLevel::levelInfo().levelNum);
  }
  OnProgress.Raise(_progress);
}
