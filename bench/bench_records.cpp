// Writing and reading a save-sized document: 200 records of 25 fields each (integers,
// floats, strings, enumerations, a small list), about the size of a world's country list.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/Record.h"

namespace {

using engine::Field;

// Times converting a save to JSON and back, with the text and DOM steps also measured on their own
// for comparison. MakeSave fills the records from their index alone, without random numbers, so
// the benchmarks all work on the same document. The Fields() lists tie each JSON name to a member
// and are what the engine's conversion functions work from. Input is prepared before the timed
// loops, while the converted objects are created and destroyed inside them.
GRAFT_ENUM(BenchState, DEMOCRATIC, CORRUPTED, LOST, NONE)
GRAFT_ENUM(BenchContinent, EUROPE, ASIA, AFRICA, NORTH_AMERICA, SOUTH_AMERICA, OCEANIA)

struct BenchCountry {
  std::string formatName;
  std::string name;
  std::string leaderName;
  std::string capital;
  BenchState state = BenchState::DEMOCRATIC;
  BenchContinent continent = BenchContinent::EUROPE;
  // MakeSave leaves this at its default, so all the records carry NONE.
  BenchState previousState = BenchState::NONE;
  int corruption = 0;
  int suspicion = 0;
  int aggression = 0;
  int monthsWithState = 0;
  int population = 0;
  int income = 0;
  int bribeCost = 0;
  std::int64_t treasury = 0;
  // The values used are far above 2^53, so a reader passing them through a double would lose their
  // last digits.
  std::int64_t ticks = 0;
  float stability = 0;
  float influence = 0;
  float growth = 0;
  float x = 0;
  float y = 0;
  double exactShare = 0;
  bool exposed = false;
  bool hasHQ = false;
  std::vector<std::string> neighbours;

