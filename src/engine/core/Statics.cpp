#include "engine/core/Statics.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {
struct Entry {
  int order;
  int sequence;
  std::function<void()> reset;
};
std::vector<Entry>& Registry() {
  static std::vector<Entry> registry;
  return registry;
}
}  // namespace

void RegisterStaticReset(std::function<void()> reset, int order) {
  auto& r = Registry();
  r.push_back({order, static_cast<int>(r.size()), std::move(reset)});
}

void ResetStatics() {
  // Copy: a reset may register further statics (first use of another service).
  auto entries = Registry();
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.order < b.order; });
  for (auto& e : entries) e.reset();
}

}  // namespace engine
