#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zelvan::server {

// The pages of the company web site. The distributor is invented; every page says it is a demo.
std::string homePage();
// The payment page the client shows in its payment tab; the card form sends nothing anywhere.
std::string paymentPage(std::uint32_t accountNumber);
std::string notFoundPage(std::string_view path);

} // namespace zelvan::server
