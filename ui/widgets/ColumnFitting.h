#pragma once
#include <vector>

namespace zelvan {

// Screens (or windows) wider than this share grid widths by column weight; narrower ones fit columns
// to their content.
inline constexpr int WideScreenLimit = 1152;

bool wideScreen(int width);

// Shares `availableWidth` among columns by weight: the unit is available ÷ sum of weights as a
// floating-point quotient, each width is weight × unit truncated toward zero. Callers pass the
// grid's width less its own reserve (the scroll bar and border). All widths are 0 when the weights
// sum to 0 or nothing is available; a negative weight counts as 0.
std::vector<int> widthsByWeight(const std::vector<int>& weights, double availableWidth);

// Raises every width below its least to that least, then takes what the widths exceed `available` by
// from the widths above their least, in proportion to their room and never below their least. Where
// the room does not suffice, the widths stay wider than `available` (the grid scrolls sideways).
std::vector<int> giveWay(std::vector<int> widths, const std::vector<int>& least, int available);

} // namespace zelvan
