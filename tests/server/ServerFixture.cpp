/*
 * Brings up a real server for each test: a fresh database in a random temporary folder, a seeded
 * data set, then the dispatcher and a front end on a loopback port the system chooses. Subclasses
 * add data through prepare() and change options through configure(), both before the server
 * starts, and serverClock() supplies the dispatcher's clock. Teardown releases the server,
 * dispatcher and storage in reverse order and then deletes the folder. login(), as() and
 * anonymous() build client connections to the recorded port.
 */
#include "tests/server/ServerFixture.h"

#include "server/admin/Admin.h"
#include "server/auth/PasswordHash.h"
#include "server/core/Clock.h"
#include "server/ops/AllOperations.h"

#include <map>
#include <mutex>
#include <random>

namespace zelvan::testing {

namespace {

// Argon2id is slow on purpose; each password is hashed once per test run.
const std::string& hashOf(const std::string& password)
{
    // The lock lets several threads share the cache. A returned reference stays valid after later
    // inserts because std::map never moves its elements.
    static std::mutex mutex;
    static std::map<std::string, std::string> hashes;
    std::lock_guard lock(mutex);
    auto it = hashes.find(password);
    if (it == hashes.end())
        it = hashes.emplace(password, server::hashPassword(password)).first;
    return it->second;
}

} // namespace

void ServerFixture::SetUp()
{
    std::random_device random;
    // A random suffix keeps concurrent or leftover test folders apart.
    dir_ = std::filesystem::temp_directory_path() / ("zelvan-test-" + std::to_string(random()));
    std::filesystem::create_directories(dir_);
    storage_ = std::make_unique<server::Storage>((dir_ / "zelvan.db").string(), 4);
    seed();
    // prepare() runs after seed() in its own transaction, so a subclass can add to or change the
    // seeded rows.
    write([&](server::sqlite::Database& db) { prepare(db); });
    // Built only after prepare() because loadSettings reads the settings from storage here, so
    // settings a subclass writes in prepare() are among those read.
    dispatcher_ = std::make_unique<server::Dispatcher>(*storage_, server::loadSettings(*storage_),
                                                       server::fullRegistry(), serverClock());
    server::ServerOptions options;
    options.address = "127.0.0.1";
    // Port 0 lets the system pick a free port. start() returns the one in use, and settings()
    // points clients at it.
    options.port = 0;
    options.workerThreads = 4;
    configure(options);
    server_ = std::make_unique<server::Server>(options, *dispatcher_);
    port = server_->start();
}

void ServerFixture::TearDown()
{
    // Released in reverse order of construction: the server was given the dispatcher and the
    // dispatcher the storage, so each goes before what it was given.
    server_.reset();
    dispatcher_.reset();
    storage_.reset();
    // Errors are ignored so that a folder which cannot be removed does not fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void ServerFixture::seed()
{
    namespace admin = server::admin;
    write([&](server::sqlite::Database& db) {
        // Makes a user who is active unless told otherwise, with password name + "123" to match
        // login(). It also registers the workstation "PC-" + name that login() presents.
        auto user = [&](const std::string& name, int type, std::int32_t account, bool active = true) {
            admin::UserInput u;
            u.name = name;
            u.fullName = name + " Soyadı";
            u.passwordHash = hashOf(name + "123");
            u.type = type;
            u.account = account;
            u.email = name + "@ornek.example";
            u.phone = "0312 555 00 00";
            u.active = active;
            const std::int64_t id = admin::createUser(db, u);
            admin::registerWorkstation(db, "PC-" + name, id);
            return id;
        };
        // Staff come first because the accounts below name ids.temsilci, and the account users
        // after them need the account numbers.
        ids.temsilci = user("TEMSILCI", 1, 0);
        ids.mudur = user("MUDUR", 2, 0);
        ids.a1 = admin::createAccount(db, {"120.01.0001", "Yıldırım Oto Yedek Parça Ltd. Şti.", "Ankara", "Ostim",
                                           "1234567890", ids.temsilci, 1000, false, true});
        ids.a2 = admin::createAccount(db, {"120.01.0002", "Demirtaş Otomotiv", "İzmir", "Bornova", "2345678901",
                                           ids.temsilci, 500, true, true});
        ids.a3 = admin::createAccount(db, {"120.01.0003", "Kuzey Oto", "Samsun", "İlkadım", "3456789012", 0, 0,
                                           false, true});
        ids.inactive = admin::createAccount(db, {"120.01.0004", "Kapanmış Ticaret", "Konya", "Selçuklu",
                                                 "4567890123", 0, 0, false, false});
        ids.bayi = user("BAYI", 0, ids.a1);
        ids.bayi3 = user("BAYI3", 0, ids.a3);
        ids.personel = user("PERSONEL", 3, ids.a1);
        ids.kampanyasiz = user("KAMPANYASIZ", 4, ids.a2);
        ids.pasif = user("PASIF", 0, ids.a1, false);

        const std::string today = server::localToday();
        admin::ItemInput fren;
        fren.barkod = "ZLV-100001";
        fren.adi = "ÖN FREN BALATASI DOBLO 1.3 MULTIJET";
        fren.marka = "TORKAN";
        fren.model = "DOBLO 2010-2015";
        fren.anagrup = "FREN SİSTEMİ";
        fren.departman = "HAFİF TİCARİ";
        fren.oemNo = "0 986-452.041";
        fren.oems = {"7736.1234", "51234-AB"};
        // Prices are in hundredths: 10000 is 100.00.
        fren.listPrice = 10000;
        fren.onHand = 50;
        ids.fren = admin::writeItem(db, fren);

        admin::ItemInput filtre;
        filtre.barkod = "ZLV-100002";
        filtre.adi = "YAĞ FİLTRESİ CLIO IV 1.5 DCI";
        filtre.marka = "BOZOK FİLTRE";
        filtre.model = "CLIO IV";
        filtre.anagrup = "FİLTRE";
        filtre.departman = "BİNEK";
        filtre.oemNo = "8200-768927";
        filtre.listPrice = 4550;
        filtre.onHand = 2;
        ids.filtre = admin::writeItem(db, filtre);
        // The campaign runs from ten days before to ten days after today's local date, so it is
        // current whatever day the tests run.
        server::sqlite::Statement campaign(db, "INSERT INTO kampanya (stok_id, fiyat_kr, baslangic, bitis) "
                                               "VALUES (?1, 4000, date(?2, '-10 days'), date(?2, '+10 days'))");
        campaign.bindAll(ids.filtre, today).run();

        admin::ItemInput amortisor;
        amortisor.barkod = "ZLV-100003";
        amortisor.adi = "ARKA AMORTİSÖR EGEA SEDAN";
        amortisor.marka = "ÇINAR AMORTİSÖR";
        amortisor.model = "EGEA SEDAN 2016-2023";
        amortisor.anagrup = "SÜSPANSİYON";
        amortisor.departman = "BİNEK";
        amortisor.oemNo = "51927-XK";
        amortisor.listPrice = 85000;
        amortisor.onTheWay = 5;
        amortisor.newSince = today;
        ids.amortisor = admin::writeItem(db, amortisor);
    });
}

std::unique_ptr<Connection> ServerFixture::settings() const
{
    auto c = std::make_unique<Connection>();
    c->setParam("HostName", "127.0.0.1");
    c->setParam("Port", std::to_string(port));
    return c;
}

std::unique_ptr<Connection> ServerFixture::login(const std::string& user)
{
    auto c = settings();
    c->setLogin(user, user + "123");
    c->Open();
    TServerMethods1Client proxy(*c);
    // Presents the seeded workstation name; the check below requires the answer's ADI to equal the
    // user.
    const TSonucBilgisi* record = proxy.BuyukGetir("PC-" + user);
    // EXPECT rather than ASSERT: a failed login is recorded, but the connection is still returned
    // to the caller.
    EXPECT_TRUE(record && record->ADI() == user) << "login of " << user << " failed";
    return c;
}

std::unique_ptr<Connection> ServerFixture::anonymous()
{
    // Opened without setLogin, so it carries no user.
    auto c = settings();
    c->Open();
    return c;
}

} // namespace zelvan::testing
