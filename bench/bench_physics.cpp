// Ray casts against a map-sized set of country meshes.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Statics.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {
// A bumpy disc of about `tris` triangles: a country-sized piece.
std::shared_ptr<const TriangleMesh> Piece(int rings, int segments) {
  // Vertex 0 is the centre; ring r, segment s is vertex 1 + (r - 1) * segments + s, the numbering
  // the indices below rely on.
  std::vector<glm::vec3> v{{0, 0, 0}};
  std::vector<std::uint32_t> idx;
  for (int r = 1; r <= rings; ++r)
    for (int s = 0; s < segments; ++s) {
      float a = 6.2831853f * s / segments, rad = 1.5f * r / rings;
      v.push_back({rad * std::cos(a), 0.02f * std::sin(5.0f * a), rad * std::sin(a)});
    }
  // The inner fan. The modulo closes it: with 32 segments the last triangle is 0, 32, 1.
  for (int s = 0; s < segments; ++s) idx.insert(idx.end(), {0u, 1u + s, 1u + (s + 1) % segments});
  // Two triangles per cell between neighbouring rings: 32 + 7 * 32 * 2 = 480 for the 8 by 32
  // piece.
  for (int r = 1; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      std::uint32_t a = 1 + (r - 1) * segments + s, b = 1 + (r - 1) * segments + (s + 1) % segments;
      std::uint32_t c = a + segments, d = b + segments;
      idx.insert(idx.end(), {a, c, b, b, c, d});
    }
  return std::make_shared<TriangleMesh>(std::move(v), std::move(idx));
}

void BM_MapRaycast(benchmark::State& state) {
  ResetStatics();
  auto mesh = Piece(8, 32);  // ~480 triangles
  int terrain = Layers::NameToLayer("NavMeshTerrain");
  // 300 pieces share one mesh, 3 apart with radius 1.5, so neighbours just touch and the gaps
  // between four discs let rays miss.
  for (int z = 0; z < 15; ++z)
    for (int x = 0; x < 20; ++x) {
      auto* go = GameObject::Create("C");
      go->SetLayer(terrain);
      go->transform().SetLocalPosition({x * 3.0f - 30, 0, z * 3.0f - 22});
      go->AddComponent<MeshCollider>()->SetMesh(mesh);
    }
  std::uint32_t mask = Layers::GetMask({"NavMeshTerrain"});
  int i = 0, hits = 0;
  for (auto _ : state) {
    // Different steps in x and z scatter the rays repeatably over the map: i = 100 gives x = 13.1
    // - 30 = -16.9 and z = 37.7 - 22 = 15.7.
    float x = std::fmod(i * 0.731f, 60.0f) - 30, z = std::fmod(i * 0.377f, 45.0f) - 22;
    ++i;
    auto h = Physics::Raycast({{x, 10, z}, {0, -1, 0}}, 100, mask);
    hits += h.has_value();
    benchmark::DoNotOptimize(h);
  }
  state.counters["hit_rate"] = static_cast<double>(hits) / i;
  ResetStatics();
}
BENCHMARK(BM_MapRaycast)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
