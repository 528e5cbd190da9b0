#pragma once
#include <string_view>

namespace zelvan::server {

// One line to standard error with a time stamp. Never pass secrets.
void logLine(std::string_view text);

} // namespace zelvan::server
