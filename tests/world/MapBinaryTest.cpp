// The compact map file: the shipped one says what world.json says, a damaged one is refused
// with its reason, never read past its end, and the world is then built from world.json.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "engine/assets/Assets.h"
#include "engine/physics/Collider.h"
#include "engine/render/Graphics.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "world/MapAsset.h"
#include "world/MapBinary.h"

namespace {
namespace fs = std::filesystem;
using graft::MapAsset;
using graft::MapObject;
using graft::MapObjectKind;

// Checks the readers of the two binary map files against world.json and against small maps written
// by hand. Writer, Encode and EncodeLevels produce bytes in the layout the readers expect; the
// damage cases spoil one small thing and look for the matching reason in the error. The later
// tests build scenes through MapBuilder, where a refused file must end in a warning and not in a
// missing map. Those tests change process-wide state (the asset root, the render backend, the kept
// built-in map), so each puts it back through the destructor of a local guard.
const fs::path kAssets = GRAFT_ASSET_DIR;

TEST(MapBinary, ShippedFileMirrorsTheJson) {
  std::string error;
  const auto json = graft::LoadMapAsset(kAssets / "map" / "world.json", &error);
  ASSERT_TRUE(json) << error;
  const auto binary = graft::LoadMapBinary(kAssets / "map" / "world.bin", &error);
  ASSERT_TRUE(binary) << error << " (regenerate with tools/mapgen)";
  EXPECT_EQ(binary->meta.format, json->meta.format);
  EXPECT_EQ(binary->meta.unitsPerDegree, json->meta.unitsPerDegree);
  EXPECT_EQ(binary->meta.landTop, json->meta.landTop);
  EXPECT_EQ(binary->meta.landBottom, json->meta.landBottom);
  EXPECT_EQ(binary->meta.stripHeight, json->meta.stripHeight);
  EXPECT_EQ(binary->meta.bounds.min, json->meta.bounds.min);
  EXPECT_EQ(binary->meta.bounds.max, json->meta.bounds.max);
  // Asserted, not expected: the loops below index both lists with one counter. The order of the
  // objects is therefore part of what must match.
  ASSERT_EQ(binary->objects.size(), json->objects.size());
  for (std::size_t i = 0; i < json->objects.size(); ++i) {
    const MapObject &b = binary->objects[i], &j = json->objects[i];
    ASSERT_EQ(b.name, j.name) << "object " << i;
    EXPECT_EQ(b.kind, j.kind) << j.name;
    EXPECT_EQ(b.position, j.position) << j.name;
    EXPECT_EQ(b.rotation, j.rotation) << j.name;
    EXPECT_EQ(b.scale, j.scale) << j.name;
    // Exact: both hold the nearest float to the number the generator wrote.
    EXPECT_EQ(b.mesh.vertices, j.mesh.vertices) << j.name;
    EXPECT_EQ(b.mesh.indices, j.mesh.indices) << j.name;
  }
  // The levels, from their own file.
  MapAsset withLevels = *binary;
  // The levels are read into a map that already has its objects, because the file is matched
  // against them; hence the copy of the binary map.
  ASSERT_TRUE(graft::LoadMapLevels(kAssets / "map" / "world-levels.bin", withLevels, &error)) << error;
  for (std::size_t i = 0; i < json->objects.size(); ++i) {
    const MapObject &b = withLevels.objects[i], &j = json->objects[i];
    // Again an assertion, so that a missing level stops the test before it is indexed.
    ASSERT_EQ(b.levels.size(), j.levels.size()) << j.name;
    for (std::size_t k = 0; k < j.levels.size(); ++k) {
      EXPECT_EQ(b.levels[k].error, j.levels[k].error) << j.name << " level " << k;
      EXPECT_EQ(b.levels[k].mesh.vertices, j.levels[k].mesh.vertices) << j.name << " level " << k;
      EXPECT_EQ(b.levels[k].mesh.indices, j.levels[k].mesh.indices) << j.name << " level " << k;
    }
  }
}

// The layout as the generator writes it, for small hand-made maps.
class Writer {
 public:
  // Keeps the low 8 bits only, which lets U32 pass its shifted value without masking it.
  Writer& U8(unsigned v) {
    bytes.push_back(char(v & 0xFF));
    return *this;
  }
  // Least significant byte first, whatever the byte order of the machine running the test.
  Writer& U32(std::uint32_t v) { return U8(v).U8(v >> 8).U8(v >> 16).U8(v >> 24); }
  // The bit pattern is written, not a rounded value, so even a NaN reaches the reader intact.
  Writer& F32(float v) { return U32(std::bit_cast<std::uint32_t>(v)); }
  Writer& Text(const std::string& s) {
    bytes += s;
    return *this;
  }
  std::string bytes;
};

// One object of a hand-made map, valid as it stands: a single triangle. A test changes only the
// field it wants to spoil; width is the number of bytes per index and qw the last part of the
// rotation.
struct Piece {
  std::string name = "LAND";
  unsigned kind = 0, width = 2;
  float qw = 1.0f;
  std::vector<float> vertices = {0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::vector<std::uint32_t> indices = {0, 2, 1};
};

// The header takes 60 bytes: 8 of magic, two numbers of 4, ten floats and the object count, which
// therefore starts at byte 56. An object is its kind, the length of its name, the name, the index
// width, ten floats, the two counts, then vertices and indices.
std::string Encode(const std::vector<Piece>& pieces, const std::string& magic = "GRAFTMAP") {
  Writer w;
  w.Text(magic).U32(1).U32(1);
  for (float v : {0.28f, 0.0f, -0.15f, 0.01f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f}) w.F32(v);
  w.U32(std::uint32_t(pieces.size()));
  for (const Piece& p : pieces) {
    w.U8(p.kind).U8(unsigned(p.name.size())).Text(p.name).U8(p.width);
    // Position (10, 0, 20), rotation as x, y, z, w, and scale (2, 1, 2). With the default qw of 1
    // there is no turn.
    for (float v : {10.0f, 0.0f, 20.0f, 0.0f, 0.0f, 0.0f, p.qw, 2.0f, 1.0f, 2.0f}) w.F32(v);
    w.U32(std::uint32_t(p.vertices.size() / 3)).U32(std::uint32_t(p.indices.size()));
    for (float v : p.vertices) w.F32(v);
    // Any width but 2 is written as 4 bytes, so a width of 3 is wrong in its declaration and must
    // be refused there.
    for (std::uint32_t i : p.indices) p.width == 2 ? w.U8(i & 0xFF).U8(i >> 8) : w.U32(i);
  }
  return w.bytes;
}

// One coarser mesh of an object, with error saying how far it strays; errors must be positive and
// grow from level to level.
struct Level {
  float error = 0.05f;
  unsigned width = 2;
  std::vector<float> vertices = {0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::vector<std::uint32_t> indices = {0, 2, 1};
};
// The levels of one object, by name. An empty list is valid and still has to be written, since the
// file has an entry for every object of its map.
struct Levels {
  std::string name = "LAND";
  std::vector<Level> levels;
};

// Each entry is the name's length, the name and the number of levels; each level is its error,
// index width, two counts, vertices and indices.
std::string EncodeLevels(const std::vector<Levels>& objects, const std::string& magic = "GRAFTLVL") {
  Writer w;
  w.Text(magic).U32(1).U32(std::uint32_t(objects.size()));
  for (const Levels& o : objects) {
    w.U8(unsigned(o.name.size())).Text(o.name).U8(unsigned(o.levels.size()));
    for (const Level& l : o.levels) {
      w.F32(l.error).U8(l.width).U32(std::uint32_t(l.vertices.size() / 3)).U32(std::uint32_t(l.indices.size()));
      for (float v : l.vertices) w.F32(v);
      for (std::uint32_t i : l.indices) l.width == 2 ? w.U8(i & 0xFF).U8(i >> 8) : w.U32(i);
    }
  }
  return w.bytes;
}

// The levels file gives each object of its map its coarser meshes; one made for another map,
// or damaged, is refused with its reason and leaves every object without levels.
TEST(MapBinary, LevelsGoToTheirObjectsOrNotAtAll) {
  std::string error;
  // Parsed once and copied for each use below, since ParseMapLevels writes into the map it is
  // given.
  const auto map = graft::ParseMapBinary(Encode({Piece{}, Piece{.name = "LAND-1"}}), &error);
  ASSERT_TRUE(map) << error;
  {
    MapAsset m = *map;
    // Also shows that widths may differ between the levels of one object, and that a level with no
    // vertices and no indices is accepted.
    const Levels second{"LAND-1", {Level{}, Level{.error = 0.2f, .width = 4, .vertices = {}, .indices = {}}}};
    ASSERT_TRUE(graft::ParseMapLevels(EncodeLevels({Levels{}, second}), m, &error)) << error;
    EXPECT_TRUE(m.objects[0].levels.empty());
    ASSERT_EQ(m.objects[1].levels.size(), 2u);
    EXPECT_FLOAT_EQ(m.objects[1].levels[0].error, 0.05f);
    EXPECT_EQ(m.objects[1].levels[0].mesh.indices, (std::vector<std::uint32_t>{0, 2, 1}));
    EXPECT_TRUE(m.objects[1].levels[1].mesh.indices.empty());
  }
  const Levels good{"LAND", {Level{}}};
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  // Besides the magic, the file is tied to its map by object count and by the name at each
  // position. Equal errors are refused too: two default levels both have 0.05. An index must be
  // below the vertex count, so with 3 vertices the highest is 2.
  const std::vector<Case> cases = {
      {"another file", EncodeLevels({good, Levels{"LAND-1", {}}}, "GRAFTMAP"), "not a map levels file"},
      {"another map's", EncodeLevels({good}), "made for a map of 1 objects, not 2"},
      {"objects out of order", EncodeLevels({Levels{"LAND-1", {}}, good}), "object 0 'LAND': the file names it 'LAND-1'"},
      {"an index past its mesh", EncodeLevels({Levels{"LAND", {Level{.indices = {0, 1, 3}}}}, Levels{"LAND-1", {}}}),
       "object 0 'LAND': level 0: index 3 is out of range (3 vertices)"},
      {"levels that do not grow coarser", EncodeLevels({Levels{"LAND", {Level{}, Level{}}}, Levels{"LAND-1", {}}}),
       "level 1: error must grow from level to level"},
      {"a level that strays by nothing", EncodeLevels({Levels{"LAND", {Level{.error = 0}}}, Levels{"LAND-1", {}}}),
       "level 0: error must be positive"},
      {"an index width", EncodeLevels({Levels{"LAND", {Level{.width = 3}}}, Levels{"LAND-1", {}}}), "index width 3"},
      {"bytes after the end", EncodeLevels({good, Levels{"LAND-1", {}}}) + "x", "1 bytes follow the last object"},
  };
  for (const Case& c : cases) {
    MapAsset m = *map;
    EXPECT_FALSE(graft::ParseMapLevels(c.bytes, m, &error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    // In several cases the first object's level is sound and the fault comes later, as with the
    // extra byte at the end. Nothing read before the fault may stay on the map.
    EXPECT_TRUE(m.objects[0].levels.empty()) << c.what;
  }
  // Cut anywhere, the file is refused and never read past its end.
  const std::string whole = EncodeLevels({good, Levels{"LAND-1", {Level{}}}});
  // Stops short of the whole length, which is a valid file. The counts come before their data, so
  // every shorter piece lacks something already announced. The null error pointer shows that the
  // reason is optional.
  for (std::size_t n = 0; n < whole.size(); ++n) {
    MapAsset m = *map;
    EXPECT_FALSE(graft::ParseMapLevels(std::string_view(whole).substr(0, n), m, nullptr)) << "cut at " << n;
  }
}

TEST(MapBinary, ReadsAHandMadeMap) {
  // The same triangle with 4-byte indices; the result must not depend on the width in the file.
  Piece wide;
  wide.name = "A-CONNECTION-B";
  wide.kind = 2;
  wide.width = 4;
  std::string error;
  const auto map = graft::ParseMapBinary(Encode({Piece{}, wide}), &error);
  ASSERT_TRUE(map) << error;
  ASSERT_EQ(map->objects.size(), 2u);
  const MapObject& o = map->objects[0];
  EXPECT_EQ(o.kind, MapObjectKind::Piece);
  // Scaled, then moved: 1 × 2 + 10 = 12 in x, 0 in y and 0 × 2 + 20 = 20 in z.
  EXPECT_EQ(o.ToWorld({1, 0, 0}), glm::vec3(12, 0, 20));
  EXPECT_EQ(o.mesh.indices, (std::vector<std::uint32_t>{0, 2, 1}));
  EXPECT_EQ(map->objects[1].kind, MapObjectKind::Connection);
  EXPECT_EQ(map->objects[1].mesh.indices, o.mesh.indices);
  EXPECT_FLOAT_EQ(map->meta.landBottom, -0.15f);
}

TEST(MapBinary, RefusesDamageNamingIt) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    // A function, so that each case can build and spoil its own Piece inside the table.
    std::function<std::string()> bytes;
    const char* reason;  // a part of the message
  };
  // The NaN goes into vertices[4], the y of the second vertex. In the last case byte 56 is the low
  // byte of the object count: it turns 1 into 255 while a single object follows.
  const std::vector<Case> cases = {
      {"another file", [] { return Encode({Piece{}}, "GRAFTMAQ"); }, "not a map file"},
      {"empty", [] { return std::string(); }, "not a map file"},
      {"an index past its mesh", [] { Piece p; p.indices = {0, 2, 3}; return Encode({p}); },
       "object 0 'LAND': index 3 is out of range (3 vertices)"},
      {"part of a triangle", [] { Piece p; p.indices = {0, 2}; return Encode({p}); }, "index count 2 is not a multiple of 3"},
      {"an unknown kind", [] { Piece p; p.kind = 3; return Encode({p}); }, "object 0: unknown kind 3"},
      {"a name that is no map name", [] { Piece p; p.name = "../x"; return Encode({p}); }, "not a plain map name"},
      {"a name twice", [] { return Encode({Piece{}, Piece{}}); }, "object 1: name 'LAND' is used twice"},
      {"a vertex that is no number", [nan] { Piece p; p.vertices[4] = nan; return Encode({p}); }, "vertex is out of range"},
      {"a rotation that is no turn", [] { Piece p; p.qw = 2; return Encode({p}); }, "not a unit quaternion"},
      {"an index width", [] { Piece p; p.width = 3; return Encode({p}); }, "index width 3"},
      {"bytes after the end", [] { return Encode({Piece{}}) + "x"; }, "1 bytes follow the last object"},
      {"a count past the end", [] { std::string b = Encode({Piece{}}); b[56] = char(0xFF); return b; },
       "runs past the end of the file"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(graft::ParseMapBinary(c.bytes(), &error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
  // Cut anywhere, the file is refused and never read past its end (the sanitizers watch).
  const std::string whole = Encode({Piece{}, Piece{.name = "LAND-1"}});
  // Without this the loop below would prove nothing, as a file that is bad when whole is refused
  // at every cut.
  ASSERT_TRUE(graft::ParseMapBinary(whole, nullptr));
  for (std::size_t n = 0; n < whole.size(); ++n)
    EXPECT_FALSE(graft::ParseMapBinary(std::string_view(whole).substr(0, n), nullptr)) << "cut at " << n;
}

}  // namespace

namespace graft::testing {
namespace {

// A compact map that does not read is passed over for world.json, which it only mirrors.
// Stands in for a display, so that the map is read as one that is drawn.
struct DrawingBackend : engine::RenderBackend {
  // Draws nothing: it is enough that a backend is set for the map to count as drawn.
  void RenderFrame() override {}
  void RenderToTexture(engine::Camera&, engine::RenderTexture&) override {}
};

// The coarser levels are read only for a map that is drawn; a levels file that is refused
// leaves the map whole, with a warning, and the game unchanged.
TEST_F(WorldFixture, LevelsAreReadOnlyWhenDrawnAndARefusedFileLeavesTheMapWhole) {
  // The destructor runs on every way out, including the early return of a failed assertion, so
  // later tests find no backend, the real assets and no map kept from this one.
  struct Restore {
    ~Restore() {
      engine::Graphics::SetBackend(nullptr);
      engine::Assets::SetRoot(GRAFT_ASSET_DIR);
      MapBuilder::ForgetBuiltInMap();
    }
  } restore;
  auto levelsOfCuba = [](bool drawn) -> std::size_t {
    // Static, because Graphics is left holding the pointer after the lambda has returned.
    static DrawingBackend backend;
    engine::Graphics::SetBackend(drawn ? &backend : nullptr);
    // Otherwise the shapes kept from the previous call would be used again and the files not read
    // under the new setting.
    MapBuilder::ForgetBuiltInMap();
    auto* countries = engine::GameObject::Create("Countries");
    EXPECT_TRUE(MapBuilder::BuildBuiltInMap(countries));
    engine::GameObject* cuba = countries->FindChild("CUBA");
    auto* renderer = cuba ? cuba->GetComponent<engine::MeshRenderer>() : nullptr;
    EXPECT_TRUE(renderer && cuba->GetComponent<engine::MeshCollider>());
    // A missing renderer also gives 0, but the expectation above has then already failed.
    return renderer ? renderer->mesh->levels.size() : 0;
  };
  EXPECT_EQ(levelsOfCuba(false), 0u);
  EXPECT_EQ(levelsOfCuba(true), 3u);

  const auto root = dir_ / "assets";
  std::filesystem::create_directories(root / "map");
  // The two sound files come along unchanged, so that only the levels can be at fault.
  for (const char* file : {"world.json", "world.bin"}) std::filesystem::copy_file(kAssets / "map" / file, root / "map" / file);
  // Begins with the right magic, so the refusal must come from what follows it. The stream is a
  // temporary and closes at the end of the statement, before the map is read.
  std::ofstream(root / "map" / "world-levels.bin", std::ios::binary) << "GRAFTLVL and then nothing that fits";
  engine::Assets::SetRoot(root);
  engine::LogCapture log;
  // The expectations inside the lambda still hold here: CUBA is built with its mesh and collider,
  // only without levels.
  EXPECT_EQ(levelsOfCuba(true), 0u);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "the map's levels are refused (world-levels.bin: "), 1u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(WorldFixture, ARefusedCompactMapFallsBackToTheJson) {
  const auto root = dir_ / "assets";
  std::filesystem::create_directories(root / "map");
  std::filesystem::copy_file(kAssets / "map" / "world.json", root / "map" / "world.json");
  // The magic is right here too, so the file is recognised and then refused for its content.
  std::ofstream(root / "map" / "world.bin", std::ios::binary) << "GRAFTMAP and then nothing that fits";
  engine::Assets::SetRoot(root);
  // Comes after the change of root: a map kept from an earlier test would hide the damaged file.
  MapBuilder::ForgetBuiltInMap();
  struct Restore {
    ~Restore() {
      engine::Assets::SetRoot(GRAFT_ASSET_DIR);
      MapBuilder::ForgetBuiltInMap();
    }
  } restore;
  engine::LogCapture log;
  auto* countries = engine::GameObject::Create("Countries");
  ASSERT_TRUE(MapBuilder::BuildBuiltInMap(countries));
  // An object of the real map, which can only have come from the JSON copied above.
  EXPECT_NE(countries->FindChild("CUBA-BORDER"), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "the compact map is refused (world.bin: "), 1u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// The built-in map is kept as its shapes (its geometry moves into them): a scene built again
// from it has every object's mesh and collision shape, the very ones of the first build.
TEST_F(WorldFixture, AMapBuiltAgainFromTheKeptShapesHasEveryShape) {
  // The first build must really read the files, whichever test ran before.
  MapBuilder::ForgetBuiltInMap();
  struct Forget {
    ~Forget() { MapBuilder::ForgetBuiltInMap(); }
  } forget;
  // Holds addresses, so equality means the same mesh and collision objects and not just equal
  // copies. The counts are read at the time of the call and would differ if a second build emptied
  // a shared mesh.
  struct Shape {
    std::string name;
    const engine::Mesh* mesh;
    std::size_t vertices, indices;
    const engine::TriangleMesh* collision;
    bool operator==(const Shape&) const = default;
  };
  // Objects without a renderer or collider are listed too, with nulls and zeros, so both scenes
  // must agree on what is missing as well as in order.
  auto shapes = [](engine::GameObject* root) {
    std::vector<Shape> out;
    for (auto* o : root->children()) {
      auto* r = o->GetComponent<engine::MeshRenderer>();
      auto* c = o->GetComponent<engine::MeshCollider>();
      out.push_back({o->name(), r ? r->mesh.get() : nullptr, r ? r->mesh->positions.size() : 0,
                     r ? r->mesh->indices.size() : 0, c ? c->mesh().get() : nullptr});
    }
    return out;
  };
  auto* first = engine::GameObject::Create("Countries");
  ASSERT_TRUE(MapBuilder::BuildBuiltInMap(first));
  const auto built = shapes(first);
  // The first scene stays alive beside it, so its shapes are not freed and an equal address cannot
  // be a reused one.
  auto* again = engine::GameObject::Create("CountriesAgain");
  ASSERT_TRUE(MapBuilder::BuildBuiltInMap(again));
  EXPECT_EQ(shapes(again), built);
  // Guards the comparison above, which two empty scenes would also pass.
  const auto drawn = std::count_if(built.begin(), built.end(), [](const Shape& s) { return s.indices > 0; });
  const auto solid = std::count_if(built.begin(), built.end(), [](const Shape& s) { return s.collision; });
  EXPECT_GT(drawn, 500);
  EXPECT_GT(solid, 100);
  auto* cuba = again->FindChild("CUBA");
  ASSERT_NE(cuba, nullptr);
  ASSERT_NE(cuba->GetComponent<engine::MeshCollider>(), nullptr);
  // The collision geometry must still be there on the second build, not only its object.
  EXPECT_FALSE(cuba->GetComponent<engine::MeshCollider>()->mesh()->indices().empty());
}

}  // namespace
}  // namespace graft::testing
