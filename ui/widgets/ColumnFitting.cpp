/*
 * Computes grid column widths. widthsByWeight shares a width in proportion to weights, and giveWay
 * then enforces least widths while squeezing the total toward the available width.
 */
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
    // The negated comparison also catches a NaN width.
    if (sum == 0 || !(availableWidth > 0))
        return widths;
    // A share never exceeds the whole, so the widths stay inside int.
    const double whole = std::min(availableWidth, static_cast<double>(std::numeric_limits<int>::max()));
    const double unit = whole / static_cast<double>(sum);
    for (std::size_t i = 0; i < weights.size(); ++i)
        widths[i] = static_cast<int>(std::trunc(std::max(weights[i], 0) * unit));
    return widths;
}

std::vector<int> giveWay(std::vector<int> widths, const std::vector<int>& least, int available)
{
    long long total = 0;
    long long room = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        // least must have at least as many entries as widths.
        widths[i] = std::max(widths[i], least[i]);
        total += widths[i];
        room += widths[i] - least[i];
    }
    // Capping at room means the widths never shrink below their least; excess > 0 implies room >
    // 0, so the division below is safe from zero.
    const long long excess = std::min(total - available, room);
    if (excess <= 0)
        return widths;
    // Rounded up, so that together they give at least the excess.
    for (std::size_t i = 0; i < widths.size(); ++i)
        widths[i] -= static_cast<int>(
            std::min<long long>((static_cast<long long>(widths[i] - least[i]) * excess + room - 1) / room,
                                widths[i] - least[i]));
    return widths;
}

} // namespace zelvan
