/*
 * Assembles the splash inside a standard frame and leaves its timing to an InSceneSplash on the
 * canvas, which is given the show time and the menu as the scene to load. SplashBob rewrites the
 * bubble's position on each update, while the shadow beneath is placed once and left alone.
 */
#include "scenes/SplashScene.h"

#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/AutoVersionNumber.h"
#include "scenes/GameArt.h"
#include "scenes/InSceneSplash.h"
#include "scenes/SceneAssets.h"
#include "scenes/ScreenLayout.h"

using namespace engine;
using namespace engine::ui;

namespace {

constexpr float BUBBLE_SIZE = 440;
constexpr float BUBBLE_Y = 180;
constexpr float BOB_HEIGHT = 18;
constexpr float BOB_SPEED = 2.4f;
constexpr float VERSION_FONT_SIZE = 36;
constexpr float VERSION_MARGIN = 32;

// The bubble floats gently while the splash is up.
class SplashBob : public Behaviour {
 public:
  // The sine swings the bubble 18 units either way around 180, from 162 to 198, one cycle taking 2
  // * pi / 2.4, about 2.6 seconds. The whole position is overwritten each time, so moving the
  // bubble from elsewhere has no lasting effect.
  void Update() override {
    if (auto* rt = GetComponent<RectTransform>())
      rt->SetAnchoredPosition({0, BUBBLE_Y + std::sin(Time::unscaledTime * BOB_SPEED) * BOB_HEIGHT});
  }
};

}  // namespace

void SplashScene::Build(Scene&) {
  ScreenFrame frame = ScreenLayout::CreateFrame("Splash");
  RectTransform* column = frame.content;

  RectTransform* shadow = RectTransform::Create("Shadow", &column->transform());
  shadow->SetSizeDelta({BUBBLE_SIZE * 0.6f, BUBBLE_SIZE * 0.1f});
  // The shadow's centre is at 180 - 290.4 = -110.4 and its top edge at -88.4. The bubble's bottom
  // edge sinks no lower than 162 - 220 = -58, so the two never touch.
  shadow->SetAnchoredPosition({0, BUBBLE_Y - BUBBLE_SIZE * 0.66f});
  auto* shadowImage = shadow->gameObject().AddComponent<ui::Image>();
  shadowImage->sprite = DefaultControls::SoftSprite(40, 24);
  // Sliced, so that the soft corners keep their shape in the flat 264 by 44 rectangle.
  shadowImage->type = ImageType::sliced;
  shadowImage->SetColor(DefaultControls::SHADOW.WithAlpha(0.16f));
  shadowImage->raycastTarget = false;

  RectTransform* bubble = RectTransform::Create("Bubble", &column->transform());
  bubble->SetSizeDelta({BUBBLE_SIZE, BUBBLE_SIZE});
  bubble->SetAnchoredPosition({0, BUBBLE_Y});
  auto* bubbleImage = bubble->gameObject().AddComponent<ui::Image>();
  bubbleImage->sprite = GameArt::BubbleSprite();
  bubbleImage->raycastTarget = false;
  bubble->gameObject().AddComponent<SplashBob>();

  ScreenLayout::CreateTitle(column, "Common/GameName", -200, 150);
  Text* tagline = ScreenLayout::CreateTitle(column, "Common/Tagline", -320, 50);
  // CreateTitle makes its text bold, which is undone here for the smaller line.
  tagline->bold = false;
  tagline->SetColor(Color::FromRGB(0x5B6483));

  // The build's version in the bottom corner, for players' reports.
  Text* version = DefaultControls::CreateText(&column->transform(), "", VERSION_FONT_SIZE, Color::FromRGB(0x5B6483));
  version->gameObject().SetName("Version");
  version->raycastTarget = false;
  version->alignH = TextAlignH::right;
  RectTransform* versionRect = version->rectTransform();
  versionRect->SetAnchors({1, 0}, {1, 0});
  versionRect->SetPivot({1, 0});
  // Anchor and pivot are the bottom-right corner, so a negative x moves the text inwards, 32 units
  // from both edges.
  versionRect->SetAnchoredPosition({-VERSION_MARGIN, VERSION_MARGIN});
  version->gameObject().AddComponent<AutoVersionNumber>();

  auto* splash = frame.canvas->gameObject().AddComponent<InSceneSplash>();
  splash->splashTime = SPLASH_TIME;
  splash->sceneToLoad = &SceneAssets::Menu();
}
