#pragma once
#include <string>
#include <string_view>

namespace zelvan::server {

// Text made safe to place in HTML content or a quoted attribute: the markup characters become
// entities, and control characters and broken UTF-8 (a decoded URL can carry both) become U+FFFD.
std::string escapeHtml(std::string_view text);

} // namespace zelvan::server
