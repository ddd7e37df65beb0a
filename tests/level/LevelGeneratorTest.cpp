/*
 * Drives a LevelGenerator through building, replacing and removing sections, and checks what it
 * announces on the way. The fixture writes two small levels to disk, and its callbacks and
 * subscriptions add lines to one shared list, so a test can compare the order of events. Building
 * and removing are sequences that run over several frames: a call returns while the work goes on,
 * and the tests step frames until its handle is done. The blueprint holder and the generator's
 * events are static, so the fixture resets or unsubscribes them around each test.
 */
#include <gtest/gtest.h>

#include <optional>

#include "SectionTestSupport.h"
#include "level/BlueprintHolder.h"
#include "level/LevelGenerator.h"
#include "level/LevelJson.h"
#include "level/WorldInfo.h"
#include "level/WorldPackInfo.h"
#include "support/PathsGuard.h"
#include "support/TempDir.h"

using engine::LogLevel;

namespace {

// A level scene's generator over packaged levels written into a fresh assets directory.
class LevelGeneratorTest : public SectionTest {
 protected:
  PathsGuard paths;
  TempDir assets{"generator-assets"};
  std::unique_ptr<Prefab> sectionPrefab = SectionPrefab(2, 1);
  LevelGenerator* generator = nullptr;
  SectionGenerator* sections = nullptr;
  std::vector<std::string> calls;  // what the generator announced, in order
  engine::Subscription onNew, onRemove;

