/*
 * Checks that a replay survives being written as JSON and read again, both in memory and through a
 * file, and that bad input gives a message instead of a replay. Sample builds one file holding the
 * different kinds of event, and the round-trip tests compare what comes back with it. The refusal
 * tests feed hand-written JSON to FromJson and look for a fragment of the error text. The last
 * test covers the "world:level" names that segments use for their levels.
 */
#include "app/replay/ReplayFile.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace {

using Kind = ReplayEvent::Kind;

// Sets just the frame and the kind; the caller fills in the fields that its kind uses, and the
// others keep their defaults.
ReplayEvent Event(std::int64_t frame, Kind kind) {
  ReplayEvent e;
  e.frame = frame;
  e.kind = kind;
  return e;
}

// A file with every kind of event, in two segments.
ReplayFile Sample() {
  ReplayFile f;
  // A double has 53 bits of precision, so a seed that passed through one on its way to or from the
  // text would come back rounded.
  f.seed = 0xFEEDFACECAFEBEEFull;  // all 64 bits survive
  f.frameLength = 1.0f / 60.0f;
  f.screenWidth = 1080;
  f.screenHeight = 1920;
  f.dpi = 401.5f;
  ReplaySegment a;
  a.level = LevelInfo(1, 0);
  a.frames = 420;
  ReplayEvent e = Event(3, Kind::mouseMove);
  e.x = 270.25f, e.y = 480;
  a.events.push_back(e);
  // Event returns a new value each time, so the position, button or finger of the event before
  // does not leak into the next one.
  e = Event(3, Kind::mouseDown);
  e.x = 270.25f, e.y = 480, e.button = 1;
  a.events.push_back(e);
  e = Event(9, Kind::mouseUp);
  e.x = 300, e.y = 200.5f, e.button = 3, e.fromTouch = true;
  a.events.push_back(e);
  e = Event(10, Kind::fingerDown);
  // Finger ids may be negative. 0.9 has no exact binary form, so the text needs enough digits to
  // give the same float back.
  e.finger = -7, e.x = 0.125f, e.y = 0.9f, e.pressure = 0.5f;
  a.events.push_back(e);
  e = Event(11, Kind::fingerMove);
  e.finger = -7, e.x = 0.2f, e.y = 0.1f;
  a.events.push_back(e);
  e = Event(12, Kind::fingerUp);
  // This id does not fit in 32 bits, so narrowing it anywhere on the way would show up as a
  // difference.
  e.finger = 1234567890123ll, e.x = 1, e.y = 0;
  a.events.push_back(e);
  e = Event(20, Kind::keyDown);
  e.key = SDLK_SPACE;
  a.events.push_back(e);
  e = Event(21, Kind::keyUp);
  e.key = 0x4000004F;  // a key named by its scancode (right arrow)
  a.events.push_back(e);
  ReplaySegment b;
  b.level = LevelInfo(12, 34);
  b.frames = 5;
  e = Event(0, Kind::padAxis);
  // The lowest value a signed 16-bit axis can have, at the very edge of what the reader must
  // accept.
  e.axis = 1, e.value = -32768, e.pad = 1;
  b.events.push_back(e);
  e = Event(1, Kind::padButtonDown);
  e.button = 0;
  b.events.push_back(e);
  e = Event(4, Kind::padButtonUp);
  e.button = 20, e.pad = 2;
  b.events.push_back(e);
  // The last segment has no events, so an empty list makes the round trip too.
  f.segments = {a, b, ReplaySegment{LevelInfo(0, 0), PlayType::story, -1, 0, {}, {}}};
  return f;
}

TEST(ReplayFileTest, EveryEventKindSurvivesTheRoundTrip) {
  ReplayFile f = Sample();
  std::string error;
  std::optional<ReplayFile> back = ReplayFile::FromJson(f.ToJson(), &error);
  ASSERT_TRUE(back.has_value()) << error;
  EXPECT_EQ(*back, f);
  // Writing the loaded copy must give the same text again, so loading and saving a replay
  // repeatedly does not change it.
  EXPECT_EQ(back->ToJson(), f.ToJson());
  // Sample sets neither the version nor the format, so these two checks cover values that the
  // replay code supplies itself.
  EXPECT_EQ(back->version, MULLOOP_VERSION);
  EXPECT_EQ(back->format, ReplayFile::FORMAT);
}

