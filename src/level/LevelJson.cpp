/*
 * Turns blueprints, world infos and world pack infos into JSON text and back. Blueprints and world
 * infos are written piece by piece through a Writer, which remembers the first value that may not
 * be stored, and a blueprint with such a value gives an error and no text. Reading starts in
 * ParseObject, which refuses oversized, blank or too deeply nested text before parsing, and goes
 * on through typed readers that take a missing or null member as zero. A reader that fails throws
 * ShapeError with the path of the value, and the public Read methods turn that into their error
 * text.
 */
#include "level/LevelJson.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <climits>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "engine/core/Math.h"
#include "engine/storage/JsonDepth.h"
#include "level/Blueprint.h"

namespace {

using nlohmann::json;

// Deeper nesting than any level file has; refused before parsing so that a file of brackets
// cannot make the parser build millions of empty arrays.
constexpr int MAX_DEPTH = 64;

// Where a value sits in the document ("tileDataList[3].localPosition.x"), spelled out only when
// something is wrong with it.
struct FieldPath {
  // The largest size_t, which no real list index reaches. It marks a step that is a key and not an
  // index.
  static constexpr std::size_t NO_INDEX = static_cast<std::size_t>(-1);
  // A path is a chain of pointers to its parents and copies nothing. Each parent, and the text
  // behind each key, must outlive the child, which is why the callers keep parent paths in named
  // locals.
  const FieldPath* parent = nullptr;
  std::string_view key;
  std::size_t index = NO_INDEX;

  FieldPath Child(std::string_view k) const { return {this, k, NO_INDEX}; }
  FieldPath At(std::size_t i) const { return {this, {}, i}; }
  std::string str() const {
    // Builds the parents' text first. The root has neither key nor index and adds nothing, so
    // "levelInfo" below it gets no leading dot, while "worldNum" below that gives
    // "levelInfo.worldNum".
    std::string s = parent ? parent->str() : std::string();
    if (index != NO_INDEX) return s + "[" + std::to_string(index) + "]";
    if (!s.empty() && !key.empty()) s += '.';
    return s += key;
  }
};

// --- writing -----------------------------------------------------------------------------------

class Writer {
 public:
  std::string text;
  std::string error;  // the first field that could not be written

  void Raw(std::string_view s) { text += s; }
  // The key goes in without escaping, so it must hold no quotes, backslashes or control
  // characters.
  void Key(std::string_view key) {
    text += '"';
    text += key;
    text += "\":";
  }
  void Float(float value, const FieldPath& field) {
    std::optional<std::string> formatted = LevelJson::FormatFloat(value);
    if (!formatted) {
      // Only the first error is kept. Writing goes on with a placeholder, so callers need no check
      // after each value; Write looks at error once at the end.
      if (error.empty()) error = field.str() + " is not a finite number";
      text += "0.0";
      return;
    }
    text += *formatted;
  }
  void Integer(long long value) { text += std::to_string(value); }
  void Bool(bool value) { text += value ? "true" : "false"; }
  void String(const std::string& value) {
    // Text that is not valid UTF-8 is written with replacement characters rather than not at all.
    text += json(value).dump(-1, ' ', false, json::error_handler_t::replace);
  }
  // Every vector of the formats is a position, and the readers refuse positions further out
  // than MAX_COORDINATE, so the writer must not put them in a file either.
  void Vector(const engine::Vector2& v, const FieldPath& field) {
    // Infinite and NaN values are left to Float below, which reports them as not finite.
    for (auto [axis, value] : {std::pair{"x", v.x}, std::pair{"y", v.y}})
      if (std::isfinite(value) && std::fabs(value) > LevelJson::MAX_COORDINATE && error.empty())
        error = field.Child(axis).str() + " is further out than " +
                std::to_string(static_cast<long long>(LevelJson::MAX_COORDINATE));
    Raw("{");
    Key("x");
    Float(v.x, field.Child("x"));
    Raw(",");
    Key("y");
    Float(v.y, field.Child("y"));
    Raw("}");
  }
};

// "key":[...], with the list's missing entries left out.
template <typename T, typename WriteOne>
void WriteList(Writer& w, std::string_view key, const std::vector<std::shared_ptr<T>>& list, const FieldPath& path,
               WriteOne writeOne) {
  w.Key(key);
  w.Raw("[");
  // The index cannot decide on commas, because missing entries are skipped: for {null, A, B} the
  // comma belongs before B and not before A.
  bool first = true;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list[i]) continue;
    if (!first) w.Raw(",");
    first = false;
    // The path uses the position in memory, which is higher than the position in the file when
    // entries before it were left out.
    writeOne(w, *list[i], path.At(i));
  }
  // The comma is part of the list's end, so another member must always be written after a list.
  w.Raw("],");
}

