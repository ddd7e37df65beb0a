/*
 * Runs the static localization manager from a language choice through term lookup to the filled-in
 * text, on the game's own language files and once on a small set written to a temporary folder.
 * The chosen language, the loaded terms and the parameter providers are all static, so the fixture
 * loads them afresh before each of its tests and puts them back afterwards. A counter on the
 * localize event shows when live texts are told to look their terms up again. The last test also
 * lays text out, because its rule about French punctuation only shows where a line breaks.
 */
#include "platform/LocalizationManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Typesetter.h"
#include "engine/storage/StoredSettings.h"
#include "platform/MyLocalizationManager.h"
#include "support/EngineTest.h"
#include "support/PathsGuard.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

class LocalizationTest : public EngineTest {
 protected:
  // The order matters: the settings must be reread from the temporary folder before Load, because
  // Load takes the stored language from them. Subscribing last keeps anything Load announces out
  // of the count.
  void SetUp() override {
    EngineTest::SetUp();
    Paths::SetUserDataDir(_data.path());
    StoredSettings::Reload();
    LocalizationManager::Load();
    _relocalized = Subscription(LocalizationManager::OnLocalizeEvent, [this] { ++_localizeCount; });
  }
  void TearDown() override {
    // Both providers are static and would outlive the test, so a later one would find a level
    // number it never set.
    MyLocalizationManager::currentLevelNum = nullptr;
    MyLocalizationManager::totalPercentage = nullptr;
    EngineTest::TearDown();
    // The callback captures this test object, so it goes before the Load below can announce
    // anything.
    _relocalized.Reset();
    // The empty path drops the folder a test may have pointed to. The Load after it must come
    // second, so that the next test doesn't start with the two languages of the fallback test.
    Paths::SetAssetsDir({});
    LocalizationManager::Load();
  }

  PathsGuard _guard;
  TempDir _data{"localization"};
  Subscription _relocalized;
  int _localizeCount = 0;
};

// A language can be chosen by its code or by its own name: "de" and "Français" both work. What
// gets stored is the code either way, so "Français" is kept as "fr".
TEST_F(LocalizationTest, ThePlayerCanPickEnglishGermanOrFrench) {
  EXPECT_EQ(LocalizationManager::GetAllLanguages(), (std::vector<std::string>{"English", "Deutsch", "Français"}));
  struct Case {
    const char* choice;
    const char* code;
    const char* play;
  };
  for (Case c : {Case{"de", "de", "Spielen"}, Case{"Français", "fr", "Jouer"}, Case{"English", "en", "Play"}}) {
    _localizeCount = 0;
    ASSERT_TRUE(LocalizationManager::SetCurrentLanguage(c.choice));
    EXPECT_EQ(LocalizationManager::currentLanguageCode(), c.code);
    EXPECT_EQ(LocalizationManager::Translate("Menu/Play"), c.play);
    EXPECT_EQ(_localizeCount, 1) << "every live text looks its term up again";
    EXPECT_EQ(StoredSettings::GetString("language"), c.code);
  }
}

TEST_F(LocalizationTest, EveryLanguageHasEveryTermAndTheSameParameters) {
  std::vector<std::string> terms = LocalizationManager::GetTermsList();
  // With an empty term list the loop below would pass without checking anything.
  EXPECT_GT(terms.size(), 50u);
  for (const auto& lang : LocalizationManager::languages()) {
    for (const std::string& term : terms) EXPECT_TRUE(LocalizationManager::HasTerm(term, lang.code)) << lang.code << ": " << term;
  }
  for (const char* code : {"en", "de", "fr"}) {
    LocalizationManager::SetCurrentLanguage(code);
    // No provider is attached in this test, so Translate leaves the placeholder in the text as it
    // stands. A translation that lost or misspelled it could never show the number.
    EXPECT_NE(LocalizationManager::Translate("Level/Title").find("{[LEVEL_NUM]}"), std::string::npos) << code;
    EXPECT_NE(LocalizationManager::Translate("Stats/Progress").find("{[PROGRESS]}"), std::string::npos) << code;
  }
}