  void SetUp() override {
    SectionTest::SetUp();
    engine::Paths::SetAssetsDir(assets.path());
    BlueprintHolder::Reset();
    assets.Write("Blueprints/worldPackInfo.json", LevelJson::Write(WorldPackInfo{1}));
    assets.Write("Blueprints/World000/worldInfo.json", LevelJson::Write(WorldInfo(0, false, false, false)));
    // Level 0 is a row of 3 tiles and level 1 a row of 4, so the block count shows which level was
    // built.
    for (int level = 0; level < 2; ++level)
      assets.Write("Blueprints/World000/Level" + std::to_string(level) + ".json",
                   *LevelJson::Write(*Row(3 + level, LevelInfo(0, level))));

    sections = MakeSectionGenerator(*sectionPrefab);
    // Created inactive, so that the prefab, parent, spawn position and callbacks are in place
    // before SetActive(true).
    auto* go = engine::GameObject::Create("LevelGenerator", nullptr, false);
    go->AddComponent<SectionGenerator>()->emptySectionPrefab = sectionPrefab.get();
    go->GetComponent<SectionGenerator>()->sectionParent = sections->sectionParent;
    generator = go->AddComponent<LevelGenerator>();
    // Away from the origin, so that a section left at a zero position would fail the position
    // check.
    generator->spawnPosition = {4, 2};
    generator->generateBackground = [this](Blueprint& b) { calls.push_back("background " + b.levelInfo.ToString()); };
    generator->clearBackground = [this] { calls.push_back("clear"); };
    go->SetActive(true);
    // The handlers capture this, so they must be dropped before the fixture goes.
    onNew = engine::Subscription(LevelGenerator::OnNewSection, [this](LevelSection* s) {
      calls.push_back("new " + s->gameObject().name());
    });
    onRemove = engine::Subscription(LevelGenerator::OnRemoveSection, [this] { calls.push_back("remove"); });
  }
  void TearDown() override {
    // Unsubscribing comes first, so that objects torn down later no longer write to calls.
    onNew.Reset();
    onRemove.Reset();
    LevelGenerator::currentLevelSource = nullptr;
    BlueprintHolder::Reset();
    SectionTest::TearDown();
  }
};

TEST_F(LevelGeneratorTest, BuildsTheLevelAtTheSpawnPositionAndMakesItCurrent) {
  engine::SequenceHandle handle = generator->BuildSection(0, 1);
  LevelSection* section = generator->currentSection();
  ASSERT_NE(section, nullptr);
  EXPECT_TRUE(handle.IsRunning());
  EXPECT_EQ(section->spawnedObjects().size(), 1u);  // the first block exists before it returns
  EXPECT_EQ(section->blueprint, BlueprintHolder::GetBlueprint(LevelInfo(0, 1)));
  EXPECT_EQ(engine::Vector2(section->transform().position()), (engine::Vector2{4, 2}));
  EXPECT_EQ(section->transform().parent(), &sections->sectionParent->transform());
  EXPECT_EQ(calls, (std::vector<std::string>{"background 1", "new World 0 / Level 1"}));
  RunUntilDone(handle);
  EXPECT_EQ(section->spawnedObjects().size(), 4u);
  EXPECT_EQ(log.Count(LogLevel::warning) + log.Count(LogLevel::error), 0u);
}

TEST_F(LevelGeneratorTest, BuildingOverACurrentSectionRemovesItMeanwhile) {
  RunUntilDone(generator->BuildSection(0, 0));
  LevelSection* old = generator->currentSection();
  calls.clear();

  engine::SequenceHandle building = generator->BuildSection(0, 1);
  EXPECT_TRUE(log.Contains(LogLevel::warning, "There was already a current section."));
  // The old section is cleared and announced as removed before the new background and section are
  // announced.
  EXPECT_EQ(calls, (std::vector<std::string>{"clear", "remove", "background 1", "new World 0 / Level 1"}));
  LevelSection* fresh = generator->currentSection();
  ASSERT_NE(fresh, old);
  // The old section's removal runs beside the new section's building.
  EXPECT_TRUE(old->isRemoving());
  EXPECT_TRUE(fresh->isBuilding());
  // One frame later both sequences still run, so neither waited for the other.
  RunFrames(1);
  EXPECT_TRUE(old->isRemoving());
  EXPECT_TRUE(fresh->isBuilding());
  RunUntilDone(building);
  EXPECT_FALSE(old->isRemoving());
  // The old section goes back to the pool instead of being destroyed, so the pointer to it can
  // still be used.
  EXPECT_TRUE(SimplePool::IsInPool(&old->gameObject()));
  EXPECT_TRUE(old->spawnedObjects().empty());
  EXPECT_EQ(fresh->spawnedObjects().size(), 4u);
  // The removal that ran at the same time must not have switched off blocks of the new section.
  for (SBlock* b : Blocks(*fresh)) EXPECT_TRUE(b->gameObject().activeInHierarchy());
}

TEST_F(LevelGeneratorTest, AMissingBlueprintBuildsNothing) {
  // No level 7 was written. The build gives up before anything is cleared, announced or cloned.
  engine::SequenceHandle handle = generator->BuildSection(0, 7);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(log.Contains(LogLevel::error, "Should have loaded a blueprint"));
  EXPECT_EQ(generator->currentSection(), nullptr);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(SimplePool::CloneCount(*sectionPrefab), 0);
}

TEST_F(LevelGeneratorTest, RemovingWithoutASectionStillClearsAndAnnounces) {
  // Without a section there is no handle, so a caller must test the optional before waiting on it.
  std::optional<engine::SequenceHandle> removal = generator->RemoveCurrentSection();
  EXPECT_FALSE(removal.has_value());
  EXPECT_EQ(calls, (std::vector<std::string>{"clear", "remove"}));
}

TEST_F(LevelGeneratorTest, RemovingTheCurrentSectionGivesItsRemovalToWaitOn) {
  RunUntilDone(generator->BuildSection(0, 0));
  // Kept now, because currentSection() is null as soon as the removal has started, while the
  // section itself is still being taken down.
  LevelSection* section = generator->currentSection();
  std::optional<engine::SequenceHandle> removal = generator->RemoveCurrentSection();
  ASSERT_TRUE(removal.has_value());
  EXPECT_EQ(generator->currentSection(), nullptr);
  EXPECT_TRUE(removal->IsRunning());
  RunUntilDone(*removal);
  EXPECT_TRUE(SimplePool::IsInPool(&section->gameObject()));
}

TEST_F(LevelGeneratorTest, BuildCurrentSectionBuildsTheCurrentLevel) {
  // BuildCurrentSection takes its world and level from this function.
  LevelGenerator::currentLevelSource = [] { return LevelInfo(0, 1); };
  RunUntilDone(generator->BuildCurrentSection());
  ASSERT_NE(generator->currentSection(), nullptr);
  EXPECT_EQ(generator->currentSection()->blueprint->levelInfo, LevelInfo(0, 1));
}

TEST_F(LevelGeneratorTest, GoingAwayAnnouncesTheCurrentBlueprint) {
  RunUntilDone(generator->BuildSection(0, 1));
  std::vector<std::shared_ptr<Blueprint>> unloaded;
  engine::Subscription s(LevelGenerator::OnUnloadLevelGenerator, [&](std::shared_ptr<Blueprint> b) { unloaded.push_back(b); });
  engine::Destroy(&generator->gameObject());
  // The section's parent goes in the same frame, yet the announcement must still carry the
  // blueprint.
  engine::Destroy(sections->sectionParent.Get());
  RunFrames(1);
  ASSERT_EQ(unloaded.size(), 1u);
  EXPECT_EQ(unloaded[0], BlueprintHolder::GetBlueprint(LevelInfo(0, 1)));
}

TEST_F(LevelGeneratorTest, GoingAwayWithoutASectionAnnouncesNone) {
  std::vector<std::shared_ptr<Blueprint>> unloaded;
  engine::Subscription s(LevelGenerator::OnUnloadLevelGenerator, [&](std::shared_ptr<Blueprint> b) { unloaded.push_back(b); });
  engine::Destroy(&generator->gameObject());
  RunFrames(1);
  // The event still fires once, with a null blueprint, so subscribers must allow for null.
  ASSERT_EQ(unloaded.size(), 1u);
  EXPECT_EQ(unloaded[0], nullptr);
}

}  // namespace
