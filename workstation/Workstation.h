#pragma once
#include <filesystem>
#include <string>

namespace zelvan {

// What the client reports about the machine it runs on. Every call asks the system again; nothing is
// cached. All texts are UTF-8. Safe on any thread.

// The computer name: the host name, at most 15 characters.
std::string BilgisayarAdiAl();

// The login name of the current user, at most 15 characters.
std::string WindowsKullaniciAl();

// The first IPv4 address the host name resolves to, dotted decimal; "127.0.0.1" when there is none.
std::string IcIpAl();

// Serial number of the first physical disk with the letters a to z upper-cased, as the disk reports
// it (spaces kept). Throws std::runtime_error when there is no disk or it reports no serial number.
std::string DiskSeriNoAl();

// Address of the first network adapter (loopback excluded) that reports a non-zero one, as
// "00-1A-2B-3C-4D-5E". Adapters reporting all zeros are passed over; when all do, the result is
// zeros; an adapter whose address cannot be read ends the search. Empty when nothing was read.
std::string MacAdresiAl();

// The computer ID: the disk serial number, else the adapter address, each with leading and trailing
// characters up to U+0020 removed; empty when neither gives one. Never throws.
std::string BilgisayarIdAl();

// Tests: where /sys is looked up (empty: the real root "/").
void setSystemRoot(const std::filesystem::path& root);

} // namespace zelvan
