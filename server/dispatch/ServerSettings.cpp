/*
 * Reads the server settings from storage, keeping each field's default when its key is absent or,
 * for numbers, when the text is not a whole integer.
 */
#include "server/dispatch/ServerSettings.h"

#include "server/storage/Storage.h"

#include <charconv>

namespace zelvan::server {

namespace {

int number(Storage& storage, const std::string& key, int fallback)
{
    const std::string text = storage.setting(key, std::to_string(fallback));
    int value = fallback;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must parse: "12abc" or " 12" gives the fallback, because from_chars neither
    // skips leading spaces nor accepts trailing characters.
    return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}

} // namespace

ServerSettings loadSettings(Storage& storage)
{
    ServerSettings s;
    s.companyName = storage.setting("firma_adi", s.companyName);
    s.clientVersion = number(storage, "istemci_surumu", s.clientVersion);
    s.newDays = number(storage, "yeni_gun", s.newDays);
    s.dispatchDays = number(storage, "sevk_gun", s.dispatchDays);
    s.searchLimit = number(storage, "arama_limit", s.searchLimit);
    s.mailRecipient = storage.setting("mail_alici", s.mailRecipient);
    // Only the exact value 1 turns this on; 2 or unreadable text leaves it off.
    s.autoRegisterWorkstations = number(storage, "istasyon_otomatik_kayit", 0) == 1;
    s.sessionIdleHours = number(storage, "oturum_bosta_saat", s.sessionIdleHours);
    s.sessionMaxDays = number(storage, "oturum_en_uzun_gun", s.sessionMaxDays);
    return s;
}

} // namespace zelvan::server
