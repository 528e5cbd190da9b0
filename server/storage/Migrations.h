#pragma once
#include <string_view>
#include <vector>

namespace zelvan::server {

struct Migration {
    int number;
    std::string_view description;
    std::string_view sql;
};

// The migrations compiled into the server, in ascending order; never edited once released.
const std::vector<Migration>& migrations();

} // namespace zelvan::server
