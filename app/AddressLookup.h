#pragma once
#include <memory>
#include <string>

namespace httplib {
class Client;
}

namespace zelvan {

// The server address of this process: empty at start, fetched once by the login.
std::string SunucuAdresi();
void setSunucuAdresi(std::string address);

// The two GET requests of the address look-up service (clientSettings().lookupUrl): "ip.php" answers the
// caller's public address, "zelvan.txt" the server address. One HTTP client, reused across attempts.
// A failed attempt is repeated after 1000 ms; after LookupAttempts failures the request gives up and
// answers empty, which the login reports like an empty answer.
class AddressLookup {
public:
    static constexpr int LookupAttempts = 10;

    AddressLookup();
    ~AddressLookup();
    AddressLookup(const AddressLookup&) = delete;
    AddressLookup& operator=(const AddressLookup&) = delete;

    // The workstation's public address, blanks trimmed.
    std::string DisIpAl();
    // SunucuAdresi when it is known; otherwise fetched, trimmed and stored in SunucuAdresi.
    std::string SunucuAdresiAl();

private:
    std::string fetch(const char* path);

    std::unique_ptr<httplib::Client> client_;
};

} // namespace zelvan
