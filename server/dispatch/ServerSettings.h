#pragma once
#include <string>

namespace zelvan::server {

class Storage;

// Settings of the running server: the ayar table's values, read once at start.
struct ServerSettings {
    std::string companyName = "Zelvan Otomotiv Yedek Parça Dağıtım A.Ş.";
    int clientVersion = 15;          // Version answered when no version is published
    int newDays = 60;                // days an item counts as new
    int dispatchDays = 7;            // days a dispatched order counts on the desk
    int searchLimit = 1000;          // rows of a catalogue search
    std::string mailRecipient = "b2b@zelvan.example";
    bool autoRegisterWorkstations = false; // demonstrations and tests only
    int sessionIdleHours = 12;
    int sessionMaxDays = 7;
};

ServerSettings loadSettings(Storage& storage);

} // namespace zelvan::server
