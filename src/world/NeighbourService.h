#pragma once
// Neighbours and democratic influence. (Stand-in until the influence rules land: no
// influence is gathered.)
namespace graft {

class Country;

class NeighbourService {
 public:
  // The monthly influence of democratic neighbours on a corrupted country.
  static void CalculateNeighbourInfluence(Country* country);
};

}  // namespace graft
