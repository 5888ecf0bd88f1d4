// Fuzz target: the readers of the built-in definitions (countries, VIP leaders, world
// events). The same bytes go to each; every one must refuse them or give a record that
// passed its own checks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Specifications.h"
#include "engine/core/Log.h"
#include "engine/data/Record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetStderrEnabled(false), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  nlohmann::json json;
  if (!engine::ParseJsonText(text, json) || json.is_null()) return 0;
  graft::CountrySpecification country;
  (void)engine::FromJson(json, country);
  graft::VIPWorldLeaderSpecification vip;
  (void)engine::FromJson(json, vip);
  graft::WorldEventSpecification event;
  std::string error;
  (void)graft::ReadWorldEventSpecification(json, event, error);
  return 0;
}
