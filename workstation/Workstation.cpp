#include "workstation/Workstation.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zelvan {

namespace fs = std::filesystem;

namespace {

// The names the server keeps for the computer and its user are at most this long.
constexpr qsizetype NameLength = 15;
constexpr std::string_view ZeroAddress = "00-00-00-00-00-00";
constexpr std::string_view LoopbackAddress = "127.0.0.1";
constexpr std::streamsize AttributeLimit = 4096; // sysfs attributes are at most a page

std::mutex rootMutex;
fs::path systemRoot = "/";

fs::path systemPath(std::string_view relative)
{
    std::lock_guard lock(rootMutex);
    return systemRoot / relative;
}

// Valid UTF-8 up to the first NUL; whatever else a device reports is replaced, not passed on.
std::string cleanText(std::string_view bytes)
{
    bytes = bytes.substr(0, bytes.find('\0'));
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).toStdString();
}

std::string firstCharacters(std::string_view text, qsizetype count)
{
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    qsizetype length = std::min(s.size(), count);
    if (length > 0 && length < s.size() && s.at(length - 1).isHighSurrogate())
        --length; // never half a character
    return s.left(length).toStdString();
}

std::string trimmed(std::string_view text)
{
    // Bytes up to 0x20 are whole characters in UTF-8: every byte of a longer one is 0x80 or above.
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

bool hasText(std::string_view text)
{
    return !trimmed(text).empty();
}

// A sysfs attribute as stored, without the line end sysfs adds.
std::optional<std::string> readAttribute(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(AttributeLimit), '\0');
    in.read(bytes.data(), AttributeLimit);
    if (in.bad())
        return std::nullopt;
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (!bytes.empty() && bytes.back() == '\n')
        bytes.pop_back();
    return bytes;
}

// Kernel device names in the order the kernel hands them out: "sdb" before "sdaa", "nvme2n1" before
// "nvme10n1". Runs of digits and of other characters compare by length first, then by text.
bool deviceOrder(std::string_view a, std::string_view b)
{
    const auto runs = [](std::string_view name) {
        std::vector<std::string_view> out;
        const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
        std::size_t start = 0;
        for (std::size_t i = 1; i <= name.size(); ++i)
            if (i == name.size() || isDigit(name[i]) != isDigit(name[i - 1])) {
                out.push_back(name.substr(start, i - start));
                start = i;
            }
        return out;
    };
    const std::vector<std::string_view> ra = runs(a);
    const std::vector<std::string_view> rb = runs(b);
    return std::lexicographical_compare(ra.begin(), ra.end(), rb.begin(), rb.end(),
                                        [](std::string_view x, std::string_view y) {
                                            return x.size() != y.size() ? x.size() < y.size() : x < y;
                                        });
}

std::vector<std::string> directoryNames(const fs::path& dir)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    return names;
}

// Kinds of physical disk, the usual system disk first. Removable disks are passed over so that a
// plugged-in stick does not change the computer ID.
constexpr std::array DiskPrefixes = {std::string_view("sd"), std::string_view("nvme"), std::string_view("vd"),
                                     std::string_view("xvd"), std::string_view("hd"), std::string_view("mmcblk")};

std::optional<std::string> firstDisk(const fs::path& block)
{
    const std::vector<std::string> names = directoryNames(block);
    for (std::string_view prefix : DiskPrefixes) {
        std::vector<std::string> disks;
        for (const std::string& name : names)
            if (name.starts_with(prefix) && readAttribute(block / name / "removable") != "1")
                disks.push_back(name);
        if (!disks.empty())
            return *std::min_element(disks.begin(), disks.end(), deviceOrder);
    }
    return std::nullopt;
}

// The unit serial number page of a SCSI/ATA disk: 4 header bytes (page code 0x80, length), then text.
std::optional<std::string> vpdSerial(const fs::path& path)
{
    const std::optional<std::string> page = readAttribute(path);
    if (!page || page->size() < 4 || static_cast<unsigned char>((*page)[1]) != 0x80)
        return std::nullopt;
    const std::size_t length = static_cast<std::size_t>(static_cast<unsigned char>((*page)[2])) << 8 |
                               static_cast<unsigned char>((*page)[3]);
    return page->substr(4, length);
}

std::optional<std::string> diskSerial(const fs::path& disk)
{
    // NVMe controllers and some disks, virtio disks, then the SCSI/ATA page.
    const std::array<std::optional<std::string> (*)(const fs::path&), 3> readers = {
        [](const fs::path& d) { return readAttribute(d / "device" / "serial"); },
        [](const fs::path& d) { return readAttribute(d / "serial"); },
        [](const fs::path& d) { return vpdSerial(d / "device" / "vpd_pg80"); },
    };
    for (const auto& read : readers)
        if (std::optional<std::string> serial = read(disk); serial && hasText(*serial))
            return cleanText(*serial);
    return std::nullopt;
}

