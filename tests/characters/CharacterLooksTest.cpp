/*
 * Runs levels with characters in the play harness and checks what reaches the screen or the
 * animators: pixels that must differ from the camera's background, states that must carry a
 * reaction's name, and the order of face poses during a spit. Each test builds its level, raises
 * the hook or trigger it needs, lets frames pass so that the animations get under way, and only
 * then renders or compares. The verdict comes from the assertions alone; saved pictures change no
 * result.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "characters/CharacterHooks.h"
#include "characters/CharacterTemplates.h"
#include "characters/CharacterTestSupport.h"
#include "characters/EmojiSequenceSO.h"
#include "characters/EmojiSequenceSetSO.h"
#include "characters/Face.h"
#include "elements/WinZone.h"
#include "engine/animation/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"
#include "level/SimplePool.h"
#include "play/CurrentLevel.h"

using engine::Vector2;

namespace {

// Pictures for a person to look at, when MULLOOP_SHOT_DIR names a folder.
void Keep(const engine::Image& image, const std::string& name) {
  // An unset variable gives a null pointer, so nothing is written and the tests run on as usual.
  if (const char* dir = std::getenv("MULLOOP_SHOT_DIR")) image.SavePNG(std::string(dir) + "/" + name + ".png");
}

// Screen points count y up from the bottom while image rows count down from the top, hence the
// flip: in an image 600 high, y = 0 reads row 599. The point must lie on the image, as nothing is
// clamped here.
bool IsBackground(const engine::Image& image, Vector2 screen, engine::Color background) {
  engine::Color32 px = image.GetPixel(static_cast<int>(screen.x), image.height() - 1 - static_cast<int>(screen.y));
  // A channel matches when it is less than 24 steps away: a background of 0.5 becomes 127, so 104
  // to 150 still count as background.
  auto near = [](std::uint8_t a, float b) { return std::abs(static_cast<int>(a) - static_cast<int>(b * 255)) < 24; };
  // All three channels must be near, so a clear difference in one of them is enough to count as
  // something drawn.
  return near(px.r, background.r) && near(px.g, background.g) && near(px.b, background.b);
}

}  // namespace

TEST(CharacterAnimations, HaveTheIdleBlendTheSpitWithItsEventAndTheEightReactions) {
  auto c = CharacterTemplates::Animations();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->states()[static_cast<size_t>(c->defaultState())].name, "idle");
  EXPECT_TRUE(c->states()[static_cast<size_t>(c->FindState("idle"))].isBlend());
  EXPECT_GE(c->FindParameter(MullooperAnimationController::IDLE_BLEND), 0);
  // A negative index means the state was not found. The assert has to come before the lookup
  // below, where the cast to size_t would turn a negative index into a huge one.
  int spit = c->FindState(MullooperAnimationController::SPIT_STATE);
  ASSERT_GE(spit, 0);
  const auto& events = c->states()[static_cast<size_t>(spit)].clip->events;
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].functionName, MullooperAnimationController::SPIT_EVENT);
  EXPECT_GE(c->FindParameter(MullooperAnimationController::SPIT_TRIGGER), 0);
  // A reaction needs both a state and a parameter under its own name:
  // EveryCharacterShowsEveryReaction sets the trigger by that name and then expects the state of
  // that name.
  for (int i = 0; i < MullooperAnimations::COUNT; ++i) {
    std::string name = MullooperAnimations::Name(static_cast<MullooperAnimation>(i));
    EXPECT_GE(c->FindState(name), 0) << name;
    EXPECT_GE(c->FindParameter(name), 0) << name;
  }
}

class CharacterLooksTest : public CharacterTest {
 protected:
  static PlayHarness::Options Wide() {
    PlayHarness::Options o;
    o.screenWidth = 960;
    o.screenHeight = 600;
    return o;
  }
};

TEST_F(CharacterLooksTest, ALevelWithTheCharactersAndTheGoalSideElementsIsDrawn) {
  // The play type and the gem are set before GoalPlay is constructed, so the level is built with
  // both already in place.
  CurrentLevel::playType = PlayType::replay;
  CurrentLevel::progress()->levelStats.gems[1] = true;
  GoalPlay p(
      {
          "################",
          "#..............#",
          "#...V......V...#",
          "#..............#",
          "#.A...O...o..G.#",
          "#.#...........##",
          "#......K..L.U..#",
          "#......#..L....#",
          "################",
      },
      Wide());
  // The hook brings up the start bubble that is looked for below; the 45 frames then let it grow
  // from scale 0, as a pixel at its centre would otherwise still show the background.
  CharacterHooks::OnStartNewLevel.Raise();
  p.h.Frames(45);
  engine::Image shot = engine::Graphics::RenderToImage();
  ASSERT_FALSE(shot.empty());
  Keep(shot, "level");
  const engine::Color background = p.h.camera()->backgroundColor;
  for (char c : {'A', 'G'}) {
    MullooperController* controller = ControllerOf(p.level.Block(c));
    // Samples a point 0.4 units above the doll's origin.
    Vector2 body = Vector2(controller->currentDoll()->transform().position()) + Vector2{0, 0.4f};
    EXPECT_FALSE(IsBackground(shot, p.h.WorldToScreen(body), background)) << c;
  }
  EmojiContainer* bubble = SpeechBubble(EmojiPositioning::start);
  ASSERT_NE(bubble, nullptr);
  EXPECT_FALSE(IsBackground(shot, p.h.WorldToScreen(bubble->transform().position()), background));
}

TEST_F(CharacterLooksTest, EveryCharacterShowsEveryReaction) {
  // The rows hold eight G blocks (3 + 3 + 2), one for each reaction; a further reaction needs a
  // further G here, because Block('G', i) is asked for every i.
  std::vector<std::string> rows = {"##########", "#........#", "#.G.G.G..#", "#........#", "#.G.G.G..#",
                                   "#........#", "#.G.G....#", "#........#", "##########"};
  GoalPlay p(rows, Wide());
  for (int i = 0; i < MullooperAnimations::COUNT; ++i) {
    MullooperController* controller = ControllerOf(p.level.Block('G', i));
    // The current doll goes off before the chosen one comes on. In the other order, a chosen doll
    // that is also the current one would end up hidden.
    controller->currentDoll()->gameObject().SetActive(false);
    // The characters take turns by i % 3: reactions 0, 3 and 6 go to zidi, 1, 4 and 7 to crush, 2
    // and 5 to sweetheart. The checking loop below repeats this choice and must stay in step with
    // it.
    engine::Ref<MullooperAnimationController> who = i % 3 == 0 ? controller->zidi : i % 3 == 1 ? controller->crush : controller->sweetheart;
    who->gameObject().SetActive(true);
    who->animator->SetTrigger(MullooperAnimations::Name(static_cast<MullooperAnimation>(i)));
  }
  p.h.Frames(20);
  // The camera moves after the last frame, right before the render. Half the view is 3.2 high and,
  // at 960 x 600, 5.12 wide, so around (4.5, 4.5) it spans x from -0.62 to 9.62 and y from 1.3 to
  // 7.7.
  p.h.camera()->orthographicSize = 3.2f;
  p.h.camera()->transform().SetPosition({4.5f, 4.5f, -10});
  for (int i = 0; i < MullooperAnimations::COUNT; ++i) {
    MullooperController* controller = ControllerOf(p.level.Block('G', i));
    MullooperAnimationController* who = i % 3 == 0 ? controller->zidi.Get() : i % 3 == 1 ? controller->crush.Get() : controller->sweetheart.Get();
    EXPECT_EQ(State(who), MullooperAnimations::Name(static_cast<MullooperAnimation>(i)));
  }
  Keep(engine::Graphics::RenderToImage(), "reactions");
}

TEST_F(CharacterLooksTest, TheEmojiPicturesReadInTheirBubbles) {
  std::vector<std::string> rows(9, "#..............#");
  GoalPlay p(rows, Wide());
  const char* names[] = {"heart", "hearts", "heart_eyes", "heart_arrow", "kiss", "star_eyes", "laugh", "party", "angry",
                         "annoyed", "meh", "see_no", "curious", "cry", "poop", "boom", "music", "hug"};
  int i = 0;
  for (const char* name : names) {
    auto sequence = std::make_shared<EmojiSequenceSO>();
    sequence->emojiName = name;
    sequence->isRight = true;
    sequence->isThink = i % 4 == 3;
    ASSERT_NE(sequence->emoji(), nullptr) << name;
    engine::GameObject* go = SimplePool::Spawn(CharacterTemplates::EmojiContainerPrefab(), {0, 0, 0}, 0);
    auto* bubble = go->GetComponent<EmojiContainer>();
    // There is no creator to sit beside, so the position is set by hand, after Init, which makes
    // the grid place the last one written.
    bubble->Init(sequence, EmojiPositioning::end, nullptr);
    // Six to a row, with integer division picking the row: i = 8 is column 2 of row 1, at x = 1.5
    // + 4.4 = 5.9 and y = 4.1.
    bubble->transform().SetPosition({1.5f + static_cast<float>(i % 6) * 2.2f, 1.5f + static_cast<float>(i / 6) * 2.6f, 0});
    ++i;
  }
  p.h.Frames(30);
  Keep(engine::Graphics::RenderToImage(), "emoji");
  EXPECT_EQ(SpeechBubbles().size(), std::size(names));
  // Up close, row by row.
  for (int row = 0; row < 3; ++row) {
    p.h.camera()->orthographicSize = 1.6f;
    // 7.0 is midway between the first column at 1.5 and the last at 12.5; y repeats the row
    // spacing of the grid above, so both must change together.
    p.h.camera()->transform().SetPosition({7.0f, 1.5f + static_cast<float>(row) * 2.6f, -10});
    Keep(engine::Graphics::RenderToImage(), "emoji-row" + std::to_string(row));
  }
}

TEST_F(CharacterLooksTest, TheWinShowsBothCharactersEmojis) {
  GoalPlay p(
      {
          "############",
          "#..........#",
          "#..........#",
          "#.A......G.#",
          "#.#......#.#",
          "############",
      },
      Wide());
  WinZone* goal = Receiver(p)->currentDoll()->winZone.Get();
  p.RunUntilTime(1.2f);
  // Starts 2.5 units left of the win zone, so that the jump to the right carries the bubble into
  // it.
  p.h.Spawn(Vector2(goal->transform().position()) - Vector2{2.5f, 0});
  bool won = false;
  // Declared after the flag it writes to, so the subscription is destroyed first and cannot write
  // to a dead variable.
  engine::Subscription s(WinZone::OnPreWinLevel, [&] { won = true; });
  p.h.bubble().Jump({10, 1.2f});
  ASSERT_GT(p.h.RunUntil([&] { return won; }, 60), 0);
  // Eight frames in, the shooter's flung emoji is in the picture; after 45 more the receiver's
  // bubble must be out as well.
  p.h.Frames(8);
  Keep(engine::Graphics::RenderToImage(), "win-flung");
  p.h.Frames(45);
  engine::Image shot = engine::Graphics::RenderToImage();
  Keep(shot, "win-both");
  EmojiContainer* beside = SpeechBubble(EmojiPositioning::end);
  ASSERT_NE(beside, nullptr);
  EXPECT_FALSE(IsBackground(shot, p.h.WorldToScreen(beside->transform().position()), p.h.camera()->backgroundColor));
}

TEST_F(CharacterLooksTest, TheShooterPuffsItsCheeksThenSpitsWithAnOpenMouth) {
  MakeSpawner();
  GoalPlay p({"#......#", "#......#", "#..A...#", "#..#...#", "########"}, Wide());
  MullooperAnimationController* doll = Shooter(p)->currentDoll();
  CharacterHooks::OnStartNewLevel.Raise();
  p.h.Frames(30);
  spawner->ScheduleRespawn();
  std::vector<int> poses;
  bool keptPuff = false, keptSpit = false;
  // 90 frames are 1.5 seconds at 60 frames a second, enough for the respawn delay of 0.5 seconds
  // and the whole spit after it.
  for (int i = 0; i < 90; ++i) {
    p.h.Frame();
    int pose = doll->face->pose();
    // Records changes only: idle, idle, puff, puff, spit, idle becomes idle, puff, spit, idle.
    // That lets the comparison below demand the exact order without depending on how long a pose
    // lasts.
    if (poses.empty() || poses.back() != pose) poses.push_back(pose);
    // Waits until the spit state is past 0.3 of its length, so the picture shows the puff well
    // under way; the flag keeps it to one picture.
    if (pose == Face::POSE_PUFF && !keptPuff && State(doll) == "spit" && doll->animator->GetCurrentStateInfo().normalizedTime > 0.3f) {
      Keep(engine::Graphics::RenderToImage(), "spit-puff");
      keptPuff = true;
    }
    if (pose == Face::POSE_SPIT && !keptSpit) {
      Keep(engine::Graphics::RenderToImage(), "spit-release");
      keptSpit = true;
    }
  }
  const int idle = static_cast<int>(ExpressionType::idle);
  EXPECT_EQ(poses, (std::vector<int>{idle, Face::POSE_PUFF, Face::POSE_SPIT, idle}));
  EXPECT_EQ(p.h.CountEvent("OnSpawn"), 1);
}
