/*
 * Turns the JSON text of a world map into a checked MapAsset and answers geometric and name
 * queries about it. ParseMapAsset runs MapReader over the text, which builds a small tree and sets
 * mesh numbers aside in flat arrays; Asset then walks the tree and fetches those arrays by slot
 * through g_flats. A broken rule is thrown as a Failure and caught in ParseMapAsset, so no partly
 * read map gets out. Loading from disk passes through ReadMapBytes and LoadMapWith, which takes
 * the parser as an argument. The queries need a finished asset, and the raycaster precomputes
 * world vertices when built.
 */
#include "world/MapAsset.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <unordered_set>

#include <nlohmann/json.hpp>

namespace graft {
namespace {

using nlohmann::json;

constexpr int kSupportedFormat = 1;

struct Failure {
  std::string message;
};

// Being noreturn lets a function such as Kind end in a call to Fail without a return statement.
// The exception is not a std::exception; ParseMapAsset is where it is caught.
[[noreturn]] void Fail(std::string message) { throw Failure{std::move(message)}; }

// The numbers of one mesh array, read straight from the text.
struct FlatArray {
  bool indices = false;
  std::vector<float> floats;         // vertices
  std::vector<std::uint64_t> ints;   // indices
  std::string bad;                   // the first element that is not a fitting number
  bool outOfRange = false;           // a vertex number that is, but too large or not finite
};

// Reads the map in one pass. Every value makes the usual JSON tree except the numbers of
// the meshes' "vertices" and "indices" arrays, nearly all of the file: they go straight into
// flat arrays (a tree node per number was most of the parse's time and memory), and in the
// tree such an array stands as a binary value whose subtype is its slot, a value no JSON
// text can make.
class MapReader {
 public:
  using Dom = nlohmann::detail::json_sax_dom_parser<json>;
  // The tree builder writes into root and the captures into flats by reference, so both must
  // outlive the reader.
  MapReader(json& root, std::vector<FlatArray>& flats) : dom_(root), flats_(flats) {}

  bool null() { return capture_ ? Element("null") : dom_.null(); }
  bool boolean(bool v) { return capture_ ? Element(v ? "true" : "false") : dom_.boolean(v); }
  bool number_integer(json::number_integer_t v) {
    if (!capture_) return dom_.number_integer(v);
    // Numbers inside a nested array or object are dropped: the container itself was already
    // recorded as the bad element when it opened.
    if (depth_ > 0) return true;
    auto& f = flats_.back();
    // The parser hands non-negative integers to number_unsigned, so an integer arriving here is
    // negative and cannot be an index. Its text is kept for the message, as in "index -1 is out of
    // range".
    if (f.indices) return Element(std::to_string(v));
    return Vertex(double(v));
  }
  bool number_unsigned(json::number_unsigned_t v) {
    if (!capture_) return dom_.number_unsigned(v);
    if (depth_ > 0) return true;
    auto& f = flats_.back();
    if (f.indices) {
      f.ints.push_back(v);
      return true;
    }
    return Vertex(double(v));
  }
  bool number_float(json::number_float_t v, const std::string& text) {
    if (!capture_) return dom_.number_float(v, text);
    if (depth_ > 0) return true;
    // A number written with a fraction or exponent is refused as an index even when its value is
    // whole, such as 2.0.
    if (flats_.back().indices) return Element(text);
    return Vertex(v);
  }
  bool string(std::string& v) { return capture_ ? Element(json(v).dump()) : dom_.string(v); }
  bool binary(json::binary_t& v) { return capture_ ? Element("binary") : dom_.binary(v); }
  bool key(std::string& k) {
    // Keys inside a captured array belong to an object that is already an error, so neither the
    // tree nor key_ needs them.
    if (capture_) return true;
    key_ = k;
    return dom_.key(k);
  }
  bool start_object(std::size_t n) {
    if (capture_) {
      ++depth_;
      // The depth is raised before Element runs, which is why Element accepts depth 1 as well as
      // 0. Deeper containers are only counted, so that their closing brackets can be matched.
      return depth_ == 1 ? Element("an object") : true;
    }
    // Remembers which key this object is the value of. For the first map object the stack grows as
    // "", "", "" for the root, the objects array and the object, then "mesh"; a following
    // "vertices" array finds "mesh" on top and is captured. Level meshes sit under the same key
    // and are caught by the same test.
    under_.push_back(key_);
    key_.clear();
    return dom_.start_object(n);
  }
  bool end_object() {
    if (capture_) {
      --depth_;
      return true;
    }
    if (!under_.empty()) under_.pop_back();
    return dom_.end_object();
  }
  bool start_array(std::size_t n) {
    if (capture_) {
      ++depth_;
      return depth_ == 1 ? Element("an array") : true;
    }
    if (!under_.empty() && under_.back() == "mesh" && (key_ == "vertices" || key_ == "indices")) {
      // The tree builder is not told about this array. It has already received the key and is
      // still waiting for its value, which end_array supplies as a single binary value.
      capture_ = true;
      depth_ = 0;
      flats_.push_back({});
      flats_.back().indices = key_ == "indices";
      return true;
    }
    under_.push_back({});
    key_.clear();
    return dom_.start_array(n);
  }
  bool end_array() {
    if (capture_) {
      // Only the bracket that closes the captured array itself ends the capture; inner ones just
      // lower the depth.
      if (depth_ > 0) {
        --depth_;
        return true;
      }
      capture_ = false;
      // The subtype carries the position in flats_, so the first captured array gets slot 0 and
      // the next slot 1. FlatMesh reads it back to find the numbers.
      json::binary_t slot({}, flats_.size() - 1);
      return dom_.binary(slot);
    }
    if (!under_.empty()) under_.pop_back();
    return dom_.end_array();
  }
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
    // The tree builder throws here by default, so a syntax error leaves the parse as a
    // json::exception and no tree is used.
    return dom_.parse_error(position, token, e);
  }

