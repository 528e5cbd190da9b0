/*
 * Tests the self-update: checkSetupPackage accepts a package (program followed by a trailer with
 * signature, version and marker) only when it is signed for the announced version with the build's
 * key, transferProgressText formats the progress line, and the Tdosyaindir window downloads from a
 * real server. The UpdateWindow fixture moves HOME and the XDG folders into a temporary folder,
 * installs a freshly generated public key in clientSettings, replaces the setup launcher with a
 * recorder and publishes signed versions into the server's database. AlteringHandler, served by a
 * second server, tampers with setup downloads on the way, and every change of the progress bar is
 * recorded as a Step.
 */
#include "app/SetupPackage.h"
#include "app/Tdosyaindir.h"
#include "ui/screen/TransferTexts.h"
#include "remote/ConnectionCheck.h"
#include "server/admin/AdminVersions.h"
#include "server/auth/FileSignature.h"
#include "server/net/Server.h"
#include "tests/client/MessageRecorder.h"
#include "tests/client/Shots.h"
#include "tests/server/MemorySource.h"
#include "tests/server/ServerFixture.h"
#include "workstation/ClientSettings.h"
#include "workstation/Folders.h"

#include <QGuiApplication>
#include <QByteArray>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QScreen>
#include <QTest>

#include <asio.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>

