/*
 * Upper-cases any input and accepts it, keeping the cursor within the possibly changed length.
 */
#include "ui/widgets/UpperCaseValidator.h"

#include <algorithm>

namespace zelvan {

QValidator::State UpperCaseValidator::validate(QString& input, int& position) const
{
    input = input.toUpper();
    position = std::min(position, static_cast<int>(input.size()));
    return Acceptable;
}

} // namespace zelvan
