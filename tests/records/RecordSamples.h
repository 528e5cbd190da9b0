#pragma once
#include "records/Field.h"

#include <string>
#include <variant>

namespace zelvan::testing {

// A record whose every field differs from its default and from the other fields: texts carry the field
// name and a Turkish letter, numbers carry the field's position.
template <class R>
R sample(int seed = 0)
{
    R r;
    int position = 1;
    for (const auto& field : R::fieldTable()) {
        std::visit(
            [&](auto member) {
                auto& cell = r.*member;
                using T = std::decay_t<decltype(cell)>;
                if constexpr (std::is_same_v<T, std::string>)
                    cell = std::string(field.name.substr(1)) + "ş" + std::to_string(seed);
                else if constexpr (std::is_same_v<T, bool>)
                    cell = !cell;
                else if constexpr (std::is_same_v<T, double>)
                    cell = position + seed + 0.25;
                else
                    cell = position + seed;
            },
            field.member);
        ++position;
    }
    return r;
}

} // namespace zelvan::testing