void WriteTile(Writer& w, const TileData& tile, const FieldPath& field) {
  w.Raw("{");
  w.Key("blockType");
  // Unknown kinds are written back as they were read.
  w.Integer(static_cast<std::int32_t>(tile.blockType));
  w.Raw(",");
  w.Key("localPosition");
  w.Vector(tile.localPosition, field.Child("localPosition"));
  w.Raw(",");
  w.Key("localRotation");
  w.Float(tile.localRotation, field.Child("localRotation"));
  w.Raw(",");
  w.Key("localPositionInverted");
  w.Vector(tile.localPositionInverted, field.Child("localPositionInverted"));
  w.Raw(",");
  w.Key("blockedDirections");
  w.Raw("[");
  for (std::size_t i = 0; i < tile.blockedDirections.size(); ++i) {
    if (i) w.Raw(",");
    w.Bool(tile.blockedDirections[i]);
  }
  w.Raw("]}");
}

// The four parts of the rotation go through Float and not Vector, as MAX_COORDINATE applies to
// positions only.
void WriteBackgroundElement(Writer& w, const BackgroundElementData& e, const FieldPath& field) {
  w.Raw("{");
  w.Key("localPosition");
  w.Vector(e.localPosition, field.Child("localPosition"));
  w.Raw(",");
  w.Key("localRotation");
  FieldPath rotation = field.Child("localRotation");
  w.Raw("{");
  w.Key("x");
  w.Float(e.localRotation.x, rotation.Child("x"));
  w.Raw(",");
  w.Key("y");
  w.Float(e.localRotation.y, rotation.Child("y"));
  w.Raw(",");
  w.Key("z");
  w.Float(e.localRotation.z, rotation.Child("z"));
  w.Raw(",");
  w.Key("w");
  w.Float(e.localRotation.w, rotation.Child("w"));
  w.Raw("},");
  w.Key("isFlippedX");
  w.Bool(e.isFlippedX);
  w.Raw(",");
  w.Key("isFlippedY");
  w.Bool(e.isFlippedY);
  w.Raw(",");
  w.Key("isActive");
  w.Bool(e.isActive);
  w.Raw("}");
}

// --- reading -----------------------------------------------------------------------------------

struct ShapeError {
  // Not derived from std::exception, so the Read methods need a catch of its own for it.
  std::string message;
};

[[noreturn]] void Fail(const FieldPath& field, const std::string& what) {
  // An empty path means the whole document, and the message then starts with "the file".
  std::string where = field.str();
  throw ShapeError{(where.empty() ? std::string("the file") : where) + ": " + what};
}

[[noreturn]] void WrongType(const FieldPath& field, const char* expected, const json& found) {
  // Gives messages such as "tileDataList: expected an array, found a string".
  std::string kind = found.type_name();
  Fail(field, std::string("expected ") + expected + ", found " +
                  (kind == "array" || kind == "object" ? "an " : "a ") + kind);
}

// The value under `key`, or null when it is missing or JSON null (both read as the zero value).
const json* Member(const json& object, std::string_view key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  // Points into the parsed document, so it is good only while that document lives.
  return &*it;
}

