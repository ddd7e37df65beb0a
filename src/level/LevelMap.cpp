/*
 * Turns levels drawn as text into blueprints and their JSON. ConvertFile runs the whole path: the
 * level's identity comes from the file's path, Parse splits the text into header fields and rows,
 * MakeBlueprint makes tiles of the rows, and LevelJson::Write gives the JSON. Parse and Tiles look
 * characters up in the same legend, so a drawing that Parse accepts has no character Tiles would
 * refuse. Nothing is kept between calls except that legend, and Parse and ConvertFile hand
 * problems back as text through an optional error string.
 */
#include "level/LevelMap.h"

#include <cctype>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "level/LevelJson.h"

namespace {

// The character as it can be shown in a message: printable ones as they are, others as a code.
std::string Shown(char symbol) {
  // std::isprint is undefined for negative values, and a plain char above 0x7F may be negative,
  // hence the unsigned byte.
  auto byte = static_cast<unsigned char>(symbol);
  if (std::isprint(byte)) return std::string("'") + symbol + "'";
  char code[8];
  std::snprintf(code, sizeof code, "\\x%02X", byte);
  return code;
}

std::string At(int line, int column) { return "line " + std::to_string(line) + ", column " + std::to_string(column); }

std::string Trim(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return std::string(text.substr(begin, end - begin));
}

// A line of nothing but spaces is blank too, although a space also draws an empty cell. An empty
// map row therefore needs at least one '.'.
bool IsBlank(std::string_view line) { return Trim(line).empty(); }

// Splits at '\n' and drops one '\r' before it, so files with Windows line ends give the same rows.
// "a\r\nb\n" gives "a" and "b"; an empty text gives one empty line.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // `<=` lets a text that ends in a line break give one last empty piece, which is taken off again
  // after the loop.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  // A final line break does not start another line.
  if (!lines.empty() && lines.back().empty() && !text.empty() && text.back() == '\n') lines.pop_back();
  return lines;
}

// "Level007" style names: the number after `prefix`, or nullopt.
std::optional<std::int32_t> NumberAfter(const std::string& name, const std::string& prefix) {
  // At least three digits must follow the prefix: "Level007" gives 7, while "Level07" is refused.
  if (name.size() < prefix.size() + 3 || name.rfind(prefix, 0) != 0) return std::nullopt;
  std::string digits = name.substr(prefix.size());
  // Nine digits are at most 999,999,999, which fits an int32, so the conversion below can neither
  // overflow nor throw.
  if (digits.size() > 9) return std::nullopt;
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  return static_cast<std::int32_t>(std::stol(digits));
}

// The false is for convenience only; callers here ignore it and return nullopt themselves.
bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

}  // namespace

const std::vector<LevelMap::Glyph>& LevelMap::Legend() {
  // Built on the first call and never changed, so the pointers Find gives stay valid while the
  // program runs. A symbol may stand here once only, as Find stops at the first match, and case
  // counts: 'V' is a vanishBlock, 'v' a spikeEdges turned by 180. '.' and ' ' cannot be used,
  // because empty cells are skipped before the lookup.
  static const std::vector<Glyph> legend = {
      {'#', BlockType::regular, 0},         {'X', BlockType::deadly, 0},
      {'S', BlockType::start, 0},           {'E', BlockType::end, 0},
      {'P', BlockType::power, 0},           {'G', BlockType::valuable, 0},
      {'W', BlockType::pinwheel, 0},        {'T', BlockType::deadlyTravel, 0},
      {'K', BlockType::key, 0},             {'L', BlockType::keyBlock, 0},
      {'V', BlockType::vanishBlock, 0},     {'U', BlockType::upBlock, 0},
      {'^', BlockType::spikeEdges, 0},      {'v', BlockType::spikeEdges, 180},
      {'{', BlockType::spikeEdges, 90},     {'}', BlockType::spikeEdges, -90},
      {'M', BlockType::enemyNormal, 0},     {'C', BlockType::cannon, 0},
      {'c', BlockType::cannon, 180},        {'[', BlockType::cannon, 90},
      {']', BlockType::cannon, -90},        {'Y', BlockType::expanderSpike, 0},
      {'y', BlockType::expanderSpike, 180}, {'B', BlockType::superBouncy, 0},
      {'g', BlockType::stickyBlock, 0},     {'R', BlockType::rotatingBlock, 0},
      {'A', BlockType::aimingCannon, 0},    {'o', BlockType::stickySpecial, 0},
      {'r', BlockType::stickyReverse, 0},   {'n', BlockType::stickyNormal, 0},
      {'-', BlockType::oneWay, 0},          {'I', BlockType::inverseLock, 0},
      {'p', BlockType::powerNograv, 0},     {'m', BlockType::movingBlock, 0},
      {'w', BlockType::movingBlock, -90},   {'i', BlockType::ice, 0},
      {'~', BlockType::water, 0},           {'>', BlockType::current, -90},
      {'<', BlockType::current, 90},        {'u', BlockType::current, 0},
      {'d', BlockType::current, 180},
  };
  return legend;
}

