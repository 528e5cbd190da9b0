#include "ui/widgets/ColumnFitting.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zelvan {

bool wideScreen(int width)
{
    return width > WideScreenLimit;
}

std::vector<int> widthsByWeight(const std::vector<int>& weights, double availableWidth)
{
    std::vector<int> widths(weights.size(), 0);
    long long sum = 0;
    for (int weight : weights)
        sum += std::max(weight, 0);
    if (sum == 0 || !(availableWidth > 0))
        return widths;
    // A share never exceeds the whole, so the widths stay inside int.
    const double whole = std::min(availableWidth, static_cast<double>(std::numeric_limits<int>::max()));
    const double unit = whole / static_cast<double>(sum);
    for (std::size_t i = 0; i < weights.size(); ++i)
        widths[i] = static_cast<int>(std::trunc(std::max(weights[i], 0) * unit));
    return widths;
}

} // namespace zelvan
