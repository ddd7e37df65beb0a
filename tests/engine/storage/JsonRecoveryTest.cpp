#include "engine/storage/JsonRecovery.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace {

using nlohmann::json;
using engine::RecoverJsonObjectMembers;

// A settings file as the store writes it: one member per line, a progress document inside a
// string, a tagged float, text with escapes.
json Settings() {
  return json{{"NewChallengeHearts", 1},
              {"Progress", R"({"progresses":[{"levelInfo":{"worldNum":1,"levelNum":0}}],"currentLevel":{"worldNum":1,"levelNum":1}})"},
              {"effects", 25.0},
              {"language", "de"},
              {"music", 40.5},
              {"name", "a \"quoted\", {braced} name\n"},
              {"nan", {{"float", "nan"}}},
              {"timer", 1}};
}

TEST(JsonRecovery, AnUndamagedObjectComesBackWhole) {
  for (int indent : {-1, 2}) {
    std::string text = Settings().dump(indent);
    EXPECT_EQ(RecoverJsonObjectMembers(text, 32), Settings()) << text;
  }
}

// Every single damaged byte, whatever it is turned into, costs at most the member it sits in
// and one neighbour, and no member comes back with a value it did not have.
TEST(JsonRecovery, OneDamagedByteCostsAtMostTwoMembers) {
  const json original = Settings();
  const std::string good = original.dump(2);
  for (size_t at = 0; at < good.size(); ++at) {
    for (char bad : {'x', '"', ',', '}', '\n', '\0', '\\', '\xff'}) {
      if (good[at] == bad) continue;
      std::string text = good;
      text[at] = bad;
      json recovered = RecoverJsonObjectMembers(text, 32);
      size_t kept = 0;
      for (auto& [key, value] : original.items()) {
        if (!recovered.contains(key)) continue;
        ++kept;
        // A damaged digit or letter inside a value reads as another valid value; that member is
        // the damaged one. Every other member must be exactly as written.
        size_t begin = good.find("\"" + key + "\"");
        size_t end = good.find("\n  \"", begin + 1);  // where the next member's line starts
        if (at < begin || at >= end) { EXPECT_EQ(recovered[key], value) << "byte " << at << " -> " << int(bad); }
      }
      EXPECT_GE(kept + 2, original.size()) << "byte " << at << " -> " << int(bad) << ": " << recovered.dump();
    }
  }
}

TEST(JsonRecovery, CutShortKeepsWhatCameBefore) {
  const std::string good = Settings().dump(2);
  size_t music = good.find("\"music\"");
  json recovered = RecoverJsonObjectMembers(good.substr(0, music + 10), 32);
  EXPECT_EQ(recovered.size(), 4u) << recovered.dump();
  EXPECT_EQ(recovered["language"], "de");
  EXPECT_FALSE(recovered.contains("music"));
}

TEST(JsonRecovery, ValuesNestedTooDeepAreLeftOut) {
  std::string deep = std::string(100000, '[') + std::string(100000, ']');
  json recovered = RecoverJsonObjectMembers(R"({"a": 1, "deep": )" + deep + R"(, "b": [[2]]})", 32);
  EXPECT_EQ(recovered, (json{{"a", 1}, {"b", {{2}}}}));
}

TEST(JsonRecovery, TextWithoutAnObjectGivesNothing) {
  for (const char* text : {"", "garbage", "[1, 2]", "\"text\"", "{", "}"})
    EXPECT_EQ(RecoverJsonObjectMembers(text, 32), json::object()) << text;
}

}  // namespace