TEST(ReplayFileTest, SavesAtomicallyAndLoadsTheSameFile) {
  TempDir dir("replay-file");
  // The "runs" folder is not made here, so Save has to create the missing parent before it can
  // write.
  auto path = dir.path() / "runs" / ("one" + std::string(ReplayFile::EXTENSION));
  std::string error;
  ASSERT_TRUE(Sample().Save(path, &error)) << error;
  // After a successful save nothing may be left under the final name with ".tmp" added.
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
  std::optional<ReplayFile> back = ReplayFile::Load(path, &error);
  ASSERT_TRUE(back.has_value()) << error;
  EXPECT_EQ(*back, Sample());
  // The text is meant to be read: the header's names and the levels as W:L.
  std::string text = dir.Read("runs/one.replay");
  // The seed is 0xFEEDFACECAFEBEEF in decimal, and 0.016666668 is 1/60 as a float. These fragments
  // pin the spacing as well as the values: the header has a space after each colon, while an event
  // is written compactly.
  for (const char* part : {"\"format\": 2", "\"seed\": 18369614221190020847", "\"frameLength\": 0.016666668",
                           "\"level\": \"12:34\"", "{\"frame\":0,\"type\":\"padAxis\",\"pad\":1,\"axis\":1,\"value\":-32768}"})
    EXPECT_NE(text.find(part), std::string::npos) << part;
}

TEST(ReplayFileTest, EventsComeInFrameOrderOrTheFileIsRefused) {
  // The text stops inside the event list. Each use below adds its events and then closes the list,
  // the segment, the segment list and the document.
  const std::string head = R"({"format":1,"version":"0","seed":1,"frameLength":0.02,"screenWidth":10,"screenHeight":20,
    "dpi":100,"segments":[{"level":"0:1","frames":9,"events":[)";
  std::string error;
  auto f = ReplayFile::FromJson(head + R"(
      {"frame":2,"type":"keyUp","key":32},{"frame":5,"type":"keyDown","key":32},{"frame":5,"type":"keyUp","key":97}]}]})",
                                &error);
  ASSERT_TRUE(f.has_value()) << error;
  ASSERT_EQ(f->segments.size(), 1u);
  const auto& events = f->segments[0].events;
  // Frame 5 appears twice here, which is allowed: frames may repeat but may not go back.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].frame, 2);
  EXPECT_EQ(events[1].key, 32);  // equal frames keep their order
  EXPECT_EQ(events[2].key, 97);
  EXPECT_EQ(f->segments[0].level, LevelInfo(0, 1));
  EXPECT_FLOAT_EQ(f->frameLength, 0.02f);

  // A list out of order was not written by the game: feeding it in any order would be a guess.
  EXPECT_FALSE(ReplayFile::FromJson(head + R"(
      {"frame":5,"type":"keyDown","key":32},{"frame":2,"type":"keyUp","key":32}]}]})",
                                    &error)
                   .has_value());
  // Segments and events are counted from zero in messages, so event 1 is the second in the list,
  // the one whose frame 2 follows frame 5.
  EXPECT_NE(error.find("segment 0 event 1: events out of order (frame 2 after frame 5)"), std::string::npos) << error;
}

