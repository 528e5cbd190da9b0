/*
 * Tests machine identification against a fake /sys. FakeSystemTest hands a temporary directory to
 * setSystemRoot, and the helpers write files and folders below it. Parameterised cases check which
 * disk DiskSeriNoAl reads and how it normalises the serial, and which adapter MacAdresiAl picks
 * and how it writes the address. BilgisayarIdAl prefers the trimmed disk serial and falls back to
 * the address. The last tests read the real machine.
 */
#include "workstation/Workstation.h"

#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zelvan {
namespace {

namespace fs = std::filesystem;

// A /sys of our own under a temporary root.
class FakeSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        setSystemRoot(dir_.path().toStdString());
    }
    // Resetting to an empty root makes later tests read the real system again.
    void TearDown() override { setSystemRoot({}); }

    void file(const std::string& relative, std::string_view content) const
    {
        const fs::path path = fs::path(dir_.path().toStdString()) / relative;
        fs::create_directories(path.parent_path());
        // Binary mode writes the content byte for byte, including embedded NULs and newlines.
        std::ofstream(path, std::ios::binary) << content;
    }
    void directory(const std::string& relative) const
    {
        fs::create_directories(fs::path(dir_.path().toStdString()) / relative);
    }

private:
    QTemporaryDir dir_;
};

struct File {
    std::string path;
    std::string content;
};

struct DiskCase {
    const char* name;
    std::vector<File> files;
    std::string serial; // what DiskSeriNoAl answers
};

// This lets gtest print the case name in failures instead of dumping the struct's bytes.
void PrintTo(const DiskCase& c, std::ostream* os)
{
    *os << c.name;
}

class DiskSerialTest : public FakeSystemTest, public ::testing::WithParamInterface<DiskCase> {};

TEST_P(DiskSerialTest, ReadsTheFirstDisk)
{
    for (const File& f : GetParam().files)
        file(f.path, f.content);
    EXPECT_EQ(DiskSeriNoAl(), GetParam().serial);
}

using namespace std::string_literals;