TEST_F(LocalizationTest, AnUnknownLanguageLeavesTheChoiceAlone) {
  LocalizationManager::SetCurrentLanguage("de");
  // The switch to German raised the event itself, so the count starts over before the refused one.
  _localizeCount = 0;
  LogCapture log;
  EXPECT_FALSE(LocalizationManager::SetCurrentLanguage("Klingon"));
  EXPECT_TRUE(log.Contains(LogLevel::warning, "Unknown language: Klingon"));
  EXPECT_EQ(LocalizationManager::currentLanguageCode(), "de");
  EXPECT_EQ(_localizeCount, 0);
}

TEST_F(LocalizationTest, TheStoredChoiceIsUsedAtTheNextStart) {
  StoredSettings::SetString("language", "fr");
  LocalizationManager::Load();
  EXPECT_EQ(LocalizationManager::currentLanguage(), "Français");
  StoredSettings::SetString("language", "xx");
  LocalizationManager::Load();
  // Only the unknown code is ruled out; which language is taken instead is left open here.
  EXPECT_NE(LocalizationManager::currentLanguageCode(), "xx");
}

// The lookup goes from the current language to English to the term itself. With Dutch chosen, "A"
// is found at once, "B" is missing there and comes from English as "Banana", and "C" is in neither
// file.
TEST_F(LocalizationTest, MissingTranslationsFallBackToEnglishThenToTheTerm) {
  TempDir assets{"assets"};
  assets.Write("Localization/en.json", R"({"code": "en", "name": "English", "order": 0, "terms": {"A": "Apple", "B": "Banana"}})");
  assets.Write("Localization/nl.json", R"({"code": "nl", "name": "Nederlands", "order": 1, "terms": {"A": "Appel"}})");
  // The JSON breaks off after "terms", so it can't be parsed. Load must log an error for this
  // file, leave it out of the languages and still succeed with the other two.
  assets.Write("Localization/zz.json", R"({"code": "zz", "terms": )");
  Paths::SetAssetsDir(assets.path());
  LogCapture log;
  ASSERT_TRUE(LocalizationManager::Load());
  EXPECT_TRUE(log.Contains(LogLevel::error, "Localization file is malformed: Localization/zz"));
  EXPECT_EQ(LocalizationManager::GetAllLanguages(), (std::vector<std::string>{"English", "Nederlands"}));
  LocalizationManager::SetCurrentLanguage("nl");
  EXPECT_EQ(LocalizationManager::Translate("A"), "Appel");
  EXPECT_EQ(LocalizationManager::Translate("B"), "Banana");
  // GetTranslation reports a missing term as no value, while Translate always has something to
  // draw and hands back the term.
  EXPECT_EQ(LocalizationManager::GetTranslation("C"), std::nullopt);
  EXPECT_EQ(LocalizationManager::Translate("C"), "C");
  EXPECT_EQ(LocalizationManager::Translate("C"), "C");
  // The term was asked for three times but is logged once, so a text that looks it up again and
  // again doesn't flood the log.
  EXPECT_EQ(log.Count(LogLevel::warning), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::warning, "Missing localization term: C"));
}

TEST_F(LocalizationTest, TheGameFillsInTheLevelNumberAndTheProgress) {
  LocalizationManager::SetCurrentLanguage("en");
  // The provider counts levels from zero and the text from one, so 4 is shown as "Level 5". The
  // fraction 0.456 is 45.6 percent and rounds to 46; the percent sign comes from the translated
  // text.
  MyLocalizationManager::currentLevelNum = [] { return 4; };
  MyLocalizationManager::totalPercentage = [] { return 0.456f; };
  // Setting the provider functions isn't enough: the component has to exist before the manager
  // asks it for values.
  EXPECT_EQ(LocalizationManager::Translate("Level/Title"), "Level {[LEVEL_NUM]}") << "no provider yet";
  _localizeCount = 0;
  GameObject* holder = GameObject::Create("Localization");
  holder->AddComponent<MyLocalizationManager>();
  EXPECT_EQ(_localizeCount, 1) << "texts are localized again once the parameters are there";
  EXPECT_EQ(LocalizationManager::Translate("Level/Title"), "Level 5");
  EXPECT_EQ(LocalizationManager::Translate("Stats/Progress"), "46%");
  LocalizationManager::SetCurrentLanguage("fr");
  EXPECT_EQ(LocalizationManager::Translate("Level/Title"), "Niveau 5");
  EXPECT_EQ(LocalizationManager::ApplyParameters("{[NOPE]} {[LEVEL_NUM]}"), "{[NOPE]} 5") << "unknown ones stay";
  Destroy(holder);
  // The frame lets the destroy take effect; after it the component no longer answers and the
  // placeholder stays.
  RunFrames(1);
  EXPECT_EQ(LocalizationManager::ApplyParameters("{[LEVEL_NUM]}"), "{[LEVEL_NUM]}");
}

