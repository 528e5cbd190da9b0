/*
 * A list of TAcilisEkran; TypeName is the "type" written and expected for the list itself.
 */
#pragma once
#include "records/ObjectList.h"
#include "records/TAcilisEkran.h"

#include <string_view>

namespace zelvan {

class TAcilisEkranlar : public records::ObjectList<TAcilisEkran> {
public:
    static constexpr std::string_view TypeName = "mobilstokunit.TAcilisEkranlar";
};

} // namespace zelvan
