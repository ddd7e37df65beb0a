// Pieces that turn to their walls and chain along edges, built with the game's own templates:
// spikes point away from the ground they stand on, vines chain along straight runs of a hazard
// mass, the glint stays upright, the opening spike flips on every shot, and the foreground
// decorations deal out their pictures in turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "SectionTestSupport.h"
#include "bubble/Bubble.h"
#include "elements/HazardParts.h"
#include "elements/Scaler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/render/SpriteRenderer.h"
#include "level/BonePlacer.h"
#include "level/ForegroundObject.h"
#include "level/LevelMap.h"
#include "level/SectionTemplate.h"
#include "level/SpikeAlign.h"

using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vector2;

namespace {

float Angle(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360.0f;
  return a >= 359.99f ? 0 : a;
}

class WallDecorationTest : public SectionTest {
 protected:
  LevelSection* Build(const std::vector<std::string>& map) {
    SectionGenerator* generator = MakeSectionGenerator(SectionTemplate::Default());
    return BuildAndLoad(*generator, LevelMap::MakeBlueprint(map));
  }
  static SBlock* At(LevelSection& section, float x, float y) {
    for (SBlock* b : Blocks(section))
      if (b->tileData->localPosition == Vector2{x, y}) return b;
    ADD_FAILURE() << "no block at " << x << ", " << y;
    return nullptr;
  }
  static SpriteRenderer* Part(SBlock* b, const char* name) {
    return b->transform().Find(name)->gameObject().GetComponent<SpriteRenderer>();
  }
};

}  // namespace

