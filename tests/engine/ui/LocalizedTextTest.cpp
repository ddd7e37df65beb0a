/*
 * Checks that localized texts show their term through a translator function and update when the
 * language changes. A language change raises an event, the fixture's subscription answers it by
 * relocalizing the texts, and the new wording is there at once, without running a frame.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/core/Event.h"
#include "engine/storage/Paths.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Text.h"
#include "platform/LocalizationManager.h"
#include "support/PathsGuard.h"
#include "support/TempDir.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The game's localization library plugged into the UI's localized texts, as the game does.
class LocalizedTextTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    // The temporary folder is set before settings and languages are loaded, so both loads run with
    // it in place. English is then chosen explicitly, whatever language the load came up with.
    Paths::SetUserDataDir(_data.path());
    StoredSettings::Reload();
    LocalizationManager::Load();
    LocalizationManager::SetCurrentLanguage("en");
    LocalizedText::translator = [](const std::string& term) { return LocalizationManager::Translate(term); };
    _relocalize = Subscription(LocalizationManager::OnLocalizeEvent, [] { LocalizedText::RelocalizeAll(); });
    canvas = MakeCanvas();
  }
  void TearDown() override {
    // The translator is static and would outlive the fixture, so it is cleared here along with the
    // subscription.
    _relocalize.Reset();
    LocalizedText::translator = nullptr;
    UITest::TearDown();
    LocalizationManager::Load();
  }
  Text* Label(const std::string& term) {
    auto* text = RectTransform::Create("Label", &canvas->transform())->gameObject().AddComponent<Text>();
    text->gameObject().AddComponent<LocalizedText>()->SetTerm(term);
    return text;
  }

  // Members are destroyed in reverse order, so the guard outlives the temporary folder, and both
  // are still there during TearDown.
  PathsGuard _guard;
  TempDir _data{"localized-text"};
  Subscription _relocalize;
  Canvas* canvas = nullptr;
};

TEST_F(LocalizedTextTest, ShowsTheTermInTheCurrentLanguageAndFollowsChanges) {
  Text* play = Label("Menu/Play");
  Text* back = Label("Menu/Back");
  EXPECT_EQ(play->text(), "Play");
  ASSERT_TRUE(LocalizationManager::SetCurrentLanguage("de"));
  EXPECT_EQ(play->text(), "Spielen");
  EXPECT_EQ(back->text(), "Zurück");
  // A disabled text catches up when it is enabled again.
  back->GetComponent<LocalizedText>()->SetEnabled(false);
  // The disabled text misses this change and keeps its German wording.
  LocalizationManager::SetCurrentLanguage("fr");
  EXPECT_EQ(play->text(), "Jouer");
  EXPECT_EQ(back->text(), "Zurück");
  back->GetComponent<LocalizedText>()->SetEnabled(true);
  EXPECT_NE(back->text(), "Zurück");
  EXPECT_EQ(back->text(), LocalizationManager::Translate("Menu/Back"));
  // Changing the term shows the new one at once.
  play->GetComponent<LocalizedText>()->SetTerm("Menu/Settings");
  EXPECT_EQ(play->text(), LocalizationManager::Translate("Menu/Settings"));
}

TEST_F(LocalizedTextTest, WithoutATranslatorTheTermShows) {
  LocalizedText::translator = nullptr;
  EXPECT_EQ(Label("Menu/Play")->text(), "Menu/Play");
}

}  // namespace
