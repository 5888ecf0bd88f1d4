/*
 * Reads the binary form of the map and a separate file of coarser levels that belongs to it. Both
 * go through Bytes, a cursor that moves forward as fields are taken, so the order of the reads is
 * the file layout and must not change by itself. Asset builds a new map, while Levels adds to one
 * already parsed and checks that the two files match object by object. Any breach throws Refused,
 * which the two Parse functions turn into a failure result and message.
 */
#include "world/MapBinary.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <unordered_set>

namespace graft {
namespace {

constexpr std::string_view kMagic = "GRAFTMAP";
constexpr std::uint32_t kLayout = 1;
constexpr std::uint32_t kMapFormat = 1;  // the meta.format of world.json this game reads
constexpr float kLargest = 1e7f;         // as in the JSON: coordinates past this are damage

struct Refused {
  std::string why;
};

// A cursor over the file that refuses to read past its end.
class Bytes {
 public:
  explicit Bytes(std::string_view data) : data_(data) {}

  std::size_t Left() const { return data_.size() - at_; }
  std::string_view Take(std::size_t n, const std::string& what) {
    // Comparing with what is left, not adding n to the position, avoids overflow and keeps at_
    // within the data, on which Left depends.
    if (n > Left()) throw Refused{what + " runs past the end of the file"};
    std::string_view out = data_.substr(at_, n);
    at_ += n;
    return out;
  }
  std::uint8_t U8(const std::string& what) { return static_cast<std::uint8_t>(Take(1, what)[0]); }
  std::uint32_t U32(const std::string& what) { return Word<std::uint32_t>(Take(4, what).data()); }
  float F32(const std::string& what) {
    // The word is assembled as an integer first, so byte order is settled before the bits are read
    // as a float. Any bit pattern can occur in a file, including NaN and infinity, hence the
    // check.
    const float v = std::bit_cast<float>(U32(what));
    if (!std::isfinite(v) || std::abs(v) > kLargest) throw Refused{what + " is out of range"};
    return v;
  }

  // `count` little-endian words of T, as T.
  template <typename T>
  void Words(std::size_t count, std::vector<T>& out, const std::string& what) {
    // Dividing instead of multiplying means a huge count cannot overflow, and testing before
    // resize means a damaged count cannot cause a huge allocation.
    if (count > Left() / sizeof(T)) throw Refused{what + " run past the end of the file"};
    const char* p = Take(count * sizeof(T), what).data();
    out.resize(count);
    if constexpr (std::endian::native == std::endian::little) {
      // memcpy also copes with a source that is not aligned for T, which happens because names of
      // varying length come before the arrays.
      if (count > 0) std::memcpy(out.data(), p, count * sizeof(T));  // an empty vector's data() may be null
    } else {
      for (std::size_t i = 0; i < count; ++i) out[i] = Word<T>(p + i * sizeof(T));
    }
  }

 private:
  template <typename T>
  static T Word(const char* p) {
    using U = std::conditional_t<sizeof(T) == 2, std::uint16_t, std::uint32_t>;
    U v = 0;
    // Puts the lowest byte first whatever the machine's own order: bytes 01 02 00 00 give 1 + 2 *
    // 256 = 513.
    for (std::size_t i = 0; i < sizeof(T); ++i) v = U(v | U(static_cast<unsigned char>(p[i])) << (8 * i));
    return std::bit_cast<T>(v);
  }

