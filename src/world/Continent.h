#pragma once
// The seven continents. Each kind is a small class with its fixed name, display name,
// income bonus and difficulty; the continent service makes one of each and fills its
// countries. A taken continent multiplies the monthly income of each of its countries by
// `bonus`.
#include <string>
#include <vector>

#include "engine/scene/Handle.h"
#include "core/records/ContinentNames.h"

namespace graft {

class Country;

class Continent {
 public:
  virtual ~Continent() = default;

  ContinentNames continentName;
  std::string displayName;
  ContinentDifficulties difficulty;
  float bonus;
  // The registered countries of this continent, in registry order; empty when made.
  std::vector<engine::Handle<Country>> Countries;

 protected:
  // Only the kinds below are continents.
  Continent(ContinentNames name, std::string display, float incomeBonus, ContinentDifficulties level);
};

class Africa final : public Continent {
 public:
  Africa();
};
class Asia final : public Continent {
 public:
  Asia();
};
class Europe final : public Continent {
 public:
  Europe();
};
class NorthAmerica final : public Continent {
 public:
  NorthAmerica();
};
class SouthAmerica final : public Continent {
 public:
  SouthAmerica();
};
class SouthEastAsia final : public Continent {
 public:
  SouthEastAsia();
};
class WestAsia final : public Continent {
 public:
  WestAsia();
};

}  // namespace graft
