// The tab "Dosyalar" and the window "Dosya İndir" against the real server: the list, the question, the
// document saved on the desktop under a plain name beside earlier files, and transfers that break.
#include "server/storage/Sqlite.h"
#include "tests/client/FaultRelay.h"
#include "tests/main/MainWindowFixture.h"
#include "ui/content/DocumentFileName.h"
#include "ui/content/FilesScreen.h"
#include "ui/content/Tbelgeindir.h"
#include "ui/widgets/BackgroundTask.h"
#include "workstation/DocumentOpener.h"
#include "workstation/Folders.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <optional>
#include <string>
#include <vector>

namespace zelvan::testing {
namespace {

namespace sql = server::sqlite;

TEST(DocumentFileName, ServerNamesBecomePlainNames)
{
    struct Case {
        std::string offered; // UTF-8
        std::string saved;
    };
    // The cases pin plainDocumentName: path parts go (../../x.sh gives x.sh), reserved characters
    // become underscores (?<>*|" in soru?<yıldız>*|".pdf give soru__yıldız____.pdf), device names
    // get a leading underscore (CON.txt, but not console.txt), runs of dots collapse, blanks and a
    // final dot are trimmed, and a name with nothing left becomes belge.
    const Case cases[] = {
        {"Fiyat Listesi.pdf", "Fiyat Listesi.pdf"},
        {"İade Formu (2026).pdf", "İade Formu (2026).pdf"},
        {"../../x.sh", "x.sh"},
        {"C:\\evil\\a.pdf", "a.pdf"},
        {"a/b\\c/rapor.xlsx", "rapor.xlsx"},
        {"C:fatura.pdf", "C_fatura.pdf"},
        {"..", "belge"},
        {"...", "belge"},
        {"", "belge"},
        {"dosya/", "belge"},
        {".pdf", "belge.pdf"},
        {".gizli.pdf", "gizli.pdf"},
        {"ka..la...pdf", "ka.la.pdf"},
        {" son nokta. ", "son nokta"},
        {"sat\x01\x1F\x7Fır.pdf", "satır.pdf"},
        {"Fiyat\xC2\x85Listesi.pdf", "FiyatListesi.pdf"},
        {"soru?<yıldız>*|\".pdf", "soru__yıldız____.pdf"},
        {"CON.txt", "_CON.txt"},
        {"com1", "_com1"},
        {"console.txt", "console.txt"},
        {std::string(130, 'x') + ".pdf", std::string(116, 'x') + ".pdf"},
        {"x." + std::string(20, 'e'), "x." + std::string(20, 'e')},
        {std::string(119, 'a') + "\xF0\x9F\x98\x80", std::string(119, 'a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offered);
        const QString saved = plainDocumentName(QString::fromStdString(c.offered));
        EXPECT_EQ(saved.toStdString(), c.saved);
        // Every result, cut or not, stays within MaxDocumentNameLength; the long case keeps its
        // .pdf and loses x's instead.
        EXPECT_LE(saved.size(), MaxDocumentNameLength);
    }
}

TEST(DocumentFileName, AnExistingFileIsNeverTheTarget)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto touch = [&](const QString& name) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    struct Case {
        const char* name;
        std::vector<const char*> existing;
        const char* chosen;
    };
    // The number goes before the last extension: b.pdf gives b (2).pdf, c.tar.gz with c.tar (2).gz
    // taken gives c.tar (3).gz, and a name without extension gets it at the end.
    for (const Case& c : {Case{"a.pdf", {}, "a.pdf"}, Case{"b.pdf", {"b.pdf"}, "b (2).pdf"},
                          Case{"c.tar.gz", {"c.tar.gz", "c.tar (2).gz"}, "c.tar (3).gz"},
                          Case{"rapor", {"rapor"}, "rapor (2)"}}) {
        SCOPED_TRACE(c.name);
        for (const char* e : c.existing)
            touch(QString::fromUtf8(e));
        EXPECT_EQ(unusedFilePath(dir.path(), QString::fromUtf8(c.name)), dir.filePath(QString::fromUtf8(c.chosen)));
    }
}

// Main window fixture for documents. Opening a file only records its path in opened, and two
// documents are seeded: a short PDF text and a catalogue of 100 KiB plus 7 bytes filled with i*31,
// so a lost or shifted byte changes the comparison.
class FilesTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The relay forwards to the fixture's server port; only connections pointed at
        // relay->port() pass through it.
        relay = std::make_unique<FaultRelay>(port);
        setDocumentOpener([this](const QString& path) {
            opened.push_back(path);
            return true;
        });
        desktop = QDir(QString::fromStdString(MasaustuKlasoruAl()));
        std::string big(100 * 1024 + 7, '\0');
        for (std::size_t i = 0; i < big.size(); ++i)
            big[i] = static_cast<char>(i * 31);
        price = addDocument("Fiyat Listesi", "Fiyat Listesi.pdf", "%PDF-1.4 fiyat", 1);
        catalogue = addDocument("Katalog", "katalog.pdf", big, 2);
    }