  std::string_view data_;
  std::size_t at_ = 0;
};

glm::vec3 Vec3(Bytes& in, const std::string& what) {
  // The declarators are evaluated left to right, so x, y and z come off the cursor in file order.
  // Reads placed directly in a function call's arguments would have no such guarantee.
  const float x = in.F32(what), y = in.F32(what), z = in.F32(what);
  return {x, y, z};
}

MapMesh Mesh(Bytes& in, unsigned indexWidth, const std::string& where) {
  const std::uint32_t vertexCount = in.U32(where + ": vertex count");
  const std::uint32_t indexCount = in.U32(where + ": index count");
  if (indexCount % 3 != 0) throw Refused{where + ": index count " + std::to_string(indexCount) + " is not a multiple of 3"};
  MapMesh mesh;
  // The count is widened before multiplying by 3, so on a 64-bit machine it cannot wrap at 32 bits
  // and pass the size check as a small number.
  in.Words(std::size_t(vertexCount) * 3, mesh.vertices, where + ": vertices");
  // Words copies raw bits without the range test that F32 makes, so the vertices are tested here.
  for (float v : mesh.vertices)
    if (!std::isfinite(v) || std::abs(v) > kLargest) throw Refused{where + ": vertex is out of range"};
  if (indexWidth == 2) {
    // Two-byte indices are read into a temporary and widened, so the rest of the program sees
    // 32-bit indices for either width.
    std::vector<std::uint16_t> narrow;
    in.Words(indexCount, narrow, where + ": indices");
    mesh.indices.assign(narrow.begin(), narrow.end());
  } else {
    in.Words(indexCount, mesh.indices, where + ": indices");
  }
  for (std::uint32_t index : mesh.indices)
    if (index >= vertexCount)
      throw Refused{where + ": index " + std::to_string(index) + " is out of range (" + std::to_string(vertexCount) +
                    " vertices)"};
  return mesh;
}

MapObject Object(Bytes& in, std::size_t index) {
  std::string where = "object " + std::to_string(index);
  const std::uint8_t kind = in.U8(where);
  // The byte is cast to MapObjectKind below, so its meaning follows the enum's order: 0 Piece, 1
  // Border, 2 Connection. Reordering the enum would change how existing files are read.
  if (kind > 2) throw Refused{where + ": unknown kind " + std::to_string(kind)};
  // A length byte comes first, then that many characters. The view points into the file's bytes
  // and is copied into o.name once it has passed the check.
  const std::string_view name = in.Take(in.U8(where + ": name"), where + ": name");
  if (!IsPlainMapName(name)) throw Refused{where + ": name is not a plain map name"};
  MapObject o;
  o.name = std::string(name);
  o.kind = static_cast<MapObjectKind>(kind);
  where += " '" + o.name + "'";
  const unsigned indexWidth = in.U8(where + ": index width");
  if (indexWidth != 2 && indexWidth != 4) throw Refused{where + ": index width " + std::to_string(indexWidth)};
  o.position = Vec3(in, where + ": position");
  const float qx = in.F32(where + ": rotation"), qy = in.F32(where + ": rotation"), qz = in.F32(where + ": rotation"),
              qw = in.F32(where + ": rotation");
  if (std::abs(std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw) - 1.0f) > 1e-3f)
    throw Refused{where + ": rotation is not a unit quaternion"};
  // Stored as x, y, z, w but constructed with w first.
  o.rotation = glm::quat(qw, qx, qy, qz);
  o.scale = Vec3(in, where + ": scale");
  o.mesh = Mesh(in, indexWidth, where);
  return o;
}

MapAsset Asset(Bytes& in) {
  // The length is tested first so that a file shorter than the magic is called no map file, not a
  // truncated one.
  if (in.Left() < kMagic.size() || in.Take(kMagic.size(), "the header") != kMagic) throw Refused{"not a map file"};
  if (const std::uint32_t layout = in.U32("the header"); layout != kLayout)
    throw Refused{"unsupported layout " + std::to_string(layout)};
  if (const std::uint32_t format = in.U32("the header"); format != kMapFormat)
    throw Refused{"meta: unsupported format " + std::to_string(format)};
  MapAsset asset;
  asset.meta.format = int(kMapFormat);
  asset.meta.unitsPerDegree = in.F32("meta: unitsPerDegree");
  if (!(asset.meta.unitsPerDegree > 0.0f)) throw Refused{"meta: unitsPerDegree must be positive"};
  asset.meta.landTop = in.F32("meta: landTop");
  asset.meta.landBottom = in.F32("meta: landBottom");
  // The layout has no outline tolerance, so meta.outlineTolerance keeps its default of 0, which
  // means not said.
  asset.meta.stripHeight = in.F32("meta: stripHeight");
  asset.meta.bounds.min = Vec3(in, "meta: bounds min");
  asset.meta.bounds.max = Vec3(in, "meta: bounds max");
  const std::uint32_t count = in.U32("the object count");
  // An object takes at least 52 bytes: no count larger than the file can hold is believed.
  if (count > in.Left() / 52) throw Refused{"the object count " + std::to_string(count) + " runs past the end of the file"};
  asset.objects.reserve(count);
  std::unordered_set<std::string> names;
  for (std::uint32_t i = 0; i < count; ++i) {
    MapObject o = Object(in, i);
    if (!names.insert(o.name).second) throw Refused{"object " + std::to_string(i) + ": name '" + o.name + "' is used twice"};
    asset.objects.push_back(std::move(o));
  }
  // Leftover bytes mean the counts and the content disagree, so the whole map is refused.
  if (in.Left() != 0) throw Refused{std::to_string(in.Left()) + " bytes follow the last object"};
  return asset;
}

constexpr std::string_view kLevelsMagic = "GRAFTLVL";
constexpr std::uint32_t kLevelsLayout = 1;

void Levels(Bytes& in, MapAsset& asset) {
  if (in.Left() < kLevelsMagic.size() || in.Take(kLevelsMagic.size(), "the header") != kLevelsMagic)
    throw Refused{"not a map levels file"};
  if (const std::uint32_t layout = in.U32("the header"); layout != kLevelsLayout)
    throw Refused{"unsupported layout " + std::to_string(layout)};
  // Levels are matched to objects by position, so the counts must agree; the name comparison below
  // then catches a file made for a different or reordered map.
  if (const std::uint32_t count = in.U32("the object count"); count != asset.objects.size())
    throw Refused{"made for a map of " + std::to_string(count) + " objects, not " + std::to_string(asset.objects.size())};
  for (std::size_t i = 0; i < asset.objects.size(); ++i) {
    MapObject& o = asset.objects[i];
    const std::string where = "object " + std::to_string(i) + " '" + o.name + "'";
    if (const std::string_view name = in.Take(in.U8(where + ": name"), where + ": name"); name != o.name)
      throw Refused{where + ": the file names it '" + std::string(name) + "'"};
    const unsigned levels = in.U8(where + ": level count");
    for (unsigned k = 0; k < levels; ++k) {
      const std::string at = where + ": level " + std::to_string(k);
      MapLevel level;
      level.error = in.F32(at + ": error");
      const unsigned width = in.U8(at + ": index width");
      if (width != 2 && width != 4) throw Refused{at + ": index width " + std::to_string(width)};
      level.mesh = Mesh(in, width, at);
      // Must precede push_back, since the error is compared with the last level the object already
      // has.
      if (std::string problem = MapLevelProblem(o, level); !problem.empty()) throw Refused{at + ": " + problem};
      o.levels.push_back(std::move(level));
    }
  }
  if (in.Left() != 0) throw Refused{std::to_string(in.Left()) + " bytes follow the last object"};
}

}  // namespace