// Only the letters a to z are upper-cased and surrounding spaces are kept. sd disks come before
// nvme, and names sort in kernel order, so sdb precedes sdaa and nvme2n1 precedes nvme10n1. Loop
// and removable disks are passed over, and a blank source yields to the disk's next source.
INSTANTIATE_TEST_SUITE_P(
    Disks, DiskSerialTest,
    ::testing::Values(
        DiskCase{"SpacesKeptLettersUpperCased", {{"sys/block/sda/device/serial", " ab12cd \n"}}, " AB12CD "},
        DiskCase{"OnlyAToZUpperCased", {{"sys/block/sda/device/serial", "çğ-x1ı\n"}}, "çğ-X1ı"},
        DiskCase{"VirtioSerial", {{"sys/block/vda/serial", "qm00001"}}, "QM00001"},
        DiskCase{"ScsiSerialPage", {{"sys/block/sda/device/vpd_pg80", "\x00\x80\x00\x08  wd-123XYZ"s}}, "  WD-123"},
        DiskCase{"SdBeforeNvme",
                 {{"sys/block/nvme0n1/device/serial", "N"}, {"sys/block/sdb/device/serial", "B"}},
                 "B"},
        DiskCase{"KernelOrderOfLetters",
                 {{"sys/block/sdaa/device/serial", "AA"}, {"sys/block/sdb/device/serial", "B"}},
                 "B"},
        DiskCase{"KernelOrderOfNumbers",
                 {{"sys/block/nvme10n1/device/serial", "TEN"}, {"sys/block/nvme2n1/device/serial", "TWO"}},
                 "TWO"},
        DiskCase{"VirtualAndRemovableDisksPassedOver",
                 {{"sys/block/loop0/serial", "LOOP"},
                  {"sys/block/sda/device/serial", "STICK"},
                  {"sys/block/sda/removable", "1\n"},
                  {"sys/block/sdb/device/serial", "DISK"},
                  {"sys/block/sdb/removable", "0\n"}},
                 "DISK"},
        DiskCase{"BlankSourceSkipped",
                 {{"sys/block/vda/device/serial", "  \n"}, {"sys/block/vda/serial", "v1"}},
                 "V1"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(FakeSystemTest, NoDiskSerialThrows)
{
    // Three failures throw: no disk folder at all, a disk folder with no serial file, and a serial
    // that is only whitespace.
    EXPECT_THROW(DiskSeriNoAl(), std::runtime_error) << "no disk at all";
    directory("sys/block/sda/device");
    EXPECT_THROW(DiskSeriNoAl(), std::runtime_error) << "a disk without a serial number";
    file("sys/block/sda/device/serial", " \n");
    EXPECT_THROW(DiskSeriNoAl(), std::runtime_error) << "a blank serial number";
}

struct Adapter {
    std::string name;
    std::optional<std::string> address; // none: the address cannot be read
    bool physical = true;
};

struct AdapterCase {
    const char* name;
    std::vector<Adapter> adapters;
    std::string address;
};

void PrintTo(const AdapterCase& c, std::ostream* os)
{
    *os << c.name;
}

class AdapterTest : public FakeSystemTest, public ::testing::WithParamInterface<AdapterCase> {};

// Without a disk serial number the computer ID is the adapter address.
TEST_P(AdapterTest, SearchesTheAdapters)
{
    for (const Adapter& a : GetParam().adapters) {
        directory("sys/class/net/" + a.name);
        if (a.address)
            file("sys/class/net/" + a.name + "/address", *a.address + "\n");
        if (a.physical)
            directory("sys/class/net/" + a.name + "/device");
    }
    // Every case also gets lo. NoAdapter expects an empty result, which shows lo is skipped rather
    // than taken as an all-zero adapter.
    file("sys/class/net/lo/address", "00:00:00:00:00:00\n");
    file("sys/class/net/lo/type", "772\n");
    EXPECT_EQ(MacAdresiAl(), GetParam().address);
    // No disk serial file exists in these cases, so the computer ID must equal the adapter result.
    EXPECT_EQ(BilgisayarIdAl(), GetParam().address);
}

// Addresses come out upper case with dashes. An all-zero address is passed over but kept as the
// answer if nothing better follows. An unreadable first adapter ends the search empty, while one
// after a zero address does not. An address of another length counts as unreadable. Adapters with
// a device folder win over virtual ones, and eth2 precedes eth10.
INSTANTIATE_TEST_SUITE_P(
    Adapters, AdapterTest,
    ::testing::Values(
        AdapterCase{"OneAdapter", {{"eth0", "00:1a:2b:3c:4d:5e"}}, "00-1A-2B-3C-4D-5E"},
        AdapterCase{"ZerosGoOn", {{"eth0", "00:00:00:00:00:00"}, {"eth1", "00:1a:2b:3c:4d:5e"}}, "00-1A-2B-3C-4D-5E"},
        AdapterCase{"AllZeros", {{"eth0", "00:00:00:00:00:00"}, {"eth1", "00:00:00:00:00:00"}}, "00-00-00-00-00-00"},
        AdapterCase{"FirstUnreadableEndsTheSearch", {{"eth0", std::nullopt}, {"eth1", "00:1a:2b:3c:4d:5e"}}, ""},
        AdapterCase{"UnreadableAfterZerosGoesOn",
                    {{"eth0", "00:00:00:00:00:00"}, {"eth1", std::nullopt}, {"eth2", "00:1a:2b:3c:4d:5e"}},
                    "00-1A-2B-3C-4D-5E"},
        AdapterCase{"OtherAddressFormIsUnreadable", {{"eth0", "00:00:00:00"}, {"eth1", "00:1a:2b:3c:4d:5e"}}, ""},
        AdapterCase{"NoAdapter", {}, ""},
        AdapterCase{"PhysicalBeforeVirtual",
                    {{"br0", "02:42:ac:11:00:01", false}, {"wlan0", "00:1a:2b:3c:4d:5e"}},
                    "00-1A-2B-3C-4D-5E"},
        AdapterCase{"VirtualWhenNoPhysical", {{"eth0", "02:42:ac:11:00:02", false}}, "02-42-AC-11-00-02"},
        AdapterCase{"KernelOrderOfNames", {{"eth10", "00:00:00:00:00:10"}, {"eth2", "00:00:00:00:00:02"}},
                    "00-00-00-00-00-02"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(FakeSystemTest, ComputerIdPrefersTheTrimmedDiskSerial)
{
    // Unlike DiskSeriNoAl, which keeps spaces, the computer ID trims the tab, the spaces and the
    // newline.
    file("sys/block/sda/device/serial", "\t ab12cd \n");
    file("sys/class/net/eth0/address", "00:1a:2b:3c:4d:5e\n");
    EXPECT_EQ(BilgisayarIdAl(), "AB12CD");
}

TEST_F(FakeSystemTest, ComputerIdFallsBackWhenTheDiskSerialIsBlank)
{
    file("sys/block/sda/device/serial", "\n");
    file("sys/class/net/eth0/address", "00:1a:2b:3c:4d:5e\n");
    EXPECT_EQ(BilgisayarIdAl(), "00-1A-2B-3C-4D-5E");
}

TEST_F(FakeSystemTest, ComputerIdEmptyWithoutSources)
{
    EXPECT_EQ(BilgisayarIdAl(), "");
}

TEST(WorkstationTest, NamesOfThisMachine)
{
    // The host name is compared after cutting it to 15 characters, and the user name must be
    // non-empty and at most 15 characters.
    const std::string host = QSysInfo::machineHostName().left(15).toStdString();
    EXPECT_EQ(BilgisayarAdiAl(), host);
    const std::string user = WindowsKullaniciAl();
    EXPECT_FALSE(user.empty());
    EXPECT_LE(QString::fromStdString(user).size(), 15);
}

TEST(WorkstationTest, InternalAddressIsDottedDecimal)
{
    in_addr parsed{};
    // inet_pton returns 1 only for a well-formed dotted IPv4 address.
    EXPECT_EQ(inet_pton(AF_INET, IcIpAl().c_str(), &parsed), 1) << IcIpAl();
}

} // namespace
} // namespace zelvan
