/*
 * Turns the program's arguments into CommandLineOptions by looking each one up in a single table,
 * which also supplies the usage text, so a new row is both parsed and listed in the help.
 * ParseCommandLine walks the arguments from left to right, settles where a value comes from and
 * hands it to the row's function, which checks and stores it. Combinations of options are judged
 * after the walk, so their order on the command line makes no difference. The first problem ends
 * parsing with an error text and default options.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <functional>
#include <sstream>

#include "platform/FeaturesManager.h"

namespace {

// One row of the table. argument decides how the parser treats a value: null refuses one, a
// leading '[' makes it optional, and other text requires one and names it in messages.
struct OptionSpec {
  const char* name;
  const char* argument;  // nullptr for flags; "[X]" when the value may be left out
  const char* help;
  std::function<bool(CommandLineOptions&, const std::string&)> apply;  // false: bad argument
};

// The whole string must be the number: from_chars skips no spaces and takes no plus sign, and the
// end check turns down "12x". Empty and out-of-range text fail as well. out may be written even on
// failure, as 12 is for "12x".
template <typename T>
bool ParseNumber(const std::string& s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// "W:L", both whole numbers from 0.
std::optional<LevelInfo> ParseLevel(const std::string& v) {
  auto colon = v.find(':');
  if (colon == std::string::npos) return std::nullopt;
  // Signed types let "-1:0" parse, so the range check has to refuse it. "2:5" gives world 2, level
  // 5, while "2:5:1" fails because "5:1" is not a number.
  std::int32_t world = 0, level = 0;
  if (!ParseNumber(v.substr(0, colon), world) || !ParseNumber(v.substr(colon + 1), level) || world < 0 || level < 0)
    return std::nullopt;
  return LevelInfo(world, level);
}

// Built on the first call and kept for the run, so the parser's pointers into it stay valid. Flag
// rows return the value of their assignment, which is true; a row written as !(field = v).empty()
// refuses an empty value.
const std::vector<OptionSpec>& Options() {
  static const std::vector<OptionSpec> specs = {
      {"--headless", nullptr, "run without a window, with a fixed frame length",
       [](CommandLineOptions& o, const std::string&) { return o.headless = true; }},
      {"--frames", "N", "stop after N frames",
       [](CommandLineOptions& o, const std::string& v) { return ParseNumber(v, o.frames) && o.frames >= 0; }},
      {"--seed", "S", "seed of the game's random numbers",
       [](CommandLineOptions& o, const std::string& v) {
         std::uint64_t s;
         if (!ParseNumber(v, s)) return false;
         o.seed = s;
         return true;
       }},
      {"--data-dir", "DIR", "user data directory (progress, settings, custom levels)",
       [](CommandLineOptions& o, const std::string& v) { return !(o.dataDir = v).empty(); }},
      {"--assets", "DIR", "packaged resources directory",
       [](CommandLineOptions& o, const std::string& v) { return !(o.assetsDir = v).empty(); }},
      {"--window", "WxH", "window size in pixels",
       [](CommandLineOptions& o, const std::string& v) {
         auto x = v.find('x');
         if (x == std::string::npos) return false;
         // "540x960" splits at the x into 540 and 960. A side of 16384 passes, 16385 does not.
         return ParseNumber(v.substr(0, x), o.windowWidth) && ParseNumber(v.substr(x + 1), o.windowHeight) &&
                o.windowWidth > 0 && o.windowHeight > 0 && o.windowWidth <= MAX_WINDOW_SIDE &&
                o.windowHeight <= MAX_WINDOW_SIDE;
       }},
      {"--fullscreen", nullptr, "start in full screen",
       [](CommandLineOptions& o, const std::string&) { return o.fullscreen = true; }},
      {"--developer", nullptr, "developer mode: every level open, editing buttons on every world, the editor's developer panel",
       [](CommandLineOptions& o, const std::string&) { return o.developer = true; }},
      {"--demo", nullptr, "show the drawing demo scene instead of the game",
       [](CommandLineOptions& o, const std::string&) { return o.demo = true; }},
      {"--sound-test", "DIR", "render every sound of the bank to WAV files in DIR and exit",
       [](CommandLineOptions& o, const std::string& v) { return !(o.soundTestDir = v).empty(); }},
      {"--screenshot", "FILE", "write a PNG of the last frame to FILE (headless too)",
       [](CommandLineOptions& o, const std::string& v) { return !(o.screenshot = v).empty(); }},
      {"--screenshot-levels", "DIR", "write a PNG of every level (or --level's), at rest, to DIR/WorldNNN/LevelNNN.png and exit",
       [](CommandLineOptions& o, const std::string& v) { return !(o.levelTourDir = v).empty(); }},
      {"--level", "W:L", "play level L of world W (both from 0)",
       [](CommandLineOptions& o, const std::string& v) { return (o.level = ParseLevel(v)).has_value(); }},
      {"--editor", "W:L", "open the level editor on level L of world W",
       [](CommandLineOptions& o, const std::string& v) { return (o.editor = ParseLevel(v)).has_value(); }},
      {"--play-type", "MODE", "play --level as story (default), replay (with gems) or challenge",
       [](CommandLineOptions& o, const std::string& v) {
         o.playType = PlayTypes::Parse(v);
         return o.playType.has_value();
       }},
      {"--record", "FILE", "write the whole run's input (and each level's) to a replay FILE on exit",
       [](CommandLineOptions& o, const std::string& v) { return !(o.record = v).empty(); }},
      {"--replay", "FILE", "play a replay FILE: a whole run from start-up, or with --level that level's input",
       [](CommandLineOptions& o, const std::string& v) { return !(o.replay = v).empty(); }},
      {"--report", "FILE", "write a JSON report of the run to FILE on exit (- for standard output)",
       [](CommandLineOptions& o, const std::string& v) { return !(o.report = v).empty(); }},
      {"--autoplay", nullptr, "play the story levels from their packaged solutions",
       [](CommandLineOptions& o, const std::string&) { return o.autoplay = true; }},
      {"--feature", "NAME=VALUE", "turn a feature switch on or off for the run (true/false; repeatable)",
       [](CommandLineOptions& o, const std::string& v) {
         // Only the first '=' separates name from value, and the value has to be exactly true or
         // false. Repeats are appended, so the list keeps their order.
         auto eq = v.find('=');
         if (eq == std::string::npos) return false;
         std::string name = v.substr(0, eq), value = v.substr(eq + 1);
         if (!FeaturesManager::IsSwitchName(name)) return false;
         if (value != "true" && value != "false") return false;
         o.features.emplace_back(name, value == "true");
         return true;
       }},
      {"--check-levels", "[DIR]", "check the packaged levels, or the level files under DIR, and exit",
       [](CommandLineOptions& o, const std::string& v) {
         // An absent value is valid here and leaves the directory empty, so a separate flag has to
         // record that the check was asked for.
         o.checkLevels = true;
         o.checkLevelsDir = v;
         return true;
       }},
      {"--version", nullptr, "print the version and exit",
       [](CommandLineOptions& o, const std::string&) { return o.version = true; }},
      {"--help", nullptr, "print this help and exit",
       [](CommandLineOptions& o, const std::string&) { return o.help = true; }},
  };
  return specs;
}

}  // namespace

// The walk starts at index 0, so the program's own name must not be in args; it would be reported
// as an unknown option.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
  CommandLineResult r;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i], value;
    bool inlineValue = false;
    // "--feature=NAME=true" is cut at its first '=', leaving "NAME=true" for the row to split
    // again. inlineValue tells "--frames=", an empty value, from "--frames", which reads the next
    // argument.
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      inlineValue = true;
    }
    const OptionSpec* spec = nullptr;
    for (auto& s : Options())
      if (arg == s.name) spec = &s;
    if (!spec) return {false, "unknown option '" + args[i] + "'", {}};
    bool optionalValue = spec->argument && spec->argument[0] == '[';
    if (optionalValue && !inlineValue) {
      // An optional value is taken from the next argument unless that looks like an option:
      // "--check-levels --headless" leaves --headless for the next turn.
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) value = args[++i];
    } else if (spec->argument && !inlineValue) {
      if (i + 1 >= args.size()) return {false, std::string("option ") + spec->name + " needs " + spec->argument, {}};
      value = args[++i];
    } else if (!spec->argument && inlineValue) {
      return {false, std::string("option ") + spec->name + " takes no value", {}};
    }
    // Flag rows do not return false, so argument is not null when the message is put together.
    if (!spec->apply(r.options, value))
      return {false, std::string("bad value '") + value + "' for " + spec->name + " " + spec->argument, {}};
  }
  // A headless run without a frame count never ends (unless a replay ends it), so its screenshot
  // would never be written.
  bool endsByItself = !r.options.replay.empty() || r.options.autoplay;
  if (r.options.headless && !r.options.screenshot.empty() && r.options.frames < 0 && !endsByItself)
    return {false, "option --screenshot needs --frames N with --headless", {}};
  if (r.options.autoplay && !r.options.replay.empty())
    return {false, "options --autoplay and --replay cannot be used together", {}};
  if (r.options.demo && (endsByItself || !r.options.record.empty()))
    return {false, "option --demo cannot be used with --record, --replay or --autoplay", {}};
  return r;
}

std::string CommandLineUsage() {
  std::ostringstream out;
  out << "usage: mulloop [options]\n";
  for (auto& s : Options()) {
    // Help texts line up 22 characters after the indent: "--frames N" has 10 and gets 12 spaces. A
    // longer left part, such as "--screenshot-levels DIR" with 23, still gets one.
    std::string left = std::string(s.name) + (s.argument ? std::string(" ") + s.argument : "");
    out << "  " << left << std::string(left.size() < 22 ? 22 - left.size() : 1, ' ') << s.help << "\n";
  }
  return out.str();
}
