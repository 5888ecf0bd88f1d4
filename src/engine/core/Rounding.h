#pragma once
// Rounding to whole numbers with halves to even (0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -0.5 -> -0),
// the rule the game's single-precision formulas are written against. Uses std::nearbyint
// under the default rounding mode (to nearest, ties to even); nothing in the game changes
// that mode.
namespace engine {

float RoundHalfEven(float value);
double RoundHalfEven(double value);
// Rounded half to even, then saturated to the int range; NaN gives 0.
int RoundToIntHalfEven(float value);

}  // namespace engine
