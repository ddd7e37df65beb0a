/*
 * Checks how a crawler finds a surface beside its block, travels along it and turns corners, using
 * small rooms drawn as text. Typically a test builds a PlayHarness from rows, adds a deadlyTravel
 * block, takes the crawler from its child object and then brings the bubble into play, since
 * crawlers stand still while it is hidden. Subscriptions to the physics step and to OnCorner
 * record movement and turns while the harness runs frames. Row 0 is the top of a drawing but y
 * grows upwards, so in a room of 6 rows cell (7, 0) has its centre at (7.5, 5.5).
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HazardTestSupport.h"
#include "bubble/Bubble.h"
#include "bubble/ShotTimeManager.h"
#include "elements/Rotator.h"
#include "elements/TravelAlongEdges.h"
#include "elements/TravelAlongEdgesFace.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "level/BlockLayers.h"

using engine::Vector2;

namespace {

// The crawler of a deadlyTravel block.
TravelAlongEdges* CrawlerOf(SBlock* block) {
  engine::GameObject* c = ChildOf(block, "Crawler");
  return c ? c->GetComponent<TravelAlongEdges>() : nullptr;
}

Vector2 Where(TravelAlongEdges* crawler) { return Pos2(crawler->transform()); }

// Distance from a point outside a unit square to its outline.
float DistanceToCell(Vector2 p, Vector2 centre) {
  // Each axis counts just the part beyond the half-width of 0.5, so a point inside the square
  // gives 0. Around a centre of (5.5, 5.5), the point (6.04, 6.03) leaves 0.04 and 0.03, a
  // distance of 0.05.
  float dx = std::max(std::fabs(p.x - centre.x) - 0.5f, 0.0f), dy = std::max(std::fabs(p.y - centre.y) - 0.5f, 0.0f);
  return std::sqrt(dx * dx + dy * dy);
}

// The bubble waits in a sticky pocket at the bottom left, far from the crawlers, so that it is in
// play (crawlers freeze while it is hidden).
void SpawnOutOfTheWay(PlayHarness& h) {
  // The room must contain an '@'. The crawler is already travelling during the 30 frames that
  // follow, so a test that needs its untouched starting position has to read it before this call.
  h.Spawn(h.Find('@'));
  h.Frames(30);
  // A failed ASSERT in a helper leaves the helper alone; the calling test carries on after it.
  ASSERT_FALSE(h.bubble().isHidden());
}

}  // namespace

class EdgeCrawler : public HazardTest {};

TEST_F(EdgeCrawler, ALapRoundASingleBlockTurnsFourOuterCornersAndPausesAtEach) {
  PlayHarness h({
      "...........",
      "...........",
      "...........",
      ".....#.....",
      "...........",
      "...........",
      "SSS........",
      "S@S........",
      "SSS........",
  });
  Vector2 block = h.CellCentre(5, 3);
  SBlock* sblock = AddBlock(h, BlockType::deadlyTravel, h.CellCentre(5, 2));
  TravelAlongEdges* crawler = CrawlerOf(sblock);
  ASSERT_NE(crawler, nullptr);
  // Wall below: its up is (0, 1) and counter-clockwise travel sets off to the left.
  EXPECT_EQ(crawler->startUp(), Vector2(0, 1));
  EXPECT_EQ(crawler->direction(), Vector2(-1, 0));
  EXPECT_FALSE(crawler->travelsClockwise);

  std::vector<Vector2> directions;
  std::vector<int> cornerSteps;
  int steps = 0;
  // Corners are stamped with the step count. Just the difference between two stamps is used later,
  // so it does not matter whether this handler runs before or after the crawler within a step.
  engine::Subscription counting(engine::Engine::physicsStep, [&](float) { ++steps; });
  engine::Subscription corners(crawler->OnCorner, [&] { cornerSteps.push_back(steps); });
  SpawnOutOfTheWay(h);

  // Record each new direction and, step by step, how long the crawler stood still at each corner.
  std::vector<int> pauses;
  Vector2 last = Where(crawler);
  int still = 0;
  float worst = 0;
  // Subscribed after the spawn, so that the time spent frozen is not taken for a pause. A pause is
  // stored when the crawler moves again, which means that one still running when the loop ends is
  // not in the list.
  engine::Subscription watch(engine::Engine::physicsStep, [&](float) {
    Vector2 now = Where(crawler);
    if (Vector2::Distance(now, last) < 1e-6f) ++still;
    else if (still > 0) {
      pauses.push_back(still);
      still = 0;
    }
    last = now;
    worst = std::max(worst, DistanceToCell(now, block));
  });
  // Five corners are needed because a lap is timed from the first corner to the fifth, which is
  // the same corner again. The limit of 600 frames stops the loop if the crawler gets stuck.
  for (int i = 0; i < 600 && cornerSteps.size() < 5; ++i) {
    h.Frame();
    // Sampled once a frame, with repeats dropped, so a direction appears again only after another
    // one came between.
    if (directions.empty() || directions.back() != crawler->direction()) directions.push_back(crawler->direction());
  }
  ASSERT_GE(cornerSteps.size(), 5u);
  // Left along the top, down the left side, right along the bottom, up the right side, left again.
  std::vector<Vector2> expected{{-1, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  ASSERT_GE(directions.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(directions[i], expected[i]) << i;
  // Each corner holds it for cornerDuration: a lap is four corners and four sides.
  float lap = static_cast<float>(cornerSteps[4] - cornerSteps[0]) * engine::Time::fixedDeltaTime;
  // The sides of the block are 1 unit long, hence 4 / speed for the travel. With a speed of 2 and
  // corners of 0.5 s, a lap would take 2 + 2 = 4 s.
  float expectedLap = 4 * crawler->cornerDuration + 4.0f / crawler->speed;
  EXPECT_NEAR(lap, expectedLap, 0.25f);
  // Four and not five: the pause at the fifth corner may not be over yet. Pauses are counted in
  // whole steps, which is why the tolerance below is a step and a half.
  ASSERT_GE(pauses.size(), 4u);
  for (size_t i = 0; i < 4; ++i)
    EXPECT_NEAR(pauses[i] * engine::Time::fixedDeltaTime, crawler->cornerDuration, 1.5f * engine::Time::fixedDeltaTime) << i;
  // It hugs the block all the way round.
  EXPECT_LT(worst, 0.06f);
  EXPECT_FALSE(h.bubble().isDead());
}

TEST_F(EdgeCrawler, TheBodyLooksAwayFromTheSurfaceAndSwingsRoundOuterCorners) {
  PlayHarness h({
      ".......",
      ".......",
      "...#...",
      ".......",
      "SSS....",
      "S@S....",
      "SSS....",
  });
  SBlock* sblock = AddBlock(h, BlockType::deadlyTravel, h.CellCentre(3, 1));
  TravelAlongEdges* crawler = CrawlerOf(sblock);
  engine::GameObject* body = crawler->movingChild.Get();
  ASSERT_NE(body, nullptr);
  auto* spin = crawler->disableOnCorner.Get();
  ASSERT_NE(spin, nullptr);
  // Before the bubble is in play the body stands upright on the top face.
  EXPECT_NEAR(body->transform().up().y, 1, 1e-4f);
  SpawnOutOfTheWay(h);
  ASSERT_GT(h.RunUntil([&] { return crawler->isLerping(); }, 240), 0);
  // Mid-turn: the spinner rests and the body is between up and left.
  EXPECT_FALSE(spin->enabled());
  // Lets the turn get under way. The body swings from up (0, 1) to up (-1, 0), so in between x is
  // already negative and y still positive.
  h.Frame();
  Vector2 up = body->transform().up();
  EXPECT_LT(up.x, 0);
  EXPECT_GT(up.y, 0);
  ASSERT_GT(h.RunUntil([&] { return !crawler->isLerping(); }, 60), 0);
  EXPECT_TRUE(spin->enabled());
  EXPECT_NEAR(body->transform().up().x, -1, 1e-4f);
  // The face stays upright beside the body.
  auto* face = sblock->GetComponentInChildren<TravelAlongEdgesFace>();
  ASSERT_NE(face, nullptr);
  h.Frame();
  EXPECT_NEAR(face->transform().rotation(), 0, 1e-4f);
  // On the left side the body's up is (-1, 0) and its right is therefore (0, 1). The face should
  // be shifted straight along y by lookFactor, with x unchanged.
  Vector2 offset = Pos2(face->transform()) - Where(crawler);
  Vector2 shift = body->transform().right() * face->lookFactor;
  EXPECT_NEAR(offset.x, shift.x, 1e-3f);
  EXPECT_NEAR(offset.y, shift.y, 1e-3f);
}

// An inner corner is handled differently from an outer one: the crawler switches to the new
// surface without raising OnCorner and without the timed turn.
TEST_F(EdgeCrawler, ATallerNeighbourIsClimbedAtOnceWithoutACorner) {
  PlayHarness h({
      "..........",
      "#.........",
      "#.........",
      "##########",
      "..........",
      "SSS.......",
      "S@S.......",
      "SSS.......",
  });
  SBlock* sblock = AddBlock(h, BlockType::deadlyTravel, h.CellCentre(4, 2));
  TravelAlongEdges* crawler = CrawlerOf(sblock);
  int corners = 0;
  engine::Subscription c(crawler->OnCorner, [&] { ++corners; });
  SpawnOutOfTheWay(h);
  // Travelling left on the floor it meets the wall in column 0. Its up becomes (1, 0), and a
  // quarter turn counter-clockwise from that is (0, 1), straight up.
  ASSERT_GT(h.RunUntil([&] { return crawler->direction() == Vector2(0, 1); }, 240), 0);
  EXPECT_EQ(corners, 0);
  EXPECT_FALSE(crawler->isLerping());
  // Up the wall's right face, a hair off it, its body looking right.
  EXPECT_NEAR(Where(crawler).x, 1 + crawler->distanceToWall, 1e-3f);
  EXPECT_NEAR(crawler->movingChild->transform().up().x, 1, 1e-4f);
  // It keeps moving: no pause at an inner corner.
  Vector2 at = Where(crawler);
  // Three frames are enough to tell: a crawler held at a corner would still be at the same height.
  h.Frames(3);
  EXPECT_GT(Where(crawler).y, at.y);
}

// The probes go right, left, up, down, and the first surface found wins. The crawler's up points
// away from it, so a wall on the right gives (-1, 0). Each room but the last offers two surfaces,
// to show which one has priority.
TEST_F(EdgeCrawler, StartProbesTakeTheRightWallFirst) {
  struct Case {
    std::vector<std::string> rows;
    Vector2 up;
  } cases[] = {
      {{"....#", "...T#", "#####"}, {-1, 0}},  // right and below: right wins
      {{".....", "#T..#", "#####"}, {1, 0}},   // left and below: left before down
      {{"#####", ".T...", "#####"}, {0, -1}},  // above and below: up before down
      {{".....", ".T...", "#####"}, {0, 1}},
  };
  for (const Case& c : cases) {
    // Gives each case its own label: -10, 10, -1 and 1.
    SCOPED_TRACE(c.up.x * 10 + c.up.y);
    engine::Engine::Reset();
    std::vector<std::string> rows = c.rows;
    Vector2 cell;
    for (int row = 0; row < static_cast<int>(rows.size()); ++row)
      if (size_t col = rows[static_cast<size_t>(row)].find('T'); col != std::string::npos) {
        // The T just marks where the block goes. It is replaced by an empty cell before the
        // harness reads the rows.
        rows[static_cast<size_t>(row)][col] = '.';
        // Converts row and column to a world position, flipping the rows. In the first case T is
        // in column 3 of row 1 out of 3, which gives (3.5, 3 - 1 - 1 + 0.5) = (3.5, 1.5).
        cell = {static_cast<float>(col) + 0.5f, static_cast<float>(rows.size()) - 1 - static_cast<float>(row) + 0.5f};
      }
    PlayHarness h(rows);
    TravelAlongEdges* crawler = CrawlerOf(AddBlock(h, BlockType::deadlyTravel, cell));
    ASSERT_NE(crawler, nullptr);
    EXPECT_EQ(crawler->startUp(), c.up);
    EXPECT_EQ(crawler->direction(), Vector2(-c.up.y, c.up.x));  // a quarter turn counter-clockwise
  }
}

// A zero up stands for no surface found. The bubble is brought into play so that the crawler's
// rest cannot be explained by the freeze, and the position must match exactly.
TEST_F(EdgeCrawler, WithNoSurfaceNearbyItStaysPut) {
  PlayHarness h({
      ".......",
      ".......",
      ".......",
      ".......",
      ".......",
      "SSS....",
      "S@S....",
      "SSS....",
  });
  SBlock* sblock = AddBlock(h, BlockType::deadlyTravel, h.CellCentre(4, 1));
  TravelAlongEdges* crawler = CrawlerOf(sblock);
  EXPECT_EQ(crawler->startUp(), Vector2::zero());
  int corners = 0;
  engine::Subscription c(crawler->OnCorner, [&] { ++corners; });
  Vector2 at = Where(crawler);
  SpawnOutOfTheWay(h);
  h.Frames(120);
  EXPECT_EQ(Where(crawler), at);
  EXPECT_EQ(corners, 0);
}

TEST_F(EdgeCrawler, CrawlersFreezeWhileTheBubbleIsHidden) {
  PlayHarness h({
      "............",
      "............",
      "############",
      "SSS.........",
      "S@S.........",
      "SSS.........",
  });
  TravelAlongEdges* crawler = CrawlerOf(AddBlock(h, BlockType::deadlyTravel, h.CellCentre(8, 1)));
  ASSERT_TRUE(h.bubble().isHidden());
  h.Frames(30);  // the slide onto the floor is a tween; after it, nothing moves
  Vector2 at = Where(crawler);
  h.Frames(60);
  EXPECT_EQ(Where(crawler), at);
  SpawnOutOfTheWay(h);
  // The crawler set off to the left during the frames that the spawn helper runs.
  EXPECT_LT(Where(crawler).x, at.x);
  // Read again right before hiding, with no frame in between, so even one more step of travel
  // would fail the comparison below.
  at = Where(crawler);
  h.bubble().HideAway();
  h.Frames(30);
  EXPECT_EQ(Where(crawler), at);
}

// A crawler set to regular follows the shot time scale, slowing down and stopping with it, while
// one set to none keeps its full speed. The start in column 18 leaves a long stretch of floor to
// the left, so that no corner disturbs the measurement.
TEST_F(EdgeCrawler, CrawlersRunOnTheClockTheyChose) {
  struct Case {
    TimeScaleResponse response;
    ShotTimeManager::TimeScale mode;
    float share;  // of the full speed per real second
  } cases[] = {
      {TimeScaleResponse::regular, ShotTimeManager::TimeScale::regular, 1},
      {TimeScaleResponse::regular, ShotTimeManager::TimeScale::slow, ShotTimeManager::SLOW_TIME_SCALE},
      {TimeScaleResponse::regular, ShotTimeManager::TimeScale::stop, 0},
      {TimeScaleResponse::none, ShotTimeManager::TimeScale::slow, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode) * 10 + static_cast<int>(c.response));
    engine::Engine::Reset();
    PlayHarness h({
        "......................",
        "......................",
        "######################",
        "SSS...................",
        "S@S...................",
        "SSS...................",
    });
    TravelAlongEdges* crawler = CrawlerOf(AddBlock(h, BlockType::deadlyTravel, h.CellCentre(18, 1)));
    crawler->timeScaleResponse = c.response;
    SpawnOutOfTheWay(h);
    h.shotTimeManager()->SetTimeScale(c.mode);
    // Measuring starts a frame after the mode was set, to leave the change itself out of it.
    h.Frame();
    Vector2 at = Where(crawler);
    // 60 frames are one second, so the distance covered can be compared directly with speed times
    // share.
    h.Frames(60);
    float moved = at.x - Where(crawler).x;
    EXPECT_NEAR(moved, crawler->speed * c.share, 0.04f);
    EXPECT_NEAR(Where(crawler).y, 4 + crawler->distanceToWall, 1e-3f);
  }
}

TEST_F(EdgeCrawler, DeathAndResetPutItBackOnItsFirstSurface) {
  PlayHarness h({
      "...........",
      "...........",
      ".....#.....",
      "...........",
      "SSS........",
      "S@S........",
      "SSS........",
  });
  TravelAlongEdges* crawler = CrawlerOf(AddBlock(h, BlockType::deadlyTravel, h.CellCentre(5, 1)));
  SpawnOutOfTheWay(h);
  Vector2 start = Where(crawler);
  EXPECT_NEAR(start.y, 5 + crawler->distanceToWall, 1e-3f);
  // Let it go round to the bottom of the block.
  ASSERT_GT(h.RunUntil([&] { return crawler->direction() == Vector2(1, 0); }, 400), 0);
  h.Frames(10);
  ASSERT_LT(Where(crawler).y, 4);
  h.bubble().Kill();
  ASSERT_GT(h.RunUntil([&] { return h.bubble().isHidden(); }, 30), 0);
  h.Frames(20);  // past the 0.2 s slide back onto the top
  EXPECT_EQ(crawler->direction(), Vector2(-1, 0));
  EXPECT_FALSE(crawler->isLerping());
  EXPECT_NEAR(Where(crawler).y, 5 + crawler->distanceToWall, 1e-3f);
  // The x can be checked tightly because the bubble is still hidden: the crawler is frozen and has
  // not left the middle of the top face yet.
  EXPECT_NEAR(Where(crawler).x, h.CellCentre(5, 1).x, 1e-3f);
  EXPECT_NEAR(crawler->movingChild->transform().up().y, 1, 1e-4f);
}

// The bubble is never launched. The crawler starts three columns to its right on the same floor
// and comes to it, since its first direction is left.
TEST_F(EdgeCrawler, TheBubbleDiesOnTheSaw) {
  PlayHarness h({
      "......",
      ".@....",
      "SSSSSS",
  });
  AddBlock(h, BlockType::deadlyTravel, h.CellCentre(4, 1));
  h.Spawn();
  ASSERT_GT(h.RunUntil([&] { return h.bubble().isDead(); }, 240), 0);
  EXPECT_EQ(h.audio.CountEvent("bub_burst"), 1u);
}

TEST_F(EdgeCrawler, DebugLinesNameWhatTheProbesFound) {
  // DEBUG is static and would outlive this test, so it is switched off again below. No ASSERT
  // stands in this body before that point, so a failed check cannot skip it.
  TravelAlongEdges::DEBUG = true;
  PlayHarness h({
      "......",
      "..#...",
      "......",
      "SSS...",
      "S@S...",
      "SSS...",
  });
  AddBlock(h, BlockType::deadlyTravel, h.CellCentre(2, 0));
  SpawnOutOfTheWay(h);
  // Long enough for both messages: the crawler first follows the top of the single block and then
  // passes its left edge.
  h.Frames(120);
  TravelAlongEdges::DEBUG = false;
  EXPECT_TRUE(h.log.Contains(engine::LogLevel::info, "keep clinging to wall"));
  EXPECT_TRUE(h.log.Contains(engine::LogLevel::info, "went over edge"));
}

TEST_F(EdgeCrawler, APooledCrawlerStartsAgainFromItsNewCell) {
  PlayHarness h({
      "..........",
      "..#....#..",
      "..........",
      "SSS.......",
      "S@S.......",
      "SSS.......",
  });
  SBlock* first = AddBlock(h, BlockType::deadlyTravel, h.CellCentre(2, 0));
  TravelAlongEdges* crawler = CrawlerOf(first);
  SpawnOutOfTheWay(h);
  h.Frames(60);
  // Proves that the crawler has left its first cell; otherwise starting afresh would show nothing.
  ASSERT_GT(Vector2::Distance(Where(crawler), h.CellCentre(2, 0)), 0.5f);
  // Back to the pool, and out again on the other block.
  h.section()->RemoveBlock(first);
  ASSERT_FALSE(first->gameObject().activeSelf());
  SBlock* second = AddBlock(h, BlockType::deadlyTravel, h.CellCentre(7, 0));
  // The pointers taken from the first block stay usable because the very same object comes back,
  // crawler included.
  ASSERT_EQ(second, first);  // the same pooled block
  EXPECT_EQ(crawler->startPosition(), engine::Vector3(7.5f, 5.5f, 0));
  EXPECT_EQ(crawler->startUp(), Vector2(0, 1));
  h.Frames(12);
  EXPECT_NEAR(Where(crawler).y, 5 + crawler->distanceToWall, 1e-3f);
  // The bubble is in play, so the crawler is already moving left during those 12 frames. The wide
  // tolerance allows for that distance, while the height must be exact.
  EXPECT_NEAR(Where(crawler).x, 7.5f, 0.35f);
}

TEST_F(EdgeCrawler, ACrawlerWithoutItsBodySaysSoAndStillCrawls) {
  PlayHarness h({
      "......",
      "..#...",
      "SSS...",
      "S@S...",
      "SSS...",
  });
  // Created inactive so that the crawler's fields can be filled in before SetActive starts it. No
  // moving child is assigned, which is the condition that the error reports.
  engine::GameObject* blockObject = engine::GameObject::Create("Bare", nullptr, false);
  blockObject->transform().SetPosition({2.5f, 4.5f, 0});
  auto* block = blockObject->AddComponent<SBlock>();
  engine::GameObject* c = engine::GameObject::Create("Crawler", &blockObject->transform());
  auto* crawler = c->AddComponent<TravelAlongEdges>();
  crawler->groundLayer = BlockLayers::GroundMask();
  crawler->speed = 1;
  blockObject->SetActive(true);
  EXPECT_TRUE(h.log.Contains(engine::LogLevel::error, "A crawler needs a moving child"));
  // This block was put together by hand instead of through AddBlock, so the test has to mark it
  // ready itself.
  block->MarkReady();
  SpawnOutOfTheWay(h);
  h.Frames(30);
  // It started at x = 2.5; anything below 2.4 shows that it travelled left despite the error.
  EXPECT_LT(Where(crawler).x, 2.4f);
  EXPECT_LT(DistanceToCell(Where(crawler), h.CellCentre(2, 1)), 0.06f);
}