  // Built from member pointers, so no instance is needed. A new member has to be added here too,
  // or the conversion has no entry for it.
  static constexpr auto Fields() {
    return engine::Fields(
        Field("formatName", &BenchCountry::formatName), Field("name", &BenchCountry::name),
        Field("leaderName", &BenchCountry::leaderName), Field("capital", &BenchCountry::capital),
        Field("state", &BenchCountry::state), Field("continent", &BenchCountry::continent),
        Field("previousState", &BenchCountry::previousState), Field("corruption", &BenchCountry::corruption),
        Field("suspicion", &BenchCountry::suspicion), Field("aggression", &BenchCountry::aggression),
        Field("monthsWithState", &BenchCountry::monthsWithState), Field("population", &BenchCountry::population),
        Field("income", &BenchCountry::income), Field("bribeCost", &BenchCountry::bribeCost),
        Field("treasury", &BenchCountry::treasury), Field("ticks", &BenchCountry::ticks),
        Field("stability", &BenchCountry::stability), Field("influence", &BenchCountry::influence),
        Field("growth", &BenchCountry::growth), Field("x", &BenchCountry::x), Field("y", &BenchCountry::y),
        Field("exactShare", &BenchCountry::exactShare), Field("exposed", &BenchCountry::exposed),
        Field("hasHQ", &BenchCountry::hasHQ), Field("neighbours", &BenchCountry::neighbours));
  }
};

// Wraps the list in a root object, so the conversion also goes through a vector of nested records.
struct BenchSave {
  std::vector<BenchCountry> countryDataList;
  static constexpr auto Fields() { return engine::Fields(Field("countryDataList", &BenchSave::countryDataList)); }
};

BenchSave MakeSave() {
  BenchSave save;
  for (int i = 0; i < 200; ++i) {
    BenchCountry c;
    c.formatName = "COUNTRY_" + std::to_string(i);
    c.name = "Country number " + std::to_string(i);
    c.leaderName = "Leader " + std::to_string(i * 7);
    c.capital = "Capital city " + std::to_string(i);
    // The divisors 4 here and 6 below match the number of names in each enumeration; change them
    // together, or the casts give values without a name.
    c.state = static_cast<BenchState>(i % 4);
    c.continent = static_cast<BenchContinent>(i % 6);
    c.corruption = i * 3;
    c.suspicion = i % 100;
    // Runs from 50 down to -149, so negative integers are covered too.
    c.aggression = 50 - i;
    c.monthsWithState = i * 11;
    c.population = 1000000 + i * 12345;
    c.income = 2500 * i;
    c.bribeCost = 10000 + i;
    // Starts above the 32-bit range, so the field needs its 64-bit type.
    c.treasury = 5000000000LL + i;
    c.ticks = 638000000000000000LL + i;
    c.stability = 0.01f * static_cast<float>(i);
    // The offset keeps record 0 from dividing by zero, and fractions such as 1/3 have no short
    // decimal form, which makes for long numbers in the text.
    c.influence = 1.0f / static_cast<float>(i + 3);
    c.growth = -0.5f + 0.003f * static_cast<float>(i);
    c.x = 12.5f * static_cast<float>(i % 40);
    c.y = -3.25f * static_cast<float>(i % 17);
    c.exactShare = 1.0 / (i + 7);
    c.exposed = i % 3 == 0;
    c.hasHQ = i == 17;
    // The next, the previous and the thirteenth country on, wrapping at 200. Adding 199 steps back
    // by one without going negative: record 0 gets 1, 199 and 13, record 199 gets 0, 198 and 12.
    c.neighbours = {"COUNTRY_" + std::to_string((i + 1) % 200), "COUNTRY_" + std::to_string((i + 199) % 200),
                    "COUNTRY_" + std::to_string((i + 13) % 200)};
    save.countryDataList.push_back(std::move(c));
  }
  return save;
}

void BM_WriteText(benchmark::State& state) {
  const BenchSave save = MakeSave();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = engine::ToJsonText(save);
    // The same on every pass, so the last one's size can serve as the counter.
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteText)->Unit(benchmark::kMillisecond);

void BM_WriteDomOnly(benchmark::State& state) {
  const BenchSave save = MakeSave();
  for (auto _ : state) {
    // The ordered type keeps keys in the order they were inserted, where plain nlohmann::json
    // sorts them.
    nlohmann::ordered_json json = engine::ToJson(save);
    benchmark::DoNotOptimize(json);
  }
}
BENCHMARK(BM_WriteDomOnly)->Unit(benchmark::kMillisecond);

void BM_ReadText(benchmark::State& state) {
  const std::string text = engine::ToJsonText(MakeSave());
  for (auto _ : state) {
    // A new object each time, so no pass reuses strings or lists allocated by the one before.
    BenchSave save;
    const engine::ReadResult result = engine::FromJsonText(text, save);
    // A failed read is reported as an error with its message instead of passing as a timing.
    if (!result) state.SkipWithError(result.error.c_str());
    benchmark::DoNotOptimize(save);
  }
}
BENCHMARK(BM_ReadText)->Unit(benchmark::kMillisecond);

// Stops at the DOM and fills no records, which shows the parser's cost by itself.
void BM_ParseTextOnly(benchmark::State& state) {
  const std::string text = engine::ToJsonText(MakeSave());
  for (auto _ : state) {
    nlohmann::json json;
    benchmark::DoNotOptimize(engine::ParseJsonText(text, json));
    benchmark::DoNotOptimize(json);
  }
}
BENCHMARK(BM_ParseTextOnly)->Unit(benchmark::kMillisecond);

void BM_ReadDomOnly(benchmark::State& state) {
  // Parsed once and shared by all the passes, so the loop times only the filling of the records
  // from it.
  nlohmann::json json;
  (void)engine::ParseJsonText(engine::ToJsonText(MakeSave()), json);
  for (auto _ : state) {
    BenchSave save;
    benchmark::DoNotOptimize(engine::FromJson(json, save));
    benchmark::DoNotOptimize(save);
  }
}
BENCHMARK(BM_ReadDomOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
