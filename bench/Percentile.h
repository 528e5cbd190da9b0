#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

namespace zelvan::bench {

// The value below which the fraction `p` (0..1) of the samples lies, nearest rank.
inline double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

} // namespace zelvan::bench