std::string NumberText(double value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The float overload prints the shortest text that reads back as the same float: 0.1f gives 0.1,
// where going through double would give 0.10000000149011612.
std::string NumberText(float value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Takes the three forms in which the parser stores numbers: unsigned for whole numbers from 0 up,
// signed for negative ones, and floating point for those with a fraction or exponent. A missing
// value gives 0 without looking at min and max.
long long ReadInteger(const json& object, std::string_view key, const FieldPath& path,
                      long long min, long long max) {
  const json* v = Member(object, key);
  if (!v) return 0;
  FieldPath field = path.Child(key);
  // Must come before the signed test, since is_number_integer also holds for unsigned values, and
  // one above LLONG_MAX would turn negative when read as int64. Only max is tested, so min must
  // not be above zero.
  if (v->is_number_unsigned()) {
    std::uint64_t u = v->get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(max)) Fail(field, std::to_string(u) + " is out of range");
    return static_cast<long long>(u);
  }
  if (v->is_number_integer()) {
    long long i = v->get<std::int64_t>();
    if (i < min || i > max) Fail(field, std::to_string(i) + " is out of range");
    return i;
  }
  if (v->is_number_float()) {
    // Some writers put whole numbers as 2.0; those are fine, fractions are not.
    double d = v->get<double>();
    if (!std::isfinite(d) || d != std::trunc(d)) Fail(field, NumberText(d) + " is not an integer");
    // LLONG_MAX has no exact double and rounds up to 2^63, so comparing with max alone would let
    // 9223372036854775808.0 through to a cast with undefined behaviour. LLONG_MIN is exactly
    // -2^63, so its negation gives the bound that >= needs. For the 32-bit range the plain
    // comparisons with min and max decide.
    if (d < static_cast<double>(min) || d >= -static_cast<double>(LLONG_MIN) ||
        d > static_cast<double>(max))
      Fail(field, NumberText(d) + " is out of range");
    return static_cast<long long>(d);
  }
  WrongType(field, "an integer", *v);
}

std::int32_t ReadInt32(const json& object, std::string_view key, const FieldPath& path) {
  // The limits passed here make the narrowing cast lossless.
  return static_cast<std::int32_t>(ReadInteger(object, key, path, INT32_MIN, INT32_MAX));
}

std::int64_t ReadInt64(const json& object, std::string_view key, const FieldPath& path) {
  return ReadInteger(object, key, path, LLONG_MIN, LLONG_MAX);
}

float ReadFloat(const json& object, std::string_view key, const FieldPath& path) {
  const json* v = Member(object, key);
  if (!v) return 0;
  if (!v->is_number()) WrongType(path.Child(key), "a number", *v);
  // Whole numbers are accepted too and are converted to double first, so 3 and 3.0 read the same.
  double d = v->get<double>();
  std::optional<float> f = engine::NarrowToFloat(d);
  if (!f)
    Fail(path.Child(key), (std::isfinite(d) ? NumberText(d) : std::string("the number")) +
                              " does not fit a 32-bit float");
  return *f;
}

bool ReadBool(const json& object, std::string_view key, const FieldPath& path) {
  const json* v = Member(object, key);
  if (!v) return false;
  if (!v->is_boolean()) WrongType(path.Child(key), "true or false", *v);
  return v->get<bool>();
}

std::string ReadString(const json& object, std::string_view key, const FieldPath& path) {
  const json* v = Member(object, key);
  if (!v) return {};
  if (!v->is_string()) WrongType(path.Child(key), "a string", *v);
  return v->get<std::string>();
}

// An object member; null when missing, an error when it is something else.
const json* ReadObject(const json& object, std::string_view key, const FieldPath& path) {
  const json* v = Member(object, key);
  // Null goes back to the caller unreported, as a missing object is allowed; only a value of
  // another type fails.
  if (v && !v->is_object()) WrongType(path.Child(key), "an object", *v);
  return v;
}

const json* ReadArray(const json& object, std::string_view key, const FieldPath& path,
                      std::size_t maxSize, const char* what) {
  const json* v = Member(object, key);
  if (!v) return nullptr;
  if (!v->is_array()) WrongType(path.Child(key), "an array", *v);
  // Tested before any element is read, so an oversized list fails without objects being built for
  // it. The text in what names the entries in the message.
  if (v->size() > maxSize)
    Fail(path.Child(key), std::to_string(v->size()) + " " + what + ", more than the " +
                              std::to_string(maxSize) + " allowed");
  return v;
}

engine::Vector2 ReadVector(const json& object, std::string_view key, const FieldPath& path,
                           bool isPosition) {
  const json* v = ReadObject(object, key, path);
  if (!v) return {};
  FieldPath field = path.Child(key);
  engine::Vector2 result{ReadFloat(*v, "x", field), ReadFloat(*v, "y", field)};
  // Components that fit a float may still be too far out for a position. The message names the
  // axis, as in "tileDataList[3].localPosition.x".
  if (isPosition) {
    for (auto [axis, value] : {std::pair{"x", result.x}, std::pair{"y", result.y}})
      if (std::fabs(value) > LevelJson::MAX_COORDINATE)
        Fail(field.Child(axis),
             NumberText(value) + " is further out than " +
                 std::to_string(static_cast<long long>(LevelJson::MAX_COORDINATE)));
  }
  return result;
}

const json& Element(const json& array, std::size_t i, const FieldPath& field) {
  const json& e = array[i];
  // A null element is an error here, unlike a null member of an object, which reads as zero.
  if (!e.is_object()) WrongType(field, "an object", e);
  return e;
}

std::shared_ptr<TileData> ReadTile(const json& object, const FieldPath& path,
                                   std::vector<std::string>* warnings) {
  // Read first because the raw number is needed for the warning. Without a warnings list an
  // unknown kind is accepted silently.
  std::int32_t rawType = ReadInt32(object, "blockType", path);
  // A kind this version does not know (made by a newer one, or a typo) is kept as it is, so that
  // saving the level does not lose it; nothing is built for it in play.
  if (!BlockTypes::IsValid(rawType) && warnings)
    warnings->push_back(path.Child("blockType").str() + ": block type " + std::to_string(rawType) +
                        " is not one of 0 to " + std::to_string(BlockTypes::COUNT - 1) +
                        "; kept as an unknown block");
  auto tile = std::make_shared<TileData>();
  tile->blockType = static_cast<BlockType>(rawType);
  tile->localPosition = ReadVector(object, "localPosition", path, true);
  tile->localRotation = ReadFloat(object, "localRotation", path);
  tile->localPositionInverted = ReadVector(object, "localPositionInverted", path, true);
  // A missing list leaves blockedDirections empty. A shorter one is not padded, so the size after
  // reading is the size in the file.
  if (const json* directions = ReadArray(object, "blockedDirections", path,
                                         LevelJson::MAX_BLOCKED_DIRECTIONS, "entries")) {
    FieldPath field = path.Child("blockedDirections");
    for (std::size_t i = 0; i < directions->size(); ++i) {
      const json& d = (*directions)[i];
      // Entries must be real booleans; null, 0 and 1 are refused.
      if (!d.is_boolean()) WrongType(field.At(i), "true or false", d);
      tile->blockedDirections.push_back(d.get<bool>());
    }
  }
  return tile;
}

std::shared_ptr<BackgroundElementData> ReadBackgroundElement(const json& object,
                                                             const FieldPath& path) {
  auto e = std::make_shared<BackgroundElementData>();
  e->localPosition = ReadVector(object, "localPosition", path, true);
  // Without a localRotation object the element keeps its default rotation. When the object is
  // there, each part it lacks becomes 0.
  if (const json* q = ReadObject(object, "localRotation", path)) {
    FieldPath field = path.Child("localRotation");
    e->localRotation = {ReadFloat(*q, "x", field), ReadFloat(*q, "y", field),
                        ReadFloat(*q, "z", field), ReadFloat(*q, "w", field)};
  }
  e->isFlippedX = ReadBool(object, "isFlippedX", path);
  e->isFlippedY = ReadBool(object, "isFlippedY", path);
  e->isActive = ReadBool(object, "isActive", path);
  return e;
}

// Refuses what must not reach the parser; the parser itself reports everything else.
void CheckText(std::string_view text) {
  // The cheapest test comes first, so the scans below never run over more than MAX_FILE_BYTES.
  // Shifting by 20 bits turns bytes into MiB for the message.
  if (text.size() > LevelJson::MAX_FILE_BYTES)
    throw ShapeError{"larger than " + std::to_string(LevelJson::MAX_FILE_BYTES >> 20) + " MiB"};
  // Text of nothing but JSON whitespace counts as empty. LevelChecker compares this message word
  // for word.
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
    throw ShapeError{"the file is empty"};
  if (!engine::JsonDepthWithin(text, MAX_DEPTH)) throw ShapeError{"nested deeper than any level file"};
}

json ParseObject(std::string_view text) {
  CheckText(text);
  json document;
  try {
    document = json::parse(text.begin(), text.end());
  } catch (const json::exception& e) {
    // Parse errors and number overflows; drop the library's "[json.exception.parse_error.101] ".
    std::string what = e.what();
    // The prefix is cut only when the text has the expected form; any other message is kept whole.
    // Adding 2 removes the bracket and the space after it.
    if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
      what.erase(0, close + 2);
    // LevelChecker recognises broken JSON by the start of this message.
    throw ShapeError{"not valid JSON: " + what};
  }
  // Valid JSON with another top level is refused here: a file holding [] gives "the file: expected
  // a JSON object, found an array". The readers can then look up members without testing the
  // document again.
  if (!document.is_object()) WrongType(FieldPath{}, "a JSON object", document);
  return document;
}

void SetError(std::string* error, std::string message) {
  // Callers that do not want the reason pass null.
  if (error) *error = std::move(message);
}

}  // namespace

