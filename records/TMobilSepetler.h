/*
 * A list of basket lines: an ObjectList of TMobilSepet with its own qualified type name.
 */
#pragma once
#include "records/ObjectList.h"
#include "records/TMobilSepet.h"

#include <string_view>

namespace zelvan {

class TMobilSepetler : public records::ObjectList<TMobilSepet> {
public:
    static constexpr std::string_view TypeName = "mobilstokunit.TMobilSepetler";
};

} // namespace zelvan