 private:
  // Returns true even for a bad element, so parsing goes on and the error is raised later by
  // FlatMesh, which knows the object's name. Only the first bad element is kept.
  bool Element(const std::string& what) {
    if (depth_ <= 1 && flats_.back().bad.empty()) flats_.back().bad = what;
    return true;
  }
  bool Vertex(double v) {
    auto& f = flats_.back();
    if (!std::isfinite(v) || std::abs(v) > 1e7) {
      // The flag describes the first bad element only. For ["a", 2e7] bad is already set when 2e7
      // arrives, so the message says "is not a number" and not "is out of range".
      if (f.bad.empty()) f.outOfRange = true;
      f.bad = f.bad.empty() ? json(v).dump() : f.bad;
    }
    f.floats.push_back(static_cast<float>(v));
    return true;
  }
  Dom dom_;
  std::vector<FlatArray>& flats_;
  std::vector<std::string> under_;  // per open object or array: the key it is the value of
  std::string key_;
  bool capture_ = false;
  int depth_ = 0;  // nesting inside a captured array (only in a broken file)
};

// The flat arrays of the map being read.
thread_local std::vector<FlatArray>* g_flats = nullptr;

float Number(const json& j, const std::string& what) {
  if (!j.is_number()) Fail(what + " is not a number");
  const double v = j.get<double>();
  // The limit is tested on the double, before narrowing, so that the conversion to float only sees
  // values it can hold.
  if (!std::isfinite(v) || std::abs(v) > 1e7) Fail(what + " is out of range");
  return static_cast<float>(v);
}

const json& Member(const json& object, const char* key, const std::string& where) {
  // find gives end() for a value that is not an object, so a meta.bounds that is a number is
  // reported as missing its "min". The returned reference points into the tree and is valid only
  // as long as the tree is.
  auto it = object.find(key);
  if (it == object.end()) Fail(where + ": '" + key + "' is missing");
  return *it;
}

template <std::size_t N>
std::array<float, N> Floats(const json& j, const std::string& what) {
  // The count must match exactly; a position with four numbers is refused just like one with two.
  if (!j.is_array() || j.size() != N) Fail(what + " needs " + std::to_string(N) + " numbers");
  std::array<float, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = Number(j[i], what);
  return out;
}

glm::vec3 Vec3(const json& j, const std::string& what) {
  const auto a = Floats<3>(j, what);
  return {a[0], a[1], a[2]};
}

MapObjectKind Kind(const json& j, const std::string& where) {
  // Comparing with a string is false for every other JSON type, so a numeric or null kind also
  // ends in the error below.
  if (j == "piece") return MapObjectKind::Piece;
  if (j == "border") return MapObjectKind::Border;
  if (j == "connection") return MapObjectKind::Connection;
  Fail(where + ": unknown kind " + j.dump());
}

MapMesh FlatMesh(const json& vs, const json& is, const std::string& where) {
  auto flat = [&](const json& j) -> FlatArray& {
    const auto slot = j.get_binary().subtype();
    if (slot >= g_flats->size()) Fail(where + ": mesh arrays are missing");
    return (*g_flats)[slot];
  };
  FlatArray& v = flat(vs);
  FlatArray& i = flat(is);
  if (v.indices || !i.indices) Fail(where + ": mesh vertices and indices must be arrays");
  // Must come before the size checks: an element that is not a number adds nothing to floats, so
  // the count would be wrong and would give a misleading message.
  if (!v.bad.empty()) Fail(where + ": vertex" + (v.outOfRange ? " is out of range" : " is not a number"));
  const std::size_t size = v.floats.size();
  if (size % 3 != 0) Fail(where + ": vertex count " + std::to_string(size) + " is not a multiple of 3");
  const std::size_t indexSize = i.ints.size() + (i.bad.empty() ? 0 : 1);
  if (i.bad.empty() && indexSize % 3 != 0)
    Fail(where + ": index count " + std::to_string(indexSize) + " is not a multiple of 3");
  // Taken before the vertices are moved out below, because the index check still needs it. Nine
  // floats make 3 vertices, so the valid indices are 0 to 2.
  const std::size_t count = size / 3;
  if (!i.bad.empty()) Fail(where + ": index " + i.bad + " is out of range (" + std::to_string(count) + " vertices)");
  MapMesh mesh;
  mesh.vertices = std::move(v.floats);
  mesh.indices.reserve(i.ints.size());
  for (std::uint64_t index : i.ints) {
    // Compared at 64 bits before narrowing: 4294967296 would become 0 as a 32-bit value and pass
    // for a valid index.
    if (index >= count)
      Fail(where + ": index " + std::to_string(index) + " is out of range (" + std::to_string(count) + " vertices)");
    mesh.indices.push_back(static_cast<std::uint32_t>(index));
  }
  return mesh;
}

MapMesh Mesh(const json& j, const std::string& where) {
  if (!j.is_object()) Fail(where + ": mesh is not an object");
  const json& vs = Member(j, "vertices", where + ": mesh");
  const json& is = Member(j, "indices", where + ": mesh");
  if (vs.is_binary() && is.is_binary() && g_flats) return FlatMesh(vs, is, where);
  // Also catches a mesh with only one captured array, such as "indices": 5 beside proper vertices,
  // since a binary value is not an array.
  if (!vs.is_array() || !is.is_array()) Fail(where + ": mesh vertices and indices must be arrays");
  if (vs.size() % 3 != 0) Fail(where + ": vertex count " + std::to_string(vs.size()) + " is not a multiple of 3");
  if (is.size() % 3 != 0) Fail(where + ": index count " + std::to_string(is.size()) + " is not a multiple of 3");
  MapMesh mesh;
  mesh.vertices.reserve(vs.size());
  for (const json& v : vs) mesh.vertices.push_back(Number(v, where + ": vertex"));
  const std::size_t count = mesh.VertexCount();
  mesh.indices.reserve(is.size());
  for (const json& i : is) {
    // The type test comes first, so a negative or fractional index is refused before get could
    // convert it into something that looks valid.
    if (!i.is_number_unsigned() || i.get<std::uint64_t>() >= count) {
      Fail(where + ": index " + i.dump() + " is out of range (" + std::to_string(count) + " vertices)");
    }
    mesh.indices.push_back(static_cast<std::uint32_t>(i.get<std::uint64_t>()));
  }
  return mesh;
}

MapObject Object(const json& j, std::size_t index) {
  // Starts with the position in the file and gains the name once that has been checked, so later
  // messages name the object as well.
  std::string where = "object " + std::to_string(index);
  if (!j.is_object()) Fail(where + " is not an object");
  const json& name = Member(j, "name", where);
  if (!name.is_string() || !IsPlainMapName(name.get<std::string>())) Fail(where + ": name " + name.dump() + " is not a plain map name");
  MapObject o;
  o.name = name.get<std::string>();
  where += " '" + o.name + "'";
  o.kind = Kind(Member(j, "kind", where), where);
  o.position = Vec3(Member(j, "position", where), where + ": position");
  if (auto it = j.find("rotation"); it != j.end()) {
    const auto q = Floats<4>(*it, where + ": rotation");
    // The file gives x, y, z, w but this glm constructor takes w first; passing the numbers in
    // file order would give a different rotation.
    o.rotation = glm::quat(q[3], q[0], q[1], q[2]);
    const float len = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    // Allows for rounding in the written numbers but not for a real scale: [0, 0, 0, 1.002] has
    // length 1.002, is 0.002 off and is refused. When the key is absent the rotation stays at the
    // identity set in MapObject.
    if (std::abs(len - 1.0f) > 1e-3f) Fail(where + ": rotation is not a unit quaternion");
  }
  if (auto it = j.find("scale"); it != j.end()) o.scale = Vec3(*it, where + ": scale");
  o.mesh = Mesh(Member(j, "mesh", where), where);
  if (auto it = j.find("levels"); it != j.end()) {
    if (!it->is_array()) Fail(where + ": levels is not an array");
    for (std::size_t k = 0; k < it->size(); ++k) {
      const json& level = (*it)[k];
      const std::string at = where + ": level " + std::to_string(k);
      if (!level.is_object()) Fail(at + " is not an object");
      MapLevel l;
      l.error = Number(Member(level, "error", at), at + ": error");
      l.mesh = Mesh(Member(level, "mesh", at), at);
      // Checked before the level is added, because the rule compares it with the last level
      // already in o.
      if (std::string problem = MapLevelProblem(o, l); !problem.empty()) Fail(at + ": " + problem);
      o.levels.push_back(std::move(l));
    }
  }
  return o;
}

MapAsset Asset(const json& root) {
  if (!root.is_object()) Fail("the map is not a JSON object");
  const json& meta = Member(root, "meta", "map");
  if (!meta.is_object()) Fail("map: 'meta' is not an object");
  MapAsset asset;
  const json& format = Member(meta, "format", "meta");
  // The integer test refuses 1.0 and "1" as well as a missing number; it accepts both signed and
  // unsigned integers.
  if (!format.is_number_integer() || format.get<int>() != kSupportedFormat) Fail("meta: unsupported format " + format.dump());
  asset.meta.format = kSupportedFormat;
  asset.meta.unitsPerDegree = Number(Member(meta, "unitsPerDegree", "meta"), "meta: unitsPerDegree");
  if (!(asset.meta.unitsPerDegree > 0.0f)) Fail("meta: unitsPerDegree must be positive");
  asset.meta.landTop = Number(Member(meta, "landTop", "meta"), "meta: landTop");
  asset.meta.landBottom = Number(Member(meta, "landBottom", "meta"), "meta: landBottom");
  asset.meta.stripHeight = Number(Member(meta, "stripHeight", "meta"), "meta: stripHeight");
  if (auto it = meta.find("outlineTolerance"); it != meta.end())
    asset.meta.outlineTolerance = Number(*it, "meta: outlineTolerance");
  const json& bounds = Member(meta, "bounds", "meta");
  asset.meta.bounds.min = Vec3(Member(bounds, "min", "meta: bounds"), "meta: bounds min");
  asset.meta.bounds.max = Vec3(Member(bounds, "max", "meta: bounds"), "meta: bounds max");

  const json& objects = Member(root, "objects", "map");
  if (!objects.is_array()) Fail("map: 'objects' is not an array");
  std::unordered_set<std::string> names;
  asset.objects.reserve(objects.size());
  for (std::size_t i = 0; i < objects.size(); ++i) {
    MapObject o = Object(objects[i], i);
    // Names serve as lookup keys, and Find stops at the first match, so a second object of the
    // same name could not be reached.
    if (!names.insert(o.name).second) Fail("object " + std::to_string(i) + ": name '" + o.name + "' is used twice");
    asset.objects.push_back(std::move(o));
  }
  return asset;
}

bool IsDigits(std::string_view s) {
  // An empty string counts as no number, and the explicit range keeps the answer independent of
  // the locale.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Both the JSON and the binary reader use this rule, so they accept the same level lists. Errors
// of 0.1 then 0.3 pass; 0.1 then 0.1 does not, since equality is no growth. The comparisons are
// negated so that a NaN is also a problem.
std::string MapLevelProblem(const MapObject& object, const MapLevel& level) {
  if (!(level.error > 0.0f)) return "error must be positive";
  if (!object.levels.empty() && !(level.error > object.levels.back().error)) return "error must grow from level to level";
  return {};
}

bool IsPlainMapName(std::string_view name) {
  if (name.empty() || name.size() > 96 || name.front() == '-' || name.back() == '-') return false;
  char previous = 0;
  for (char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    // Tracking the previous character rejects doubled dashes, and the test above rejects outer
    // ones. "A-1" passes, while "A--1", "-A" and "a" do not.
    if (!ok || (c == '-' && previous == '-')) return false;
    previous = c;
  }
  return true;
}

std::optional<MapAsset> ParseMapAsset(std::string_view text, std::string* error) {
  try {
    json root;
    std::vector<FlatArray> flats;
    MapReader reader(root, flats);
    json::sax_parse(text, &reader);
    g_flats = &flats;
    // Clears the pointer on return and on throw alike. It is declared after flats and so destroyed
    // first, which means g_flats never points at destroyed arrays.
    struct Reset {
      ~Reset() { g_flats = nullptr; }
    } reset;
    return Asset(root);
  } catch (const json::exception& e) {
    if (error) *error = std::string("not valid JSON: ") + e.what();
  } catch (const Failure& f) {
    if (error) *error = f.message;
  }
  return std::nullopt;
}

std::optional<std::string> ReadMapBytes(const std::filesystem::path& path, std::string* error) {
  // Binary mode keeps the bytes as stored; text mode on Windows would translate line endings and
  // damage a binary map.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + path.string();
    return std::nullopt;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) {
    if (error) *error = "cannot read " + path.string();
    return std::nullopt;
  }
  // Calling str on an rvalue lets the stream give up its buffer instead of copying the whole file.
  // An empty file comes back as an empty string, and refusing it is left to the parser.
  return std::move(bytes).str();
}

std::optional<MapAsset> LoadMapWith(const std::filesystem::path& path, MapParser parse, std::string* error) {
  const std::optional<std::string> bytes = ReadMapBytes(path, error);
  if (!bytes) return std::nullopt;
  std::string why;
  auto asset = parse(*bytes, &why);
  // Only parser messages get the file name in front; a read failure has returned above with the
  // path already in its text.
  if (!asset && error) *error = path.filename().string() + ": " + why;
  return asset;
}

std::optional<MapAsset> LoadMapAsset(const std::filesystem::path& path, std::string* error) {
  return LoadMapWith(path, ParseMapAsset, error);
}

const MapObject* MapAsset::Find(std::string_view name) const {
  for (const MapObject& o : objects) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

MapBounds WorldBounds(const MapObject& object) {
  const std::size_t n = object.mesh.VertexCount();
  // Without this the box below would stay inverted, with min above max.
  if (n == 0) return {object.position, object.position};
  MapBounds b{glm::vec3(std::numeric_limits<float>::max()), glm::vec3(std::numeric_limits<float>::lowest())};
  for (std::size_t i = 0; i < n; ++i) {
    const glm::vec3 w = object.ToWorld(object.mesh.Vertex(i));
    b.min = glm::min(b.min, w);
    b.max = glm::max(b.max, w);
  }
  return b;
}

std::vector<const MapObject*> CountryPieces(const MapAsset& asset, std::string_view formatName) {
  std::vector<const MapObject*> out;
  for (const MapObject& o : asset.objects) {
    if (o.kind != MapObjectKind::Piece) continue;
    const std::string_view name = o.name;
    if (name == formatName) {
      // The length test guarantees at least one character after the dash and makes the indexing
      // below valid. For "F", the names "F-1" and "F-12" match, while "F-BORDER" fails on the
      // digits and "FG-1" on the dash.
      out.push_back(&o);
    } else if (name.size() > formatName.size() + 1 && name.substr(0, formatName.size()) == formatName &&
               name[formatName.size()] == '-' && IsDigits(name.substr(formatName.size() + 1))) {
      out.push_back(&o);
    }
  }
  return out;
}

MapRaycaster::MapRaycaster(const MapAsset& asset, MapObjectKind kind) {
  for (const MapObject& o : asset.objects) {
    if (o.kind != kind || o.mesh.indices.empty()) continue;
    // Keeps a pointer into asset.objects, so that vector must not be resized or reordered while
    // the raycaster is in use. CastDown indexes the world vertices unchecked and relies on the
    // parsers having compared each index with the vertex count.
    Entry e{&o, {}, WorldBounds(o)};
    e.world.reserve(o.mesh.VertexCount());
    for (std::size_t i = 0; i < o.mesh.VertexCount(); ++i) e.world.push_back(o.ToWorld(o.mesh.Vertex(i)));
    entries_.push_back(std::move(e));
  }
}

std::optional<MapRayHit> MapRaycaster::CastDown(float x, float z, float fromY, float length) const {
  std::optional<MapRayHit> best;
  for (const Entry& e : entries_) {
    // Rejects objects whose box the ray misses sideways, then those whose box lies wholly above
    // the start or below the end, before touching any triangle.
    if (x < e.bounds.min.x || x > e.bounds.max.x || z < e.bounds.min.z || z > e.bounds.max.z) continue;
    if (e.bounds.min.y > fromY || e.bounds.max.y < fromY - length) continue;
    const auto& idx = e.object->mesh.indices;
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
      const glm::vec3 a = e.world[idx[t]], b = e.world[idx[t + 1]], c = e.world[idx[t + 2]];
      // The ray is vertical, so the hit test is a 2D point-in-triangle on x-z
      // (edges included) followed by interpolating the height.
      const float d = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
      // d is twice the signed area of the triangle seen from above. Near zero the triangle is
      // vertical or degenerate, covers no area there, and would make the divisions below
      // meaningless.
      if (std::abs(d) < 1e-12f) continue;
      // u and v are the weights of b and c. With a=(0,0,0), b=(2,0,0), c=(0,2,2) and the ray at
      // x=z=0.5, d is 4 and u and v are 0.25, so y is 0.5; from fromY=3 the distance is 2.5.
      // Dividing by the signed d makes triangles of either winding count.
      const float u = ((x - a.x) * (c.z - a.z) - (c.x - a.x) * (z - a.z)) / d;
      const float v = ((b.x - a.x) * (z - a.z) - (x - a.x) * (b.z - a.z)) / d;
      if (u < 0.0f || v < 0.0f || u + v > 1.0f) continue;
      const float y = a.y + u * (b.y - a.y) + v * (c.y - a.y);
      const float dist = fromY - y;
      if (dist < 0.0f || dist > length) continue;
      // The strict comparison keeps the earlier triangle when two lie at the same distance, so the
      // answer follows file order.
      if (!best || dist < best->distance) best = MapRayHit{e.object, dist};
    }
  }
  return best;
}

}  // namespace graft