namespace zelvan::testing {
namespace {

namespace fs = std::filesystem;
namespace setup = server::setup;

// Divisor for the Mb figures in the progress cases.
constexpr std::int64_t MiB = 1024 * 1024;

// The hex text form in which the build holds its public key.
std::string hexOf(const std::string& bytes)
{
    return QByteArray::fromStdString(bytes).toHex().toStdString();
}

std::string sampleBytes(std::size_t n, unsigned seed)
{
    // Deterministic bytes from index and seed; a different seed gives a different program, so
    // packages of different versions differ.
    std::string out(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<char>((i * 131 + seed * 17 + (i >> 7)) & 0xFF);
    return out;
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A missing file gives an empty string, which the polling at the end of the file relies on.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A package as the server sends it: program, signature over prefix and program, version, marker.
std::string packageOf(const std::string& program, std::int32_t version, const std::string& secretKey)
{
    // The signature covers signedPrefix(version) followed by the program, which binds the version
    // to the signature; the trailer is appended after the program.
    return program + setup::trailer(setup::sign(setup::signedPrefix(version) + program, secretKey), version);
}

// ---------------------------------------------------------------------------------------------------
// The package check on its own.

TEST(SetupPackage, AcceptsOnlyTheSignedProgramOfTheAnnouncedVersionWithTheBuildsKey)
{
    const server::admin::KeyPair keys = server::admin::generateKeyPair();
    const std::string key = hexOf(keys.publicKey);
    const std::string program = sampleBytes(3000, 1);
    const std::string package = packageOf(program, 16, keys.secretKey);
    const std::size_t n = program.size();
    auto changed = [&](std::size_t at) {
        std::string p = package;
        // Flips the lowest bit of the byte at `at`, leaving the length unchanged.
        p[at] = static_cast<char>(p[at] ^ 0x01);
        return p;
    };
    std::string upperKey = key;
    for (char& c : upperKey)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    struct Case {
        const char* name;
        std::string package;
        std::int32_t version;
        std::string key;
        SetupRefusal refusal;
    };
    // The trailer-only case drops the program and the trailer's first byte, so it is too short;
    // cutting the last byte destroys the marker; the last case carries a consistent trailer for 16
    // but a signature made over the prefix of 15.
    const Case cases[] = {
        {"intact", package, 16, key, SetupRefusal::None},
        {"key in capitals", package, 16, upperKey, SetupRefusal::None},
        {"no key in the build", package, 16, "", SetupRefusal::NoPublicKey},
        {"key one digit short", package, 16, key.substr(1), SetupRefusal::NoPublicKey},
        {"key with a blank", package, 16, key.substr(1) + " ", SetupRefusal::NoPublicKey},
        {"key not hexadecimal", package, 16, "zz" + key.substr(2), SetupRefusal::NoPublicKey},
        {"another key", package, 16, hexOf(server::admin::generateKeyPair().publicKey), SetupRefusal::BadSignature},
        {"empty", "", 16, key, SetupRefusal::TooShort},
        {"trailer only, one byte short", package.substr(n + 1), 16, key, SetupRefusal::TooShort},
        {"cut by one byte", package.substr(0, package.size() - 1), 16, key, SetupRefusal::NoMarker},
        {"marker changed", changed(package.size() - 1), 16, key, SetupRefusal::NoMarker},
        {"announced another version", package, 17, key, SetupRefusal::OtherVersion},
        {"announced no version", package, 0, key, SetupRefusal::OtherVersion},
        {"version byte changed", changed(n + 67), 16, key, SetupRefusal::OtherVersion},
        {"an old program offered as new", packageOf(program, 15, keys.secretKey), 16, key, SetupRefusal::OtherVersion},
        {"first program byte changed", changed(0), 16, key, SetupRefusal::BadSignature},
        {"last program byte changed", changed(n - 1), 16, key, SetupRefusal::BadSignature},
        {"signature changed", changed(n + 10), 16, key, SetupRefusal::BadSignature},
        {"version and trailer consistent, signed for another",
         program + setup::trailer(setup::sign(setup::signedPrefix(15) + program, keys.secretKey), 16), 16, key,
         SetupRefusal::BadSignature},
    };
    // A refused check must give an empty setup and a non-empty reason; an accepted one gives the
    // program without its trailer.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const SetupCheck check = checkSetupPackage(k.package, k.version, k.key);
        EXPECT_EQ(check.refusal, k.refusal);
        if (k.refusal == SetupRefusal::None) {
            EXPECT_TRUE(check.accepted());
            EXPECT_EQ(check.setup, program);
            EXPECT_EQ(check.reason, "");
        } else {
            EXPECT_FALSE(check.accepted());
            EXPECT_EQ(check.setup, "");
            EXPECT_NE(check.reason, "");
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// The progress line.

TEST(DownloadProgressText, TruncatesThePercentageAndFormatsMebibytesInTheUsersLocale)
{
    struct Case {
        std::int64_t got;
        std::int64_t size;
        QLocale::Language language;
        const char* text;
    };
    // The percentage is truncated: 1023 of 2048 is 49.95, shown as %49, and 1.5 MiB of 4 MiB is
    // 37.5, shown as %37. Mb always has two decimals with the locale's separator, so 1023 bytes
    // shows 0,00; the labels themselves do not change with the locale.
    const Case cases[] = {
        {1023, 2048, QLocale::Turkish, "Bilgi: %49  İndirilen: 0,00/0,00 Mb"},
        {1024, 2048, QLocale::Turkish, "Bilgi: %50  İndirilen: 0,00/0,00 Mb"},
        {2048, 2048, QLocale::Turkish, "Bilgi: %100  İndirilen: 0,00/0,00 Mb"},
        {3 * MiB / 2, 4 * MiB, QLocale::Turkish, "Bilgi: %37  İndirilen: 1,50/4,00 Mb"},
        {0, 5 * MiB, QLocale::Turkish, "Bilgi: %0  İndirilen: 0,00/5,00 Mb"},
        {1500 * MiB, 2000 * MiB, QLocale::Turkish, "Bilgi: %75  İndirilen: 1500,00/2000,00 Mb"},
        {3 * MiB / 2, 4 * MiB, QLocale::English, "Bilgi: %37  İndirilen: 1.50/4.00 Mb"},
    };
    // A default-constructed QLocale copies the current default, which is put back after the loop.
    const QLocale saved;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        QLocale::setDefault(QLocale(k.language));
        EXPECT_EQ(transferProgressText(k.got, k.size).toStdString(), k.text);
    }
    QLocale::setDefault(saved);
}

// ---------------------------------------------------------------------------------------------------
// The window against the real server.

// What reaches the client of a setup download: announced sizes and bytes, or an error answer.
struct Delivery {
    // The size the download call reports in its out parameter.
    std::int64_t size = 0;       // the out parameter
    std::int64_t streamSize = 0; // the stream's own announcement
    std::string bytes;
};
using Alteration = std::function<void(Delivery&)>;

// The real operations behind a second front end that counts setup downloads and alters them on the
// way, as a broken network or a hostile relay could.
class AlteringHandler : public server::CallHandler {
public:
    // Holds only a reference to the real handler, which must outlive this object.
    AlteringHandler(server::CallHandler& real, Alteration alter) : real_(real), alter_(std::move(alter)) {}

    std::unique_ptr<server::ConnectionContext> open(const Hello& hello, const std::string& peer) override
    {
        return real_.open(hello, peer);
    }

    server::Reply call(server::ConnectionContext& context, const Call& call) override
    {
        // The real operation runs first; only DosyaIndir replies are altered.
        server::Reply reply = real_.call(context, call);
        if (call.command != std::string(CommandPrefix) + "DosyaIndir")
            return reply;
        ++downloads;
        Delivery d;
        // Both announcements start from the real stream's size, so an alteration can make them
        // disagree.
        d.size = d.streamSize = reply.stream->size();
        char buffer[4096];
        // The whole stream is drained into memory so that the alteration sees and can change every
        // byte.
        while (const std::size_t n = reply.stream->read(buffer, sizeof buffer))
            d.bytes.append(buffer, n);
        // An alteration may also throw, as the error-answer case does; the exception leaves call.
        if (alter_)
            alter_(d);
        reply.answer.out = {d.size};
        reply.answer.result = StreamInfo{d.streamSize};
        // The new stream announces d.streamSize, which may differ from the number of bytes it
        // holds.
        reply.stream = std::make_unique<MemorySource>(std::move(d.bytes), d.streamSize);
        return reply;
    }

    // Counts only setup downloads; atomic because the test thread reads it.
    std::atomic<int> downloads{0};

private:
    server::CallHandler& real_;
    Alteration alter_;
};

struct Launch {
    QString program;
    QStringList arguments;
};

// One progress step as the window showed it: position of the bar and the text above it.
struct Step {
    int position;
    std::string text;
    // Defaulted equality and the stream operator let EXPECT_EQ compare and print whole step lists.
    friend bool operator==(const Step&, const Step&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Step& s) { return os << s.position << " " << s.text; }
};

class UpdateWindow : public ServerFixture {
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        std::random_device random;
        // A random name keeps parallel runs from sharing a home.
        home = fs::temp_directory_path() / ("zelvan-home-" + std::to_string(random()));
        fs::create_directories(home);
        for (const auto& [name, value] :
             {std::pair{"HOME", home}, {"XDG_CONFIG_HOME", home / ".config"}, {"XDG_DATA_HOME", home / ".local"}}) {
            // Previous values are kept for TearDown.
            if (const char* old = std::getenv(name))
                savedEnvironment.emplace_back(name, old);
            setenv(name, value.c_str(), 1);
        }
        keys = server::admin::generateKeyPair();
        savedKey = clientSettings().updatePublicKey;
        // The build's key is replaced by the one the fixture signs with, so published packages
        // verify.
        clientSettings().updatePublicKey = hexOf(keys.publicKey);
        // The recorder stands in for actually starting the setup program.
        Tdosyaindir::setSetupLauncher([this](const QString& program, const QStringList& arguments) {
            launches.push_back({program, arguments});
        });
        connection = settings();
    }

    void TearDown() override
    {
        // Setting nullptr restores the real launcher, the one the last test relies on.
        Tdosyaindir::setSetupLauncher(nullptr);
        clientSettings().updatePublicKey = savedKey;
        for (const auto& [name, value] : savedEnvironment)
            setenv(name.c_str(), value.c_str(), 1);
        // Stops the altering server before ServerFixture tears down the dispatcher that its
        // handler refers to.
        altered.reset();
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing during teardown.
        fs::remove_all(home, ignored);
        ServerFixture::TearDown();
    }

    // Publishes `program` as `version` the way the administrator does: signed, checked, stored.
    void publish(std::int32_t version, const std::string& program, const std::string& secretKey)
    {
        const fs::path file = home / ("setup-" + std::to_string(version));
        writeFile(file, program);
        const server::admin::SignedSetup signedSetup(file.string(), version);
        const std::string signature = server::admin::signSetup(signedSetup, secretKey);
        // The public key published with the version comes from the same secret key, so packages
        // signed with a foreign key still publish; only the client refuses them.
        const std::string publicKey = server::admin::publicKeyOf(secretKey);
        write([&](server::sqlite::Database& db) {
            server::admin::publishVersion(db, signedSetup, signature, publicKey);
        });
    }
    void publish(std::int32_t version, const std::string& program) { publish(version, program, keys.secretKey); }

    // Points the window's connection at a second front end that alters the setup download.
    void alterDownloads(Alteration alter)
    {
        // The old server uses the handler and must stop before the handler is replaced.
        altered.reset();
        handler = std::make_unique<AlteringHandler>(dispatcher(), std::move(alter));
        server::ServerOptions options;
        options.address = "127.0.0.1";
        // Port 0 takes a free port; start returns it.
        options.port = 0;
        altered = std::make_unique<server::Server>(options, *handler);
        // Only the window's connection is redirected; the real server keeps serving everything
        // else.
        connection->setParam("Port", std::to_string(altered->start()));
    }

    std::unique_ptr<Tdosyaindir> window(int version)
    {
        std::unique_ptr<Tdosyaindir> w = Tdosyaindir::Yeni(nullptr, version);
        w->bag = connection.get();
        Tdosyaindir* raw = w.get();
        QObject::connect(w->ProgressBar1, &QProgressBar::valueChanged, raw, [this, raw](int position) {
            // The bar's text is read when its value changes, so the text set before that value is
            // what gets recorded: with 1500 bytes the step at 1024 already carries %68, as
            // 1024/1500 is 68.27.
            steps.push_back({position, raw->bilgi->text().toStdString()});
        });
        return w;
    }

    fs::path target() const { return fs::path(Tdosyaindir::HedefYol().toStdString()); }

    // Nothing was started, nothing saved, and no temporary file was left next to the target.
    void expectNothingSaved()
    {
        EXPECT_TRUE(launches.empty());
        EXPECT_FALSE(fs::exists(target()));
        // The folder may not exist at all, which also counts as nothing saved.
        if (fs::exists(target().parent_path())) {
            EXPECT_TRUE(fs::is_empty(target().parent_path()));
        }
    }

    fs::path home;
    server::admin::KeyPair keys;
    std::unique_ptr<Connection> connection;
    std::unique_ptr<AlteringHandler> handler;
    std::unique_ptr<server::Server> altered;
    MessageRecorder messages;
    std::vector<Launch> launches;
    std::vector<Step> steps;

private:
    std::vector<std::pair<std::string, std::string>> savedEnvironment;
    std::string savedKey;
};

TEST_F(UpdateWindow, AnnouncesTheServersVersionAndSitsInTheMiddleOfTheScreen)
{
    for (const int version : {16, 14}) {
        const std::unique_ptr<Tdosyaindir> w = Tdosyaindir::Yeni(nullptr, version);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Dosya İndir"));
        EXPECT_TRUE(w->windowFlags().testFlag(Qt::Tool));
        EXPECT_EQ(w->sLabel1->text(), QStringLiteral("ZELVAN B2B Programı Programının\nYeni versiyonu indirilecektir\n"
                                                     "Lütfen Bekleyiniz...!\nVersion: ")
                                          + QString::number(version) + QStringLiteral("-15"));
        EXPECT_TRUE(w->sLabel1->wordWrap());
        EXPECT_TRUE(w->bilgi->font().bold());
        EXPECT_EQ(w->bilgi->text(), QString());
        // Centred on the primary screen's available area, not on the whole screen.
        EXPECT_EQ(w->geometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
    }
}

TEST_F(UpdateWindow, TheDocumentsFolderLiesInTheTestsHome)
{
    EXPECT_EQ(target(), fs::path(BelgelerKlasoruAl()) / "ZelvanB2BSetup.exe");
    // rfind with position 0 is a prefix test: the documents folder lies inside the test's home.
    EXPECT_EQ(fs::path(BelgelerKlasoruAl()).string().rfind(home.string(), 0), 0u) << BelgelerKlasoruAl();
}

TEST_F(UpdateWindow, NothingPublishedLeavesTheTextEmpty)
{
    const std::unique_ptr<Tdosyaindir> w = window(16);
    w->bilgi->setText(QStringLiteral("önceki deneme"));
    w->GuncellemeIndir();
    EXPECT_EQ(w->bilgi->text(), QString());
    // With nothing published, the bar only returns to 0; the text is cleared after that step, so
    // the step still shows the old text.
    EXPECT_EQ(steps, (std::vector<Step>{{0, "önceki deneme"}}));
    EXPECT_FALSE(connection->Connected());
    EXPECT_TRUE(messages.messages().empty());
    expectNothingSaved();
}

TEST_F(UpdateWindow, DownloadsInChunksThenSavesAndStartsTheVerifiedProgram)
{
    struct Case {
        const char* name;
        std::size_t packageBytes;
        std::vector<Step> steps;
    };
    const std::string small = " İndirilen: 0,00/0,00 Mb";
    // Chunks are 1024 bytes and percentages truncate: with 3072 bytes, 1024 gives 33.3 and 2048
    // gives 66.7, shown as %33 and %66.
    const Case cases[] = {
        {"a short last chunk", 1500, {{0, ""}, {1024, "Bilgi: %68 " + small}, {1500, "Bilgi: %100 " + small}}},
        {"two full chunks", 2048, {{0, ""}, {1024, "Bilgi: %50 " + small}, {2048, "Bilgi: %100 " + small}}},
        {"three full chunks", 3072,
         {{0, ""}, {1024, "Bilgi: %33 " + small}, {2048, "Bilgi: %66 " + small}, {3072, "Bilgi: %100 " + small}}},
    };
    std::int32_t version = 16;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        steps.clear();
        launches.clear();
        // The package size includes the trailer, so the program is packageBytes minus the trailer;
        // each case uses a new version so that each publish is newer.
        const std::string program = "MZ" + sampleBytes(k.packageBytes - SetupTrailerBytes - 2, static_cast<unsigned>(version));
        publish(version, program);
        const std::unique_ptr<Tdosyaindir> w = window(version);
        w->show();
        if (k.packageBytes == 2048)
            QObject::connect(w->ProgressBar1, &QProgressBar::valueChanged, w.get(), [&w](int position) {
                if (position == 1024)
                    saveShot(w->grab(), "update-half-way");
            });
        w->GuncellemeIndir();

        EXPECT_EQ(steps, k.steps);
        // The bar's maximum is the whole package, trailer included.
        EXPECT_EQ(w->ProgressBar1->maximum(), static_cast<int>(k.packageBytes));
        ASSERT_EQ(launches.size(), 1u);
        EXPECT_EQ(launches[0].program, Tdosyaindir::HedefYol());
        EXPECT_EQ(launches[0].arguments, QStringList{QStringLiteral("/silent")});
        EXPECT_EQ(readFile(target()), program) << "only the program, without its trailer";
        // The saved program must be executable by its owner.
        EXPECT_TRUE((fs::status(target()).permissions() & fs::perms::owner_exec) != fs::perms::none);
        EXPECT_EQ(std::distance(fs::directory_iterator(target().parent_path()), fs::directory_iterator()), 1)
            << "no temporary file left";
        EXPECT_FALSE(connection->Connected()) << "closed before the setup program starts";
        ++version;
    }
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(UpdateWindow, RefusedPackagesAreNeitherSavedNorStarted)
{
    const std::string program = "MZ" + sampleBytes(5000, 3);
    struct Case {
        const char* name;
        std::string publicKey; // of the build
        int windowVersion;     // announced by the login
        Alteration alter;
    };
    // The third case announces 17 while 16 is published; the fourth flips one bit of the program
    // during the transfer.
    const Case cases[] = {
        {"signed with another key", hexOf(server::admin::generateKeyPair().publicKey), 16, nullptr},
        {"a build without a key", "", 16, nullptr},
        {"a login that announced another version", hexOf(keys.publicKey), 17, nullptr},
        {"a byte changed on the way", hexOf(keys.publicKey), 16,
         [](Delivery& d) { d.bytes[100] = static_cast<char>(d.bytes[100] ^ 0x20); }},
    };
    publish(16, program);
    const fs::path folder = target().parent_path();
    // Created beforehand so that an earlier setup can be put in place before each case.
    fs::create_directories(folder);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        writeFile(target(), "earlier setup");
        clientSettings().updatePublicKey = k.publicKey;
        // A fresh connection per case, because alterDownloads changes the port of the current one.
        connection = settings();
        if (k.alter)
            alterDownloads(k.alter);
        const std::unique_ptr<Tdosyaindir> w = window(k.windowVersion);
        w->GuncellemeIndir();
        EXPECT_EQ(w->bilgi->text(), QStringLiteral("Kurulum dosyasının imzası doğrulanamadı"));
        EXPECT_NE(w->bilgi->toolTip(), QString()) << "the technical reason";
        // The whole package arrived before the check refused it.
        EXPECT_EQ(w->ProgressBar1->value(), static_cast<int>(program.size() + SetupTrailerBytes));
        EXPECT_TRUE(launches.empty());
        EXPECT_EQ(readFile(target()), "earlier setup") << "an earlier download survives";
        // Only the earlier file remains; no temporary file was left.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
        EXPECT_FALSE(connection->Connected());
        if (k.publicKey.empty()) {
            w->show();
            saveShot(w->grab(), "update-refused");
        }
    }
}

TEST_F(UpdateWindow, FaultsOfTheTransferAreShownInTheWindow)
{
    // A package of exactly 2048 bytes, two full chunks.
    const std::string program = "MZ" + sampleBytes(2048 - SetupTrailerBytes - 2, 4);
    struct Case {
        const char* name;
        Alteration alter;
        std::string text;
    };
    // The first five cases end in the plain download error; bytes beyond the stream's own
    // announcement give a decoding error, and a thrown remote error shows its class and message.
    const Case cases[] = {
        {"fewer bytes than announced", [](Delivery& d) { d.bytes.resize(1500); }, "Dosya İndirimede Hata"},
        {"nothing of the announced bytes", [](Delivery& d) { d.bytes.clear(); }, "Dosya İndirimede Hata"},
        {"a size the stream does not announce", [](Delivery& d) { d.size = 4096; }, "Dosya İndirimede Hata"},
        {"a negative size", [](Delivery& d) { d.size = -1; }, "Dosya İndirimede Hata"},
        {"a size no setup program has",
         [](Delivery& d) { d.size = d.streamSize = MaxSetupPackageBytes + 1; }, "Dosya İndirimede Hata"},
        {"more bytes than the stream announces", [](Delivery& d) { d.size = d.streamSize = 1024; },
         "Hata: DecodeError: stream: more bytes than the announced 1024"},
        {"an error answer",
         [](Delivery&) { throw RemoteError("EServerError", "Sunucuda bir hata oluştu"); },
         "Hata: EServerError: Sunucuda bir hata oluştu"},
    };
    publish(16, program);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        alterDownloads(k.alter);
        const std::unique_ptr<Tdosyaindir> w = window(16);
        w->GuncellemeIndir();
        EXPECT_EQ(w->bilgi->text().toStdString(), k.text);
        // One download per case; each case gets a new handler, so the count starts at zero.
        EXPECT_EQ(handler->downloads, 1);
        EXPECT_FALSE(connection->Connected());
        expectNothingSaved();
        // Screenshot only of a short transfer in which the bar reached 1500.
        if (k.text == "Dosya İndirimede Hata" && !steps.empty() && steps.back().position == 1500) {
            w->show();
            saveShot(w->grab(), "update-short");
        }
        steps.clear();
    }
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(UpdateWindow, AConnectionThatCannotBeOpenedGetsAnErrorBox)
{
    {
        // A port that was free a moment ago: nobody listens there.
        asio::io_context io;
        // Binds a free port and releases it when the block ends, leaving a port that nobody
        // listens on.
        asio::ip::tcp::acceptor probe(io, {asio::ip::make_address("127.0.0.1"), 0});
        connection->setParam("Port", std::to_string(probe.local_endpoint().port()));
    }
    const std::unique_ptr<Tdosyaindir> w = window(16);
    w->GuncellemeIndir();
    const std::vector<ShownMessage> shown = messages.messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, mtError);
    EXPECT_EQ(shown[0].buttons, mbOKOnly);
    EXPECT_EQ(shown[0].text, QString::fromUtf8(ConnectionFailedText));
    // A failed connection gives the standard error box and leaves the window's text empty.
    EXPECT_EQ(w->bilgi->text(), QString());
    expectNothingSaved();
}

TEST_F(UpdateWindow, TheFirstActivationDownloadsOnceAndNeverWhileADownloadRuns)
{
    // Signed with a key the build does not hold, so the download ends in a refusal and nothing is
    // launched.
    publish(16, "MZ" + sampleBytes(3000, 5), server::admin::generateKeyPair().secretKey);
    // The altering server without an alteration, only to count downloads.
    alterDownloads(nullptr);
    const std::unique_ptr<Tdosyaindir> w = window(16);
    // A further request in the middle of a download is ignored.
    QObject::connect(w->ProgressBar1, &QProgressBar::valueChanged, w.get(), [&w](int position) {
        if (position == 1024)
            w->GuncellemeIndir();
    });
    // Activating the window for the first time starts the download.
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    EXPECT_EQ(handler->downloads, 1);
    EXPECT_EQ(w->bilgi->text(), QStringLiteral("Kurulum dosyasının imzası doğrulanamadı"));

    QWidget other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(handler->downloads, 1);
    // Coming back from another window must not start a second download.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    EXPECT_EQ(handler->downloads, 1) << "activated again (an error box closed): no second download";
    EXPECT_TRUE(launches.empty());
}

TEST_F(UpdateWindow, ShownModallyItEndsWhenTheStartedSetupProgramTakesOver)
{
    publish(16, "MZ" + sampleBytes(1000, 6));
    const std::unique_ptr<Tdosyaindir> w = window(16);
    Tdosyaindir::setSetupLauncher([&](const QString& program, const QStringList& arguments) {
        launches.push_back({program, arguments});
        // Ending the dialog from the launcher lets exec return.
        w->done(QDialog::Accepted);
    });
    w->exec();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].arguments, QStringList{QStringLiteral("/silent")});
}

TEST_F(UpdateWindow, TheRealStartRunsTheSavedProgramWithSilentAndEndsTheProcess)
{
    // The process that ends is a child running this test again with its own server and home. Its
    // temporary folder, and with it its home, lies in this test's home, so that nothing of it outlives
    // the test; the setup program, a shell script, reports its argument next to the child's home.
    const fs::path childTemp = home / "child";
    fs::create_directories(childTemp);
    const std::optional<std::string> savedTemp =
        std::getenv("TMPDIR") ? std::optional<std::string>(std::getenv("TMPDIR")) : std::nullopt;
    setenv("TMPDIR", childTemp.c_str(), 1);
    // The child's home lies in childTemp, because the temporary folder follows TMPDIR, so $HOME/..
    // is childTemp and the script leaves its marker there.
    publish(16, "#!/bin/sh\nprintf '%s' \"$1\" > \"$HOME/../started\"\n");
    const std::unique_ptr<Tdosyaindir> w = window(16);
    EXPECT_EXIT(
        {
            Tdosyaindir::setSetupLauncher(nullptr);
            w->GuncellemeIndir();
        },
        ::testing::ExitedWithCode(0), "");
    if (savedTemp)
        setenv("TMPDIR", savedTemp->c_str(), 1);
    else
        unsetenv("TMPDIR");
    const fs::path marker = childTemp / "started";
    // The script may run after the child has exited, so the marker is polled for up to 20 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return readFile(marker) == "/silent"; }, 20000)) << readFile(marker);
}

} // namespace
} // namespace zelvan::testing