// "aa:bb:cc:dd:ee:ff" as "AA-BB-CC-DD-EE-FF"; other forms (tunnels, InfiniBand) count as unreadable.
std::optional<std::string> adapterAddress(const fs::path& adapter)
{
    std::optional<std::string> text = readAttribute(adapter / "address");
    if (!text || text->size() != ZeroAddress.size())
        return std::nullopt;
    std::string address = *text;
    for (std::size_t i = 0; i < address.size(); ++i) {
        char& c = address[i];
        if (i % 3 == 2) {
            if (c != ':')
                return std::nullopt;
            c = '-';
        } else if (std::isxdigit(static_cast<unsigned char>(c)) == 0) {
            return std::nullopt;
        } else {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return address;
}

// Adapters in a stable order: those on a physical device first, so that bridges and container
// interfaces, whose addresses change, come into play only on machines without one; then by name.
std::vector<fs::path> adapters()
{
    const fs::path net = systemPath("sys/class/net");
    constexpr std::string_view LoopbackType = "772"; // ARPHRD_LOOPBACK
    struct Adapter {
        bool physical;
        std::string name;
    };
    std::vector<Adapter> found;
    for (std::string& name : directoryNames(net)) {
        if (name == "lo" || readAttribute(net / name / "type") == LoopbackType)
            continue;
        std::error_code ec;
        const bool physical = fs::exists(net / name / "device", ec);
        found.push_back({physical, std::move(name)});
    }
    std::sort(found.begin(), found.end(), [](const Adapter& a, const Adapter& b) {
        return a.physical != b.physical ? a.physical : deviceOrder(a.name, b.name);
    });
    std::vector<fs::path> out;
    for (const Adapter& a : found)
        out.push_back(net / a.name);
    return out;
}

std::string hostName()
{
    std::array<char, 256> buffer{};
    if (gethostname(buffer.data(), buffer.size() - 1) != 0)
        return {};
    return cleanText(std::string_view(buffer.data()));
}

} // namespace

void setSystemRoot(const fs::path& root)
{
    std::lock_guard lock(rootMutex);
    systemRoot = root.empty() ? fs::path("/") : root;
}

std::string BilgisayarAdiAl()
{
    return firstCharacters(hostName(), NameLength);
}

// A longer login name is cut to its first 15 characters: the identity record and the server keep no
// more, and a shortened name still tells the administrator more than none.
std::string WindowsKullaniciAl()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
        return firstCharacters(cleanText(found->pw_name), NameLength);
    const char* variable = std::getenv("USER"); // accounts without a passwd entry (containers)
    return variable != nullptr ? firstCharacters(cleanText(variable), NameLength) : std::string();
}

// A host name that does not resolve gives the loopback address too: the record wants an address.
std::string IcIpAl()
{
    const std::string host = hostName();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* answer = nullptr;
    if (host.empty() || getaddrinfo(host.c_str(), nullptr, &hints, &answer) != 0 || answer == nullptr)
        return std::string(LoopbackAddress);
    std::array<char, INET_ADDRSTRLEN> text{};
    const auto* address = reinterpret_cast<const sockaddr_in*>(answer->ai_addr);
    const bool converted = inet_ntop(AF_INET, &address->sin_addr, text.data(), text.size()) != nullptr;
    freeaddrinfo(answer);
    return converted ? std::string(text.data()) : std::string(LoopbackAddress);
}

std::string DiskSeriNoAl()
{
    const fs::path block = systemPath("sys/block");
    const std::optional<std::string> disk = firstDisk(block);
    if (!disk)
        throw std::runtime_error("no physical disk found in " + block.string());
    std::optional<std::string> serial = diskSerial(block / *disk);
    if (!serial)
        throw std::runtime_error("disk " + *disk + " reports no serial number");
    // Only a to z: other letters, Turkish ones included, stay as the disk reports them.
    for (char& c : *serial)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return *serial;
}

std::string MacAdresiAl()
{
    // An address that cannot be read leaves the text as it was: on the first adapter that ends the
    // search with nothing, after adapters of zeros the search goes on. With no adapter nothing is read.
    std::string text;
    for (const fs::path& adapter : adapters()) {
        if (std::optional<std::string> address = adapterAddress(adapter))
            text = std::move(*address);
        if (text != ZeroAddress)
            break;
    }
    return text;
}

std::string BilgisayarIdAl()
{
    try {
        std::string candidate;
        try {
            candidate = trimmed(DiskSeriNoAl());
        } catch (const std::exception&) {
            // no disk serial: the adapter address stands in
        }
        if (!candidate.empty())
            return candidate;
        return trimmed(MacAdresiAl());
    } catch (...) {
        return {};
    }
}

} // namespace zelvan