// Values are rounded to whole percents with halves going up: 0.125 is 12.5 and gives 13, 0.004 is
// 0.4 and gives 0. There is no cap at the top, so 1.1 gives 110, but negative values and NaN give
// 0.
TEST(MyLocalizationManagerTest, ProgressIsAWholePercentageWithoutSign) {
  const std::pair<float, const char*> cases[] = {
      {0.0f, "0"}, {0.456f, "46"}, {0.004f, "0"}, {0.125f, "13"}, {0.999f, "100"}, {1.1f, "110"}, {-0.2f, "0"}, {NAN, "0"}};
  for (const auto& [fraction, text] : cases) EXPECT_EQ(MyLocalizationManager::FormatProgress(fraction), text) << fraction;
  // The parameter lookup needs no game object, so a bare instance will do.
  MyLocalizationManager m;
  EXPECT_EQ(m.GetParameterValue("LEVEL_NUM"), std::nullopt) << "nothing to tell before the level flow says";
  MyLocalizationManager::currentLevelNum = [] { return 0; };
  EXPECT_EQ(m.GetParameterValue("LEVEL_NUM"), "1");
  EXPECT_EQ(m.GetParameterValue("level_num"), std::nullopt);
  // This test has no fixture to clear the static provider, so it does so itself.
  MyLocalizationManager::currentLevelNum = nullptr;
}

// French sets "!", "?", ":" and ";" after a space; a plain space there lets the line wrap before
// the mark and leaves it alone on the next line (the menu's tagline did), so it is a no-break one.
TEST_F(LocalizationTest, FrenchPunctuationNeverStartsALine) {
  ASSERT_TRUE(LocalizationManager::SetCurrentLanguage("fr"));
  int marks = 0;
  for (const std::string& term : LocalizationManager::GetTermsList()) {
    std::string text = LocalizationManager::Translate(term);
    for (size_t i = 1; i < text.size(); ++i) {
      // The search goes byte by byte, which is fine for UTF-8: the bytes of a multi-byte character
      // are all above the ASCII range and can't be taken for one of these marks.
      if (std::string_view("!?:;").find(text[i]) == std::string_view::npos) continue;
      EXPECT_NE(text[i - 1], ' ') << term << ": " << text;
      // The no-break space takes two bytes in UTF-8, so the two bytes before the mark are
      // compared, and the mark must be at index 2 or later.
      if (i >= 2 && text.compare(i - 2, 2, "\u00a0") == 0) ++marks;
    }
  }
  EXPECT_GT(marks, 20) << "the no-break space is there, not just the plain one gone";
  // In a box that holds the tagline just without its mark, the mark takes its word along to the
  // next line, so the widest line is the shorter first one, not the whole text without the mark.
  std::string tagline = LocalizationManager::Translate("Menu/Tagline");
  ASSERT_TRUE(tagline.ends_with("\u00a0!"));
  std::string bare = tagline.substr(0, tagline.size() - std::string("\u00a0!").size());
  TextStyle style;
  style.font = "Comfortaa";
  style.fontSize = 40;
  Vector2 oneLine = Typesetter::Measure(bare, style);
  // One unit of slack keeps rounding from wrapping the bare text, and the assertion below makes
  // sure it still takes a single line.
  float width = oneLine.x + 1;
  ASSERT_EQ(Typesetter::Measure(bare, style, width).y, oneLine.y);
  Vector2 wrapped = Typesetter::Measure(tagline, style, width);
  EXPECT_GT(wrapped.y, oneLine.y);
  // If the mark wrapped alone, the first line would still hold the whole bare text and be about as
  // wide as oneLine. When the last word goes along, the first line is shorter by that word, here
  // by more than one font size, 40 units.
  EXPECT_LT(wrapped.x, oneLine.x - style.fontSize) << "the mark went to the next line alone";
}

}  // namespace