bool ParseMapLevels(std::string_view bytes, MapAsset& asset, std::string* error) {
  try {
    Bytes in(bytes);
    Levels(in, asset);
    return true;
  } catch (const Refused& r) {
    if (error) *error = r.why;
  }
  // A refusal can come after some objects have received levels. Clearing all of them leaves a
  // usable map that has only its full meshes; levels present before the call are dropped too.
  for (MapObject& o : asset.objects) o.levels.clear();
  return false;
}

bool LoadMapLevels(const std::filesystem::path& path, MapAsset& asset, std::string* error) {
  const std::optional<std::string> bytes = ReadMapBytes(path, error);
  // A file that cannot be read leaves the asset untouched, unlike a refused one, which clears the
  // levels.
  if (!bytes) return false;
  std::string why;
  if (ParseMapLevels(*bytes, asset, &why)) return true;
  if (error) *error = path.filename().string() + ": " + why;
  return false;
}

std::optional<MapAsset> ParseMapBinary(std::string_view bytes, std::string* error) {
  try {
    Bytes in(bytes);
    return Asset(in);
  } catch (const Refused& r) {
    if (error) *error = r.why;
  }
  return std::nullopt;
}

std::optional<MapAsset> LoadMapBinary(const std::filesystem::path& path, std::string* error) {
  return LoadMapWith(path, ParseMapBinary, error);
}

}  // namespace graft
