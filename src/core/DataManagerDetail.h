#pragma once
// Shared by the DataManagerService sources only.
#include <memory>
#include <string>
#include <vector>

#include "core/Specifications.h"
#include "core/records/CountryData.h"

namespace graft::data_detail {

// NormalizeCountryFormatName against explicit definitions (null: none loaded), so the
// worker thread can normalise with a snapshot taken on the main thread.
std::string NormalizeCountryFormatName(const std::string& value,
                                       const std::vector<std::shared_ptr<CountryData>>* countries,
                                       const GameInitData* definitions);

}  // namespace graft::data_detail
