#include "workstation/SiteProbe.h"

#include "workstation/ClientSettings.h"

#include <httplib.h>

namespace zelvan {

namespace {

constexpr time_t TimeoutSeconds = 3;

} // namespace

bool SiteErisimKontrol()
{
    try {
        // The site is host[:port]; anything else fails the request and so reads as unreachable.
        httplib::Client client("http://" + clientSettings().website);
        // The read time-out of the probe; the connection gets the same bound instead of the client's
        // default of minutes, since the caller waits on the user-interface thread.
        client.set_connection_timeout(TimeoutSeconds, 0);
        client.set_read_timeout(TimeoutSeconds, 0);
        const httplib::Result result = client.Get("/ip.asp");
        return result && result->status >= 200 && result->status < 300;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace zelvan
