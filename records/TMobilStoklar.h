/*
 * A list of catalogue items: an ObjectList of TMobilStok with its own qualified type name.
 */
#pragma once
#include "records/ObjectList.h"
#include "records/TMobilStok.h"

#include <string_view>

namespace zelvan {

class TMobilStoklar : public records::ObjectList<TMobilStok> {
public:
    static constexpr std::string_view TypeName = "mobilstokunit.TMobilStoklar";
};

} // namespace zelvan
