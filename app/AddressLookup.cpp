/*
 * Looks up two addresses over HTTP from the look-up service and keeps the server address in a
 * process-wide string guarded by a mutex. SunucuAdresiAl returns the stored address when it is
 * non-empty, and otherwise fetches, stores and returns it. DisIpAl always fetches. Both go through
 * fetch, which repeats a failing GET up to LookupAttempts times on the one client.
 */
#include "app/AddressLookup.h"

#include "remote/Clock.h"
#include "workstation/ClientSettings.h"

#include <httplib.h>

#include <chrono>
#include <mutex>

namespace zelvan {

namespace {

std::mutex addressMutex;
std::string serverAddress;

std::string trimmed(const std::string& text)
{
    // Every byte at or below the space character counts as blank, so control characters such as CR
    // and LF are stripped too: "  abc\r\n" becomes "abc".
    const auto blank = [](unsigned char c) { return c <= ' '; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && blank(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && blank(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

} // namespace

std::string SunucuAdresi()
{
    std::lock_guard lock(addressMutex);
    return serverAddress;
}

void setSunucuAdresi(std::string address)
{
    std::lock_guard lock(addressMutex);
    serverAddress = std::move(address);
}

AddressLookup::AddressLookup()
    : client_(std::make_unique<httplib::Client>(clientSettings().lookupUrl))
{
    client_->set_read_timeout(std::chrono::milliseconds(1500));
    client_->set_connection_timeout(std::chrono::milliseconds(15000));
    client_->set_keep_alive(false);
}

AddressLookup::~AddressLookup() = default;

std::string AddressLookup::fetch(const char* path)
{
    // An answer larger than this is no address: the attempt counts as failed.
    constexpr std::size_t MaxAnswer = 4096;
    for (int attempt = 1; attempt <= LookupAttempts; ++attempt) {
        client_->stop();
        std::string body;
        bool tooLarge = false;
        const httplib::Result result = client_->Get(path, [&](const char* data, std::size_t length) {
            // Returning false aborts the transfer: with MaxAnswer at 4096, chunks of 4000 and 200
            // bytes stop at the second chunk.
            if (body.size() + length > MaxAnswer) {
                tooLarge = true;
                return false;
            }
            body.append(data, length);
            return true;
        });
        client_->stop();
        // Only a complete 2xx answer counts. A transport failure, an oversized body or any other
        // status moves on to the next attempt, and the last failure returns empty without a final
        // wait.
        if (result && !tooLarge && result->status >= 200 && result->status < 300)
            return trimmed(body);
        if (attempt < LookupAttempts)
            clock().sleepFor(std::chrono::milliseconds(1000));
    }
    return {};
}

std::string AddressLookup::DisIpAl()
{
    return fetch("/ip.php");
}

std::string AddressLookup::SunucuAdresiAl()
{
    std::string known = trimmed(SunucuAdresi());
    if (!known.empty())
        return known;
    std::string fetched = fetch("/zelvan.txt");
    // An empty result is stored too, so the next call fetches again.
    setSunucuAdresi(fetched);
    return fetched;
}

} // namespace zelvan
