#pragma once
#include "server/storage/Sqlite.h"

#include <cstdint>
#include <string>

// Announcements, documents, the banner, scrolling texts and settings, checked as the operations
// that send them expect. Failures throw std::runtime_error with a text for the administrator;
// callers hold the transaction.
namespace zelvan::server::admin {

struct AnnouncementInput {
    std::string title;
    std::string action;      // "#KAMPANYA#", "#YENİ#", a search text or ""
    std::string picturePath; // JPEG, "" for none
};
std::int64_t addAnnouncement(sqlite::Database& db, const AnnouncementInput& a);

struct DocumentInput {
    std::string description;
    std::string path;         // its file name is what the client saves the document as
    bool representativesOnly = false;
};
std::int64_t addDocument(sqlite::Database& db, const DocumentInput& d);

// Replaces the active banner.
std::int64_t setBanner(sqlite::Database& db, const std::string& gifPath);

std::int64_t addScrollingText(sqlite::Database& db, const std::string& html);

// Settings the server knows, with their values checked.
void changeSetting(sqlite::Database& db, const std::string& key, const std::string& value);

} // namespace zelvan::server::admin