TEST_F(WallDecorationTest, SpikesPointAwayFromTheirWallAndLeanOnAWallBeside) {
  // The spike is the '^' in the middle of each map (cell (1, 1)); the map's own turn of it is
  // always "up" and does not matter.
  struct Case {
    const char* name;
    std::vector<std::string> map;
    float rotation;  // degrees, counter-clockwise from up
    bool corner;
    bool mirrored;
  } cases[] = {
      {"ground below", {"...", ".^.", ".#."}, 0, false, false},
      {"ground to the left", {"...", "#^.", "..."}, -90, false, false},
      {"ground above", {".#.", ".^.", "..."}, 180, false, false},
      // Left is looked at before down: it stands on the left wall and leans on the floor, which
      // lies on its right hand.
      {"ground below and to the left", {"...", "#^.", "##."}, -90, true, true},
      {"ground below and to the right", {"...", ".^#", ".##"}, 0, true, true},
      // Below is a wall, but the cell across from it holds another spike: it keeps looking and
      // takes the wall on its right.
      {"spike above, walls below and right", {".^.", ".^#", ".#."}, 90, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SectionTest::SetUp();  // a fresh engine for each map
    LevelSection* section = Build(c.map);
    SBlock* spike = At(*section, 1.5f, 1.5f);
    ASSERT_NE(spike, nullptr);
    EXPECT_NEAR(Angle(spike->transform().rotation()), Angle(c.rotation), 1e-3f);
    auto* align = spike->GetComponent<SpikeAlign>();
    SpriteRenderer* sprite = Part(spike, "Sprite");
    SpriteRenderer* outline = Part(spike, "Outline");
    const auto& pool = c.corner ? align->cornerSprites : align->normalSprites;
    EXPECT_NE(std::find(pool.begin(), pool.end(), sprite->sprite), pool.end());
    EXPECT_EQ(outline->sprite, c.corner ? align->cornerOutlineSprite : align->normalOutlineSprite);
    EXPECT_EQ(sprite->flipX, c.mirrored);
    EXPECT_EQ(outline->flipX, c.mirrored);
    // The glint stays upright whichever way the spike points.
    EXPECT_NEAR(Angle(spike->transform().Find("Glint")->rotation()), 0, 1e-3f);
  }
}

TEST_F(WallDecorationTest, AVerticalRunOfHazardsIsOneVineAndALoneOneASprig) {
  LevelSection* section = Build({
      "X...",
      "X...",
      "X..X",
  });
  auto placer = [&](float x, float y) { return At(*section, x, y)->GetComponent<BonePlacer>(); };
  using P = BonePlacer::Placement;
  struct Expect {
    float x, y;
    P placement;
    int direction;  // 0 up, 1 right, 2 down, 3 left
  } expects[] = {
      {0.5f, 0.5f, P::top, 2},  // the lowest end points down
      {0.5f, 2.5f, P::top, 0},  // the highest end points up
      {3.5f, 0.5f, P::single, 1},
  };
  for (const Expect& e : expects) {
    SCOPED_TRACE(std::to_string(e.x) + "," + std::to_string(e.y));
    BonePlacer* p = placer(e.x, e.y);
    EXPECT_EQ(p->placement, e.placement);
    EXPECT_EQ(p->pieceDirection(), e.direction);
    SpriteRenderer* vine = p->spriteRenderer.Get();
    EXPECT_TRUE(vine->enabled());
    const auto& pool = e.placement == P::top ? p->topSprite : p->singleSprite;
    EXPECT_NE(std::find(pool.begin(), pool.end(), vine->sprite), pool.end());
    Vector2 up = vine->transform().up();
    Vector2 want = std::array<Vector2, 4>{Vector2{0, 1}, Vector2{1, 0}, Vector2{0, -1}, Vector2{-1, 0}}[e.direction];
    EXPECT_NEAR(up.x, want.x, 1e-4f);
    EXPECT_NEAR(up.y, want.y, 1e-4f);
  }
  BonePlacer* middle = placer(0.5f, 1.5f);
  EXPECT_EQ(middle->placement, P::mid);
  EXPECT_NE(std::find(middle->midSprite.begin(), middle->midSprite.end(), middle->spriteRenderer->sprite),
            middle->midSprite.end());
  // Rebuilt (the next spawn's realignment), the chain comes out the same.
  section->RealignSection();
  EXPECT_EQ(placer(0.5f, 0.5f)->placement, P::top);
  EXPECT_EQ(placer(0.5f, 1.5f)->placement, P::mid);
}

TEST_F(WallDecorationTest, TheOpeningSpikeFlipsTowardsItsOtherStateOnEveryShot) {
  HazardParts::Install();
  LevelSection* section = Build({"Y", "#"});
  SBlock* block = At(*section, 0.5f, 1.5f);
  auto* scaler = block->transform().Find("Spike")->gameObject().GetComponent<Scaler>();
  ASSERT_NE(scaler, nullptr);
  ASSERT_TRUE(scaler->changeOnJump);
  RunFrames(1);
  ASSERT_EQ(scaler->state(), Scaler::State::closed);
  EXPECT_NEAR(scaler->transform().localScale().x, 0, 1e-4f);

  using S = Scaler::State;
  // Each shot ends the timed state at once: closed opens, open closes.
  const S after[] = {S::goingOpen, S::goingClosed, S::goingOpen};
  for (S want : after) {
    Bubble::OnStartShot.Raise(Vector2{1, 1});
    RunFrames(1);
    EXPECT_EQ(scaler->state(), want);
    // Let the growing or shrinking finish, well within its timed state.
    for (int i = 0; i < 40 && (scaler->state() == S::goingOpen || scaler->state() == S::goingClosed); ++i) RunFrames(1);
    EXPECT_EQ(scaler->state(), want == S::goingOpen ? S::open : S::closed);
    EXPECT_NEAR(scaler->transform().localScale().x, want == S::goingOpen ? 1.0f : 0.0f, 1e-4f);
  }
  // Without shots it keeps its own time: open for a while, then closing.
  RunFrames(static_cast<int>(scaler->openTime * 60) + 2);
  EXPECT_NE(scaler->state(), S::open);
}

TEST_F(WallDecorationTest, TenForegroundPiecesOverFourPicturesUseAllFourInEveryGroupOfFour) {
  std::vector<engine::SpritePtr> pictures;
  for (int i = 0; i < 4; ++i) pictures.push_back(engine::ProceduralSprites::Circle(0.2f + 0.1f * i, {}));
  std::vector<engine::SpritePtr> drawn;
  for (int i = 0; i < 10; ++i) {
    GameObject* piece = GameObject::Create("Foreground", nullptr, false);
    GameObject* child = GameObject::Create("Sprite", &piece->transform());
    auto* fg = piece->AddComponent<ForegroundObject>();
    fg->spriteRenderer = child->AddComponent<SpriteRenderer>();
    fg->randomSprites = pictures;
    fg->randomRadius = 0.5f;
    piece->SetActive(true);
    drawn.push_back(fg->spriteRenderer->sprite);
    EXPECT_LE(Vector2(child->transform().localPosition()).magnitude(), 0.5f + 1e-4f);
  }
  for (size_t start = 0; start + 4 <= 8; start += 4) {
    std::set<engine::Sprite*> group;
    for (size_t i = start; i < start + 4; ++i) group.insert(drawn[i].get());
    EXPECT_EQ(group.size(), 4u) << "draws " << start << " to " << start + 3;
  }
  EXPECT_NE(drawn[8], drawn[9]);
}

TEST_F(WallDecorationTest, ADrawnSpikePointsAwayFromItsWall) {
  // The red tips of a spike lie on the side away from its wall, whatever the map's own turn said.
  struct Case {
    const char* name;
    std::vector<std::string> map;
    Vector2 away;  // the direction away from the wall, on screen (y up)
  } cases[] = {
      {"floor", {"...", ".^.", ".#."}, {0, 1}},
      {"ceiling", {".#.", ".^.", "..."}, {0, -1}},
      {"left wall", {"...", "#v.", "..."}, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SectionTest::SetUp();
    Build(c.map);
    GameObject* camObject = GameObject::Create("Camera");
    camObject->transform().SetPosition({1.5f, 1.5f, -10});
    auto* cam = camObject->AddComponent<engine::Camera>();
    cam->orthographicSize = 1.5f;
    cam->backgroundColor = engine::Color::black();
    RunFrames(1);
    engine::Image shot = engine::Graphics::RenderToImage();
    ASSERT_FALSE(shot.empty());
    // The tips' red (assets/Sprites/Blocks spikes): its mean place against the picture's middle.
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) {
        engine::Color32 p = shot.GetPixel(x, y);
        if (std::abs(p.r - 0xE8) <= 12 && std::abs(p.g - 0x44) <= 12 && std::abs(p.b - 0x5A) <= 12) {
          sx += x;
          sy += y;
          ++n;
        }
      }
    ASSERT_GT(n, 20) << "no spike tips drawn";
    Vector2 offset(static_cast<float>(sx / n - shot.width() / 2.0), static_cast<float>(shot.height() / 2.0 - sy / n));
    EXPECT_GT(Vector2::Dot(offset.normalized(), c.away), 0.9f) << offset.x << ", " << offset.y;
  }
}