TEST(ReplayFileTest, AWholeRunSurvivesTheRoundTripBesideTheLevels) {
  ReplayFile f = Sample();
  f.run = ReplayRun{};
  f.run->frames = 900;
  // The settings and the progress are held as JSON text. They are spelled compactly here because
  // the check on the written text below looks for the settings in exactly this form.
  f.run->settings = R"({"invert":1,"music":0.5})";
  f.run->progress = R"({"currentLevel":{"levelNum":3,"worldNum":1}})";
  // Frames count from zero, so 899 is the last frame of a run of 900 and both ends of the run
  // carry an event.
  f.run->events = {Event(0, Kind::keyDown), Event(899, Kind::keyUp)};
  f.run->events[0].key = f.run->events[1].key = SDLK_ESCAPE;
  std::string text = f.ToJson();
  std::string error;
  auto back = ReplayFile::FromJson(text, &error);
  ASSERT_TRUE(back.has_value()) << error;
  EXPECT_EQ(*back, f);
  // The run comes first, its state on its line.
  EXPECT_NE(text.find(R"("segments": [
    {"kind": "run", "frames": 900, "settings": {"invert":1,"music":0.5}, "progress": {"currentLevel")"),
            std::string::npos)
      << text;
  // A run started on a level says which, and how it was played.
  f.run->level = LevelInfo(2, 7);
  // A play type other than story is used so that losing it on the way would make the comparison
  // below fail.
  f.run->playType = PlayType::challenge;
  back = ReplayFile::FromJson(f.ToJson(), &error);
  ASSERT_TRUE(back.has_value()) << error;
  EXPECT_EQ(*back, f);
  // The level is optional. Clearing it and going back to story play leaves the missing progress as
  // the one thing the last part changes.
  f.run->level.reset();
  f.run->playType = PlayType::story;
  // Without a progress file the run says so.
  f.run->progress.clear();
  // An empty progress text is written as JSON null and must be read back as empty, not as the word
  // null.
  back = ReplayFile::FromJson(f.ToJson(), &error);
  ASSERT_TRUE(back.has_value()) << error;
  EXPECT_EQ(back->run->progress, "");
  EXPECT_NE(f.ToJson().find("\"progress\": null"), std::string::npos);
}

TEST(ReplayFileTest, BadDocumentsAreMessagesNotCrashes) {
  // The header fields stand without braces so that they can be wrapped with a segment list, or
  // with nothing to test a document that has none. Format 1 matters too: a run segment in such a
  // file is refused.
  const std::string head =
      R"("format":1,"version":"0.1.0","seed":3,"frameLength":0.016666668,"screenWidth":540,"screenHeight":960,"dpi":150)";
  auto withSegments = [&](const std::string& segments) { return "{" + head + ",\"segments\":" + segments + "}"; };
  // Places one event in an otherwise good segment of ten frames, so a refusal comes from that
  // event.
  auto withEvent = [&](const std::string& event) {
    return withSegments(R"([{"level":"1:0","frames":10,"events":[)" + event + "]}]");
  };
  // The message is a fragment that the error must contain, not the whole of it.
  struct Case {
    std::string text;
    std::string message;
  };
  // Several values sit just past a limit: format 3 is one above the newest accepted, mouse button
  // 0 is one below the first, and 40000 exceeds the 16-bit maximum of 32767. Others are numbers a
  // float cannot hold, such as 1e39 against a maximum of about 3.4e38. The reader must refuse
  // these before converting them.
  const Case cases[] = {
      {"", "not valid JSON"},
      {"{\"format\":1,", "not valid JSON"},
      {"[]", "not a JSON object"},
      {"{" + head + "}", "missing \"segments\" list"},
      {R"({"format":3,"version":"9","seed":1,"frameLength":0.1,"screenWidth":1,"screenHeight":1,"dpi":1,"segments":[]})",
       "format 3 is newer"},
      {"{\"format\":1,\"version\":\"0", "the file is truncated"},
      {withSegments(R"([{"kind":"run","frames":1,"settings":{}}])"), "segment 0: a run segment needs format 2"},
      {withSegments(R"([{"kind":"demo","frames":1}])"), "segment 0: bad \"kind\""},
      {R"({"format":2,"version":"1","seed":1,"frameLength":0.1,"screenWidth":1,"screenHeight":1,"dpi":1,"segments":[
         {"kind":"run","level":"x","frames":1,"settings":{}}]})", "segment 0: bad \"level\""},
      {R"({"format":1,"version":"1","seed":1,"frameLength":1e-30,"screenWidth":1,"screenHeight":1,"dpi":1,"segments":[]})",
       "\"frameLength\" is out of range"},
      {R"({"format":1,"version":"1","seed":1,"frameLength":0.1,"screenWidth":1,"screenHeight":1,"dpi":1e300,"segments":[]})",
       "\"dpi\" is out of range"},
      {withEvent(R"({"frame":1,"type":"fingerDown","finger":1,"x":0.5,"y":1e39})"), "\"y\" is out of range"},
      {withEvent(R"({"frame":1,"type":"fingerDown","finger":1,"x":0.5,"y":0.5,"pressure":-1})"),
       "\"pressure\" is out of range"},
      {R"({"format":1,"seed":1,"frameLength":0.1,"screenWidth":1,"screenHeight":1,"dpi":1,"segments":[]})",
       "missing \"version\""},
      {R"({"format":1,"version":"1","seed":-1,"frameLength":0.1,"screenWidth":1,"screenHeight":1,"dpi":1,"segments":[]})",
       "\"seed\" is out of range"},
      {R"({"format":1,"version":"1","seed":1,"frameLength":0,"screenWidth":1,"screenHeight":1,"dpi":1,"segments":[]})",
       "\"frameLength\" is out of range"},
      {R"({"format":1,"version":"1","seed":1,"frameLength":0.1,"screenWidth":0,"screenHeight":1,"dpi":1,"segments":[]})",
       "\"screenWidth\" is out of range"},
      {R"({"format":1,"version":"1","seed":1,"frameLength":0.1,"screenWidth":1,"screenHeight":1,"dpi":"x","segments":[]})",
       "\"dpi\" is not a number"},
      {withSegments(R"([{"frames":1}])"), "segment 0: missing \"level\""},
      {withSegments(R"([{"level":"1","frames":1}])"), "segment 0: bad level \"1\""},
      {withSegments(R"([{"level":"a:1","frames":1}])"), "bad level \"a:1\""},
      {withSegments(R"([{"level":"-1:0","frames":1}])"), "bad level \"-1:0\""},
      {withSegments(R"([{"level":"1:2:3","frames":1}])"), "bad level \"1:2:3\""},
      {withSegments(R"([{"level":"1:0"}])"), "segment 0: missing \"frames\""},
      {withSegments(R"([{"level":"1:0","frames":1,"events":{}}])"), "\"events\" is not a list"},
      {withEvent(R"({"frame":1,"type":"jump"})"), "segment 0 event 0: unknown event type \"jump\""},
      {withEvent(R"({"frame":1})"), "missing \"type\""},
      {withEvent(R"({"type":"keyDown","key":32})"), "missing \"frame\""},
      {withEvent(R"({"frame":-1,"type":"keyDown","key":32})"), "\"frame\" is out of range"},
      {withEvent(R"({"frame":1.5,"type":"keyDown","key":32})"), "\"frame\" is not a whole number"},
      {withEvent(R"({"frame":1,"type":"mouseDown","x":1,"y":2})"), "missing \"button\""},
      {withEvent(R"({"frame":1,"type":"mouseDown","x":1,"y":2,"button":0})"), "\"button\" is out of range"},
      {withEvent(R"({"frame":1,"type":"mouseMove","x":"1","y":2})"), "\"x\" is not a number"},
      {withEvent(R"({"frame":1,"type":"fingerDown","x":0.5,"y":0.5})"), "missing \"finger\""},
      {withEvent(R"({"frame":1,"type":"padAxis","axis":9,"value":0})"), "\"axis\" is out of range"},
      {withEvent(R"({"frame":1,"type":"padAxis","axis":0,"value":40000})"), "\"value\" is out of range"},
      {withEvent(R"({"frame":1,"type":"padButtonUp"})"), "missing \"button\""},
      {withEvent("7"), "segment 0 event 0: not an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh string for each case keeps the message of the previous one from passing for this
    // one.
    std::string error;
    EXPECT_FALSE(ReplayFile::FromJson(c.text, &error).has_value());
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(ReplayFileTest, MissingAndUnwritableFilesAreMessages) {
  TempDir dir("replay-file");
  std::string error;
  EXPECT_FALSE(ReplayFile::Load(dir.path() / "none.replay", &error).has_value());
  EXPECT_NE(error.find("Replay " + (dir.path() / "none.replay").string() + " couldn't be read"), std::string::npos)
      << error;

  // Format 1 is accepted, so reading goes on to the version and stops there; the message shows
  // that Load puts its own words in front of the reason from parsing.
  dir.Write("bad.replay", "{\"format\":1}");
  EXPECT_FALSE(ReplayFile::Load(dir.path() / "bad.replay", &error).has_value());
  EXPECT_NE(error.find("refused: replay: missing \"version\""), std::string::npos) << error;

  // A directory stands where the file should go.
  std::filesystem::create_directories(dir.path() / "taken.replay");
  // A file cannot replace a directory, so this makes the write fail without depending on
  // permissions.
  EXPECT_FALSE(Sample().Save(dir.path() / "taken.replay", &error));
  EXPECT_NE(error.find("Replay couldn't be written to"), std::string::npos) << error;
}

TEST(ReplayFileTest, LevelNamesAreWorldColonLevel) {
  EXPECT_EQ(LevelName(LevelInfo(1, 15)), "1:15");
  // Parsing is the reverse of LevelName: "1:15" gives world 1, level 15 and back.
  EXPECT_EQ(ParseLevelName("1:15"), LevelInfo(1, 15));
  EXPECT_EQ(ParseLevelName("0:0"), LevelInfo(0, 0));
  // The whole text must be two numbers with one colon between them. The entries with a leading or
  // trailing space catch a parser that skips blanks, and "1:2:3" one that stops after the second
  // number.
  for (const char* bad : {"", ":", "1:", ":1", "1", "1:x", "x:1", "-1:2", "1:-2", "1:2:3", " 1:2", "1:2 "})
    EXPECT_FALSE(ParseLevelName(bad).has_value()) << bad;
}

}  // namespace
