#pragma once
// The main window against the real server, logged in through the real login window, with a basket
// and the delivery and cargo lists of the fixture's world.
#include "tests/client/Shots.h"
#include "tests/main/MainWindowFixture.h"
#include "ui/main/BasketScreen.h"
#include "ui/main/OrderForm.h"
#include "ui/main/RadioGroup.h"
#include "ui/main/TForm1.h"
#include "ui/main/TONAYSIP.h"

#include <QApplication>
#include <QComboBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zelvan::testing {

// Answers the order confirmation as soon as it shows: keeps its summary, runs `look` on it (for a
// screenshot), then presses "Evet" or "Hayır".
class ConfirmationAnswer {
public:
    explicit ConfirmationAnswer(bool yes, std::function<void(TONAYSIP&)> look = {})
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this, yes, look] {
            auto* dialog = qobject_cast<TONAYSIP*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            timer_.stop();
            shown = true;
            summary = dialog->Label2->text();
            if (look)
                look(*dialog);
            (yes ? dialog->Button1 : dialog->Button2)->click();
        });
        timer_.start();
    }
    bool shown = false;
    QString summary;

private:
    QTimer timer_;
};

inline BasketScreen& basket(TForm1& form)
{
    return *form.basketScreen;
}
inline OrderForm& order(TForm1& form)
{
    return *form.basketScreen->orderForm;
}
// Chooses a cargo type by its place and a company by its place in the list (0: the blank entry).
inline void chooseCargo(TForm1& form, int type, int company)
{
    order(form).boxkargo->button(type)->click();
    order(form).kargocombo->setCurrentIndex(company);
    emit order(form).kargocombo->activated(company);
}

class BasketFixture : public MainWindowFixture {
protected:
    // Opens the window of BAYI on the tab "Sepet".
    std::unique_ptr<TForm1> openBasket(int width = 1280)
    {
        std::unique_ptr<TForm1> form = open("BAYI", width);
        form->sPageControl1->setCurrentWidget(form->ssepet);
        return form;
    }

    // Delivery types (the most used second), cargo types and companies, as the demonstration has them.
    void writeDispatch()
    {
        write([&](server::sqlite::Database& db) {
            for (const char* name : {"Depodan Teslim Alınacak", "Kargo ile Gönderilsin", "Servis Aracı ile Teslim"})
                server::sqlite::Statement(db, "INSERT INTO teslim_tipi (adi, sira) VALUES (?1, (SELECT COUNT(*) FROM teslim_tipi))")
                    .bindAll(name)
                    .run();
            server::sqlite::Statement(db, "INSERT INTO kargo_turu (adi, sira) VALUES ('Kargo', 1), ('Nakliye Ambarı', 2)").run();
            // Company numbers that differ from their places in the list, so that a test sees which is sent.
            server::sqlite::Statement(db, "INSERT INTO kargo_firma (id, kargo_turu_id, adi, uyari, sira) VALUES "
                                          "(41, 1, 'Aras Kargo', 'Alıcı ödemeli gönderilmez.\r\nCumartesi dağıtım yok.', 1), "
                                          "(42, 1, 'Yurtiçi Kargo', '', 2), "
                                          "(57, 2, 'Öztürk Ambarı', 'Yalnızca Ankara çıkışlı.', 1)")
                .run();
        });
    }

    // A basket of BAYI's account: the brake pad at 100,00 less 10 % and the filter at a campaign price of
    // 50,00, each once, marked as given. Answers the lines' numbers in basket order.
    std::vector<std::int32_t> writeBasket(bool markFren, bool markFiltre)
    {
        write([&](server::sqlite::Database& db) {
            server::sqlite::Statement(db, "UPDATE stok SET liste_fiyat_kr = 6000 WHERE id = ?1").bindAll(ids.filtre).run();
            server::sqlite::Statement(db, "UPDATE kampanya SET fiyat_kr = 5000").run();
        });
        Session s = as("BAYI");
        for (std::int64_t item : {ids.fren, ids.filtre})
            EXPECT_EQ(s->SepetEkle(forAccount(ids.a1), ids.a1, static_cast<std::int32_t>(item), "", "", 1, 18, 0, 0, 0, 0), 1);
        const std::vector<std::int32_t> lines = serverLines();
        const bool marks[] = {markFren, markFiltre};
        for (std::size_t i = 0; i < lines.size(); ++i)
            s->SepetSecimGuncelle(lines[i], marks[i] ? 1 : 0);
        return lines;
    }
    // The numbers of the basket lines the server holds for BAYI's account, and their marks.
    std::vector<std::int32_t> serverLines() { return serverColumn("SIRANO"); }
    std::vector<std::int32_t> serverMarks() { return serverColumn("SEC"); }
    std::vector<std::int32_t> serverColumn(std::string_view name)
    {
        Session s = as("BAYI");
        const LocalTable& rows = s->SepetVer(ids.a1);
        std::vector<std::int32_t> out;
        for (std::size_t r = 0; r < rows.rowCount(); ++r)
            out.push_back(static_cast<std::int32_t>(rows.integer(r, static_cast<std::size_t>(rows.columnIndex(name)))));
        return out;
    }
    std::int64_t orderCount()
    {
        std::int64_t n = 0;
        write([&](server::sqlite::Database& db) { n = *db.queryInteger("SELECT COUNT(*) FROM siparis"); });
        return n;
    }
    // The table row of `sepet` holding the line `sirano`.
    static std::size_t rowOf(const TForm1& form, std::int32_t sirano)
    {
        const LocalTable& t = form.sepet;
        for (std::size_t r = 0; r < t.rowCount(); ++r)
            if (t.integer(r, static_cast<std::size_t>(t.columnIndex("SIRANO"))) == sirano)
                return r;
        return LocalTable::NoRow;
    }
};

} // namespace zelvan::testing