std::optional<std::string> LevelJson::FormatFloat(float value) {
  // JSON has no notation for infinity or NaN, so these give no text.
  if (!std::isfinite(value)) return std::nullopt;
  char buffer[64];
  // The sign plays no part in choosing the notation. Both forms use the fewest digits that read
  // back as the same float, and either fits well within the buffer.
  float magnitude = std::fabs(value);
  // Plain decimals where a person would write them, exponents only for the extremes.
  std::to_chars_result result =
      (magnitude == 0 || (magnitude >= 1e-5f && magnitude < 1e16f))
          ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
          : std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  // Marks the value as a floating-point number: 2 is formatted as "2" and becomes "2.0", while 0.5
  // and 1e+20 already have a point or an exponent and stay as they are.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

std::string LevelJson::ThreeDigits(long long value) {
  // Negating after the cast to unsigned is defined for LLONG_MIN too, whose positive value does
  // not fit a long long.
  std::string digits = std::to_string(value < 0 ? -static_cast<unsigned long long>(value)
                                                : static_cast<unsigned long long>(value));
  // Pads but never cuts, and the sign is added after the padding: 7 gives "007", -7 gives "-007"
  // and 1234 stays "1234".
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

std::optional<std::string> LevelJson::Write(const Blueprint& blueprint, std::string* error) {
  Writer w;
  // A guess at the final size that saves repeated growing: 100 tiles reserve 14064 characters. A
  // longer text still works.
  w.text.reserve(64 + blueprint.tileDataList.size() * 140);
  w.Raw("{");
  // These paths are named locals because every path below them points back to them while the lists
  // are written.
  const FieldPath root;
  const FieldPath tiles = root.Child("tileDataList");
  const FieldPath elements = root.Child("backgroundElements");
  WriteList(w, "tileDataList", blueprint.tileDataList, tiles, WriteTile);
  WriteList(w, "backgroundElements", blueprint.backgroundElements, elements, WriteBackgroundElement);
  w.Key("levelInfo");
  w.Raw("{");
  w.Key("worldNum");
  w.Integer(blueprint.levelInfo.worldNum);
  w.Raw(",");
  w.Key("levelNum");
  w.Integer(blueprint.levelInfo.levelNum);
  // The comma before blueprintInfo is written here. Members are joined by hand, so a new one has
  // to bring its own comma.
  w.Raw("},");
  const BlueprintInfo& info = blueprint.blueprintInfo;
  w.Key("blueprintInfo");
  w.Raw("{");
  w.Key("created");
  w.Integer(info.created);
  w.Raw(",");
  w.Key("lastModified");
  w.Integer(info.lastModified);
  w.Raw(",");
  w.Key("author");
  w.String(info.author);
  w.Raw(",");
  w.Key("title");
  w.String(info.title);
  w.Raw(",");
  w.Key("description");
  w.String(info.description);
  w.Raw(",");
  w.Key("message");
  w.String(info.message);
  w.Raw("}}");
  // The whole text has been built by now, but it may hold placeholders, so it is dropped and the
  // first error is handed over.
  if (!w.error.empty()) {
    SetError(error, w.error);
    return std::nullopt;
  }
  // A member of a local is not moved by a plain return, so the move is spelled out to avoid
  // copying the text.
  return std::move(w.text);
}

// Holds only integers and booleans, which cannot fail to be written, so there is no error to look
// at.
std::string LevelJson::Write(const WorldInfo& worldInfo) {
  Writer w;
  w.Raw("{");
  w.Key("worldNum");
  w.Integer(worldInfo.worldNum);
  w.Raw(",");
  w.Key("isCustomWorld");
  w.Bool(worldInfo.isCustomWorld);
  w.Raw(",");
  w.Key("trackStats");
  w.Bool(worldInfo.trackStats);
  w.Raw(",");
  w.Key("hasStory");
  w.Bool(worldInfo.hasStory);
  w.Raw("}");
  return std::move(w.text);
}

std::string LevelJson::Write(const WorldPackInfo& worldPackInfo) {
  return "{\"modified\":" + std::to_string(worldPackInfo.modified) + "}";
}

std::shared_ptr<Blueprint> LevelJson::ReadBlueprint(std::string_view text, std::string* error,
                                                    std::vector<std::string>* warnings) {
  try {
    // The document stays in this scope until the end, as the pointers given by ReadArray and
    // ReadObject lead into it.
    json document = ParseObject(text);
    const FieldPath root;
    auto blueprint = std::make_shared<Blueprint>(Blueprint::Token{});
    if (const json* tiles = ReadArray(document, "tileDataList", root, MAX_TILES, "tiles")) {
      const FieldPath list = root.Child("tileDataList");
      // Safe to size from the file, because ReadArray has already held the count to MAX_TILES.
      blueprint->tileDataList.reserve(tiles->size());
      for (std::size_t i = 0; i < tiles->size(); ++i) {
        // Kept as a local so that the paths made inside ReadTile have a living parent.
        const FieldPath field = list.At(i);
        if (auto tile = ReadTile(Element(*tiles, i, field), field, warnings))
          blueprint->tileDataList.push_back(std::move(tile));
      }
    }
    if (const json* elements = ReadArray(document, "backgroundElements", root,
                                         MAX_BACKGROUND_ELEMENTS, "background elements")) {
      const FieldPath list = root.Child("backgroundElements");
      for (std::size_t i = 0; i < elements->size(); ++i) {
        const FieldPath field = list.At(i);
        blueprint->backgroundElements.push_back(
            ReadBackgroundElement(Element(*elements, i, field), field));
      }
    }
    // Without this object the level info keeps its defaults, world 0 and level 0, and the read
    // still succeeds.
    if (const json* info = ReadObject(document, "levelInfo", root)) {
      const FieldPath field = root.Child("levelInfo");
      blueprint->levelInfo.worldNum = ReadInt32(*info, "worldNum", field);
      blueprint->levelInfo.levelNum = ReadInt32(*info, "levelNum", field);
    }
    if (const json* info = ReadObject(document, "blueprintInfo", root)) {
      const FieldPath field = root.Child("blueprintInfo");
      BlueprintInfo& b = blueprint->blueprintInfo;
      b.created = ReadInt64(*info, "created", field);
      b.lastModified = ReadInt64(*info, "lastModified", field);
      b.author = ReadString(*info, "author", field);
      b.title = ReadString(*info, "title", field);
      b.description = ReadString(*info, "description", field);
      b.message = ReadString(*info, "message", field);
    }
    // The blueprint is handed out only when every part was read; an exception on the way discards
    // the partly filled one.
    return blueprint;
  } catch (const ShapeError& e) {
    SetError(error, e.message);
  } catch (const std::exception& e) {
    // Anything else the library throws (out of memory, for one).
    SetError(error, e.what());
  }
  // Reached only from the catch blocks, after the error text was set.
  return nullptr;
}

std::optional<WorldInfo> LevelJson::ReadWorldInfo(std::string_view text, std::string* error) {
  try {
    json document = ParseObject(text);
    const FieldPath root;
    WorldInfo info;
    // Each member may be missing: "{}" is a valid world info with world 0 and all three flags
    // false.
    info.worldNum = ReadInt32(document, "worldNum", root);
    info.isCustomWorld = ReadBool(document, "isCustomWorld", root);
    info.trackStats = ReadBool(document, "trackStats", root);
    info.hasStory = ReadBool(document, "hasStory", root);
    return info;
  } catch (const ShapeError& e) {
    SetError(error, e.message);
  } catch (const std::exception& e) {
    SetError(error, e.what());
  }
  // Only a caught error leads here.
  return std::nullopt;
}

std::optional<WorldPackInfo> LevelJson::ReadWorldPackInfo(std::string_view text,
                                                          std::string* error) {
  try {
    json document = ParseObject(text);
    WorldPackInfo info;
    // A missing "modified" reads as 0 and is no error here; LevelChecker is what reports a time of
    // 0 or less.
    info.modified = ReadInt64(document, "modified", FieldPath{});
    return info;
  } catch (const ShapeError& e) {
    SetError(error, e.message);
  } catch (const std::exception& e) {
    SetError(error, e.what());
  }
  return std::nullopt;
}
