#pragma once
#include "server/storage/Sqlite.h"

#include <cstdint>
#include <string>
#include <vector>

// Writing the master data: accounts, users, workstations, items and settings. Used by the
// administration commands, the demo data and the tests; callers hold the transaction.
namespace zelvan::server::admin {

struct AccountInput {
    std::string kod;
    std::string adi;
    std::string il;
    std::string ilce;
    std::string vergiNo;
    std::int64_t representative = 0; // user id, 0 for none
    std::int64_t discount = 0;        // hundredths of a percent
    bool noCampaigns = false;
    bool active = true;
};
std::int32_t createAccount(sqlite::Database& db, const AccountInput& a);

struct UserInput {
    std::string name; // upper case, as typed at login
    std::string fullName;
    std::string passwordHash; // Argon2id string (hashPassword)
    int type = 0;
    std::int32_t account = 0; // home account, 0 for none (representatives)
    std::string email;
    std::string phone;
    bool active = true;
};
std::int64_t createUser(sqlite::Database& db, const UserInput& u);
void serveAccount(sqlite::Database& db, std::int64_t representative, std::int32_t account);

// Registers (and approves) a computer ID for a user; returns the workstation's number.
std::int64_t registerWorkstation(sqlite::Database& db, const std::string& computerId, std::int64_t user);

struct ItemInput {
    std::string barkod; // the distributor's item code
    std::string adi;
    std::string digerAdi;
    std::string marka; // brand name, created when new; "" for none
    std::string model;
    std::string anagrup;
    std::string altgrup;
    std::string departman; // created when new; "" for none
    std::string ozelkod;
    std::string pkod;
    std::string dpkod;
    std::string finishKod;
    std::string ureticiKodu;
    std::string oemNo;
    std::vector<std::string> oems; // further OEM numbers; the first four fill OEM1..OEM4
    std::string birim = "ADET";
    std::int64_t kdv = 1800;
    std::int64_t listPrice = 0; // kuruş
    std::int64_t onHand = 0;
    std::int64_t onTheWay = 0;
    std::int64_t atSupplier = 0;
    std::int64_t critical = 3;
    bool madeToOrder = false;
    std::string newSince; // YYYY-MM-DD or ""
    std::int64_t barcodeNo = 0;
    bool active = true;
};
// Writes an item with its codes and search text.
std::int64_t writeItem(sqlite::Database& db, const ItemInput& item);

void setSetting(sqlite::Database& db, const std::string& key, const std::string& value);

} // namespace zelvan::server::admin