    // Background tasks are awaited before the opener and the relay are removed, since a transfer
    // still running could use either.
    void TearDown() override
    {
        waitForBackgroundTasks();
        setDocumentOpener({});
        relay.reset();
        MainWindowFixture::TearDown();
    }

    // Inserts one active document row, its byte count in boyut, and returns the id lastInsertId
    // gives.
    std::int32_t addDocument(const std::string& aciklama, const std::string& name, const std::string& bytes, int sira)
    {
        std::int32_t id = 0;
        write([&](sql::Database& db) {
            sql::Statement s(db, "INSERT INTO belge (sira, aciklama, dosya_adi, icerik, boyut, sha256, hedef, aktif, "
                                 "yuklenme) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0, 1, '2026-01-05 10:00:00')");
            s.bindAll(sira, aciklama, name).bindBlob(4, bytes).bind(5, static_cast<std::int64_t>(bytes.size()));
            s.bindBlob(6, std::string(32, '\0')).run();
            id = static_cast<std::int32_t>(db.lastInsertId());
        });
        return id;
    }

    // Hidden and system files are listed too, so a hidden leftover also fails the emptiness
    // checks.
    QStringList desktopFiles() const
    {
        return desktop.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    QByteArray contentOf(const QString& name) const
    {
        QFile f(desktop.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::unique_ptr<FaultRelay> relay;
    std::vector<QString> opened;
    QDir desktop;
    std::int32_t price = 0;
    std::int32_t catalogue = 0;
};

TEST_F(FilesTest, TheTabListsTheDocumentsAndDownloadsBesideEarlierFiles)
{
    auto form = open("BAYI");
    auto* screen = form->findChild<FilesScreen*>();
    ASSERT_NE(screen, nullptr);
    form->sPageControl1->setCurrentWidget(form->tabdosyalar);
    ASSERT_TRUE(waitUntil([&] { return !screen->loading(); }));
    ASSERT_EQ(screen->dosyatable.rowCount(), 2u);
    // The caption puts the number of documents before the name: two rows give 2=Dosyalar.
    EXPECT_EQ(form->sPageControl1->tabCaption(form->sPageControl1->indexOf(form->tabdosyalar)),
              QStringLiteral("2=Dosyalar"));

    // "Hayır": no window, nothing on the desktop.
    messages.answer(mrNo);
    screen->IndirClick(0);
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_EQ(messages.texts()[0], QStringLiteral("Belge: Fiyat Listesi\nİndirmek İstiyor musunuz ?"));
    EXPECT_TRUE(desktopFiles().isEmpty());
    EXPECT_TRUE(opened.empty());

    // Twice the same document: the second download keeps the first file.
    for (const QString& expected : {QStringLiteral("Fiyat Listesi.pdf"), QStringLiteral("Fiyat Listesi (2).pdf")}) {
        SCOPED_TRACE(expected.toStdString());
        messages.answer(mrYes);
        // The window downloads on its first activation and closes itself once the viewer has the file.
        screen->IndirClick(0);
        // The checks follow IndirClick at once, so the download and the hand-over to the opener
        // are done by the time it returns.
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.back(), desktop.filePath(expected));
        EXPECT_EQ(contentOf(expected), QByteArray("%PDF-1.4 fiyat"));
    }
    // Entries are sorted by name, and the blank before (2) sorts before the dot of .pdf.
    EXPECT_EQ(desktopFiles(), (QStringList{QStringLiteral("Fiyat Listesi (2).pdf"), QStringLiteral("Fiyat Listesi.pdf")}));
}

TEST_F(FilesTest, AStreamedDocumentIsSavedWholeAndABrokenOneLeavesNothing)
{
    using Kind = FaultRelay::Kind;
    struct Case {
        const char* name;
        std::optional<Kind> fault;
        bool unknown = false; // a document the server does not have: size 0
        const char* status;   // the start of `bilgi` at the end; "": empty, or the window closed on success
        bool saved = false;
    };
    const Case cases[] = {
        {"whole", std::nullopt, false, "", true},
        {"truncated", Kind::TruncateStream, false, "Belge İndirimede Hata", false},
        {"dropped", Kind::DropInAnswer, false, "Hata: ", false},
        {"unknown", std::nullopt, true, "", false},
    };
    // Each window below gets a clone of this session's connection, pointed at the relay.
    std::unique_ptr<ClientSession> session = loggedIn("BAYI");
    // The same bytes the fixture stored for the catalogue, rebuilt to compare the saved file
    // against.
    const std::string big = [&] {
        std::string b(100 * 1024 + 7, '\0');
        for (std::size_t i = 0; i < b.size(); ++i)
            b[i] = static_cast<char>(i * 31);
        return b;
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fault hits only calls of BelgeIndir2; other operations pass unchanged.
        if (c.fault)
            relay->inject({*c.fault, "BelgeIndir2"});
        // 9999 is an id no seeded row has.
        auto window = Tbelgeindir::Yeni(nullptr, c.unknown ? 9999 : catalogue, QStringLiteral("Katalog"), session->sbilgi);
        window->bag = session->bagc.Clone();
        // Only this window's connection goes through the relay, so the fault reaches its calls
        // alone.
        window->bag->setParam("Port", std::to_string(relay->port()));
        window->show();
        window->Indir();
        // The wait ends once the transfer has finished, whether it succeeded or failed.
        ASSERT_TRUE(waitUntil([&] { return !window->transferring(); }));
        // The fault is cleared so that the next case starts without it.
        relay->clear();
        if (c.saved) {
            EXPECT_EQ(window->result(), 1);
            EXPECT_EQ(window->savedPath(), desktop.filePath(QStringLiteral("katalog.pdf")));
            EXPECT_EQ(contentOf(QStringLiteral("katalog.pdf")), QByteArray::fromStdString(big));
            // The file is removed so that later cases can expect an empty desktop.
            ASSERT_TRUE(QFile::remove(desktop.filePath(QStringLiteral("katalog.pdf"))));
            continue;
        }
        EXPECT_FALSE(window->Panel1->isHidden()) << "Kapat is offered";
        // An empty status is the unknown document: bilgi stays blank and no file is written.
        if (*c.status == '\0')
            EXPECT_TRUE(window->bilgi->text().isEmpty()) << window->bilgi->text().toStdString();
        else
            EXPECT_TRUE(window->bilgi->text().startsWith(QString::fromUtf8(c.status))) << window->bilgi->text().toStdString();
        EXPECT_TRUE(desktopFiles().isEmpty()) << desktopFiles().join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(window->savedPath().isEmpty());
        // A later activation starts nothing again.
        const auto calls = relay->operations().size();
        window->Indir();
        EXPECT_EQ(relay->operations().size(), calls);
    }
    // Only the whole case reached the opener.
    EXPECT_EQ(opened.size(), 1u);
}

} // namespace
} // namespace zelvan::testing