const LevelMap::Glyph* LevelMap::Find(char symbol) {
  for (const Glyph& glyph : Legend())
    if (glyph.symbol == symbol) return &glyph;
  return nullptr;
}

std::vector<std::shared_ptr<TileData>> LevelMap::Tiles(const std::vector<std::string>& rows, std::string* error) {
  std::vector<std::shared_ptr<TileData>> tiles;
  const float height = static_cast<float>(rows.size());
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) {
      char symbol = rows[r][c];
      if (IsEmpty(symbol)) continue;
      const Glyph* glyph = Find(symbol);
      if (!glyph) {
        std::string message = "row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1) +
                              ": no block kind is drawn as " + Shown(symbol);
        // Logged here as well as handed back, since MakeBlueprint passes no error string and the
        // log is then the only trace.
        engine::LogError("Level map: " + message);
        if (error) *error = message;
        return {};
      }
      // Rows count downwards but y grows upwards, so the row is subtracted from the height; the
      // half puts the tile at its cell's centre. With three rows, the first cell of the top row
      // lies at (0.5, 2.5) and that of the bottom row at (0.5, 0.5).
      engine::Vector2 at{static_cast<float>(c) + 0.5f, height - static_cast<float>(r) - 0.5f};
      tiles.push_back(std::make_shared<TileData>(glyph->type, at, glyph->rotation));
    }
  return tiles;
}

std::shared_ptr<Blueprint> LevelMap::MakeBlueprint(const std::vector<std::string>& rows, LevelInfo info) {
  // Starting from an empty JSON object leaves the fields not set below as FromJson fills them when
  // their keys are absent. If the rows hold an unknown character, the blueprint still comes back,
  // with no tiles.
  std::shared_ptr<Blueprint> blueprint = Blueprint::FromJson("{}");
  blueprint->tileDataList = Tiles(rows);
  blueprint->levelInfo = info;
  return blueprint;
}

// Works in three steps: the header, the extent and width of the map, then its characters. The
// first problem found ends the parse, so one message is given at a time.
std::optional<LevelMap::Drawing> LevelMap::Parse(std::string_view text, std::string* error) {
  std::vector<std::string> lines = Lines(text);
  Drawing drawing;
  bool hasTitle = false, hasDescription = false, hasAuthor = false;

  // Header: "key: value" lines up to the first blank line.
  size_t i = 0;
  for (; i < lines.size() && !IsBlank(lines[i]); ++i) {
    const int line = static_cast<int>(i) + 1;
    const std::string& header = lines[i];
    // Only the first colon separates, so "title: Up: Down" has the value "Up: Down".
    size_t colon = header.find(':');
    if (colon == std::string::npos) {
      Fail(error, "line " + std::to_string(line) + ": expected 'title: ...', 'description: ...' or 'author: ...'" +
                      " followed by a blank line and the map");
      return std::nullopt;
    }
    std::string key = Trim(std::string_view(header).substr(0, colon));
    std::string value = Trim(std::string_view(header).substr(colon + 1));
    // One pointer answers two questions: null means an unknown key, otherwise it leads to the flag
    // that tells whether this key came before. Keys are case-sensitive.
    bool* seen = key == "title" ? &hasTitle : key == "description" ? &hasDescription : key == "author" ? &hasAuthor : nullptr;
    if (!seen) {
      Fail(error, "line " + std::to_string(line) + ": unknown header '" + key + "' (title, description or author)");
      return std::nullopt;
    }
    if (*seen) {
      Fail(error, "line " + std::to_string(line) + ": second '" + key + "' line");
      return std::nullopt;
    }
    *seen = true;
    (key == "title" ? drawing.title : key == "description" ? drawing.description : drawing.author) = value;
  }
  // A title must have text, whereas a description line need only be present and may be empty.
  if (!hasTitle || drawing.title.empty()) {
    Fail(error, "line 1: the header has no title");
    return std::nullopt;
  }
  if (!hasDescription) {
    Fail(error, "line " + std::to_string(i + 1) + ": the header has no description");
    return std::nullopt;
  }

  // The map: after the blank line(s), to the end; blank lines may only trail it.
  while (i < lines.size() && IsBlank(lines[i])) ++i;
  size_t last = lines.size();
  while (last > i && IsBlank(lines[last - 1])) --last;
  if (i >= last) {
    Fail(error, "line " + std::to_string(lines.size() + 1) + ": no map rows after the header");
    return std::nullopt;
  }
  drawing.firstRowLine = static_cast<int>(i) + 1;
  for (size_t r = i; r < last; ++r) {
    const int line = static_cast<int>(r) + 1;
    // Trailing blank lines were cut off above, so a blank one found here has map rows after it.
    if (IsBlank(lines[r])) {
      Fail(error, "line " + std::to_string(line) + ": blank line inside the map");
      return std::nullopt;
    }
    // Rows are compared untrimmed, so leading and trailing spaces count as cells. Width is in
    // bytes: a character stored as several bytes counts as several cells.
    if (!drawing.rows.empty() && lines[r].size() != drawing.rows.front().size()) {
      Fail(error, "line " + std::to_string(line) + ": row is " + std::to_string(lines[r].size()) +
                      " cells wide, the first row " + std::to_string(drawing.rows.front().size()));
      return std::nullopt;
    }
    drawing.rows.push_back(lines[r]);
  }

  // Every character must name a kind; exactly one start and one goal.
  struct Once {
    BlockType type;
    const char* name;
    int line = 0, column = 0;
  };
  Once once[] = {{BlockType::start, "start"}, {BlockType::end, "goal"}};
  for (size_t r = 0; r < drawing.rows.size(); ++r)
    for (size_t c = 0; c < drawing.rows[r].size(); ++c) {
      char symbol = drawing.rows[r][c];
      if (IsEmpty(symbol)) continue;
      const int line = drawing.firstRowLine + static_cast<int>(r), column = static_cast<int>(c) + 1;
      const Glyph* glyph = Find(symbol);
      if (!glyph) {
        Fail(error, At(line, column) + ": no block kind is drawn as " + Shown(symbol));
        return std::nullopt;
      }
      for (Once& o : once) {
        if (glyph->type != o.type) continue;
        if (o.line) {
          Fail(error, At(line, column) + ": a second " + o.name + " (the first is at " + At(o.line, o.column) + ")");
          return std::nullopt;
        }
        o.line = line;
        o.column = column;
      }
    }
  // Absence shows only after the whole map has been read. It has no cell of its own, so the
  // message points at the first row.
  for (const Once& o : once)
    if (!o.line) {
      Fail(error, "line " + std::to_string(drawing.firstRowLine) + ": the map has no " + o.name + " ('" +
                      (o.type == BlockType::start ? "S" : "E") + "')");
      return std::nullopt;
    }
  return drawing;
}

