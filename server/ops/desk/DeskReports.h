#pragma once
#include "server/dispatch/Principal.h"
#include "server/storage/Sqlite.h"

#include <cstdint>
#include <string>

// The PDF reports of the desk (RaporGetir).
namespace zelvan::server {

struct ReportRequest {
    int number = 0;           // 6 or 7
    std::int32_t account = 0; // report 6: the account of "Cari Özeti", 0 for the representative filter
    std::string seller;       // saticiadi: "." or "" for every permitted account
    std::string from;         // YYYY-MM-DD; the date of report 6
    std::string to;           // YYYY-MM-DD; the end of report 7's range
};

struct ReportHeading {
    std::string company;
    std::string user;
    std::string printedAt; // stored date-time
};

// The document; arguments already checked.
std::string makeReport(sqlite::Database& db, const Principal& p, const ReportRequest& request,
                       const ReportHeading& heading);

} // namespace zelvan::server