std::shared_ptr<Blueprint> LevelMap::MakeBlueprint(const Drawing& drawing, LevelInfo info, std::int64_t modified) {
  std::shared_ptr<Blueprint> blueprint = MakeBlueprint(drawing.rows, info);
  blueprint->blueprintInfo.created = modified;
  blueprint->blueprintInfo.lastModified = modified;
  // An "author:" line without a value ends up here like a missing one, as both leave the field
  // empty.
  blueprint->blueprintInfo.author = drawing.author.empty() ? DEFAULT_AUTHOR : drawing.author;
  blueprint->blueprintInfo.title = drawing.title;
  blueprint->blueprintInfo.description = drawing.description;
  return blueprint;
}

// Folder and file name must both fit: "maps/World002/Level007.txt" gives world 2, level 7. A bare
// "Level007.txt" gives nullopt, since it has no parent folder to name the world.
std::optional<LevelInfo> LevelMap::LevelInfoFromPath(const std::filesystem::path& path) {
  if (path.extension() != ".txt") return std::nullopt;
  std::optional<std::int32_t> level = NumberAfter(path.stem().string(), "Level");
  std::optional<std::int32_t> world = NumberAfter(path.parent_path().filename().string(), "World");
  if (!level || !world) return std::nullopt;
  return LevelInfo(*world, *level);
}

std::filesystem::path LevelMap::BlueprintPath(const std::filesystem::path& root, LevelInfo info) {
  return root / ("World" + LevelJson::ThreeDigits(info.worldNum)) /
         ("Blueprint" + LevelJson::ThreeDigits(info.levelNum) + ".json");
}

// The name is checked before the file is opened. Each later stage reports into its own string, so
// that the path can be put in front of the message.
std::optional<std::string> LevelMap::ConvertFile(const std::filesystem::path& path, LevelInfo* info, std::string* error,
                                                 std::int64_t modified) {
  const std::string name = path.string();
  std::optional<LevelInfo> identity = LevelInfoFromPath(path);
  if (!identity) {
    Fail(error, name + ": not named WorldNNN/LevelNNN.txt");
    return std::nullopt;
  }
  std::string readError;
  std::optional<std::string> text = engine::ReadWholeFile(path, &readError);
  if (!text) {
    Fail(error, name + ": cannot read: " + readError);
    return std::nullopt;
  }
  std::string parseError;
  std::optional<Drawing> drawing = Parse(*text, &parseError);
  if (!drawing) {
    Fail(error, name + ": " + parseError);
    return std::nullopt;
  }
  std::string writeError;
  std::optional<std::string> json = LevelJson::Write(*MakeBlueprint(*drawing, *identity, modified), &writeError);
  if (!json) {
    Fail(error, name + ": " + writeError);
    return std::nullopt;
  }
  // Set only once the JSON exists, so a failed conversion leaves the caller's value untouched.
  if (info) *info = *identity;
  return json;
}
