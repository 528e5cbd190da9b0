/*
 * Builds the order part of the basket tab and sends the order. TeslimKargoGetir fills the delivery
 * and cargo type choices; clicking a cargo type loads its companies into `kargo` and the combo
 * box, and choosing a company shows its warning. Button1Click checks every choice, shows a summary
 * for confirmation and sends through SiparisGonder. When the answer was lost, it reloads the
 * basket and judges from its lines whether the order was stored.
 */
#include "ui/main/OrderForm.h"

#include "ui/main/BasketModel.h"
#include "ui/main/RadioGroup.h"
#include "ui/screen/ReportedCalls.h"
#include "ui/main/SiparisOzeti.h"
#include "ui/main/TONAYSIP.h"
#include "ui/widgets/GridColumns.h"
#include "workstation/MessageDialog.h"
#include "workstation/NumberFormat.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <stdexcept>
#include <string>

namespace zelvan {

namespace {

// Delivery and cargo types: column 0 the number, column 1 the text.
void checkChoices(const LocalTable& answer)
{
    // The throw ends the enclosing call before that list fills its group.
    if (answer.columnCount() < 2 || answer.columns()[0].type != FieldType::Int32
        || storageOf(answer.columns()[1].type) != Storage::Bytes)
        throw std::runtime_error("choice list without a number and a text");
}

void fill(RadioGroup& group, const LocalTable& answer)
{
    // Cleared first, so that a reload does not add the items a second time; the items keep the
    // table's row order.
    group.clear();
    for (std::size_t row = 0; row < answer.rowCount(); ++row)
        group.addItem(QString::fromStdString(std::string(answer.text(row, 1))),
                      static_cast<std::int32_t>(answer.integer(row, 0)));
}

// Cargo companies: the name listed, the warning shown, the number sent with the order.
constexpr ColumnDecl CompanyColumns[] = {
    {"SIRANO", "", 0, ColumnVisibility::HiddenNotOffered, Look::Amount, Reads::WholeNumber},
    {"ADI", "", 0, ColumnVisibility::HiddenNotOffered, Look::Text, Reads::Text},
    {"UYARI", "", 0, ColumnVisibility::HiddenNotOffered, Look::Text, Reads::Text},
};

QString textOf(const LocalTable& table, std::size_t row, std::string_view column)
{
    return RowValues(table, row).text(column);
}

// The first company of `kargo` with this name; NoRow when none (or the table was never loaded).
std::size_t companyRow(const LocalTable& kargo, const QString& name)
{
    if (kargo.columnIndex("ADI") < 0)
        return LocalTable::NoRow;
    // With duplicate names, the first row wins.
    for (std::size_t row = 0; row < kargo.rowCount(); ++row)
        if (textOf(kargo, row, "ADI") == name)
            return row;
    return LocalTable::NoRow;
}

QGroupBox* box(const QString& title, QWidget* parent)
{
    auto* b = new QGroupBox(title, parent);
    // The layout belongs to the box and is reached later through layout().
    new QVBoxLayout(b);
    return b;
}

} // namespace

// `genelToplam_` is a reference, so the total label must outlive the form; its text is read when
// an order is sent.
OrderForm::OrderForm(ClientSession& session, BasketModel& basket, const QLabel& genelToplam, QWidget* panel,
                     QBoxLayout* row)
    : QObject(panel), session_(session), basket_(basket), genelToplam_(genelToplam)
{
    teslimbox = new RadioGroup(QStringLiteral("Teslim Durumu"), panel);
    teslimbox->setObjectName(QStringLiteral("teslimbox"));
    boxkargo = new RadioGroup(QStringLiteral("Kargo Türleri"), panel);
    boxkargo->setObjectName(QStringLiteral("boxkargo"));

    kargoKutusu = box(QStringLiteral("Kargo"), panel);
    kargocombo = new QComboBox(kargoKutusu);
    kargocombo->setObjectName(QStringLiteral("kargocombo"));
    kargocombo->setEditable(false);
    kargocombo->setMinimumWidth(140);
    uyarikargo = new QPlainTextEdit(kargoKutusu);
    uyarikargo->setObjectName(QStringLiteral("uyarikargo"));
    uyarikargo->setReadOnly(true);
    uyarikargo->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    kargoKutusu->layout()->addWidget(kargocombo);
    kargoKutusu->layout()->addWidget(uyarikargo);

    mesajKutusu = box(QStringLiteral("Mesaj"), panel);
    aciklamagir = new QPlainTextEdit(mesajKutusu);
    aciklamagir->setObjectName(QStringLiteral("aciklamagir"));
    mesajKutusu->layout()->addWidget(aciklamagir);

    Button1 = new QPushButton(QStringLiteral("Gönder"), panel);
    Button1->setObjectName(QStringLiteral("Button1"));

    row->addWidget(teslimbox);
    row->addWidget(boxkargo);
    row->addWidget(kargoKutusu, 1);
    row->addWidget(mesajKutusu, 2);

    connect(boxkargo, &RadioGroup::itemClicked, this, &OrderForm::boxkargoClick);
    connect(kargocombo, &QComboBox::activated, this, &OrderForm::kargocomboChange);
    connect(Button1, &QPushButton::clicked, this, &OrderForm::Button1Click);
}

void OrderForm::TeslimKargoGetir()
{
    // Both lists are asked for on a clone of the session connection, which is freed when the
    // method returns.
    const std::unique_ptr<Connection> clone = session_.bagc.Clone();
    callReported(*clone, [&](TServerMethods1Client& proxy) {
        const LocalTable& teslim = proxy.TeslimVer();
        checkChoices(teslim);
        fill(*teslimbox, teslim);
        // The most used type stands second; a single type is the only choice.
        teslimbox->setItemIndex(teslimbox->count() > 1 ? 1 : 0);
        // If the cargo list fails, the delivery group keeps what was just filled.
        const LocalTable& kargoTurleri = proxy.KargoVer();
        checkChoices(kargoTurleri);
        // No companies are loaded here; they wait until a cargo type is clicked.
        fill(*boxkargo, kargoTurleri);
    });
}

void OrderForm::boxkargoClick()
{
    // Cleared first, so that the old company's warning never stands beside a new type.
    uyarikargo->clear();
    const int chosen = boxkargo->itemIndex();
    if (chosen >= 0)
        KargolariGetir(boxkargo->itemNumber(chosen));
}

void OrderForm::KargolariGetir(std::int32_t gn)
{
    const bool loaded = callReported(session_.bagc, [&](TServerMethods1Client& proxy) {
        const LocalTable& answer = proxy.KargolarVer(gn);
        checkAnswer(CompanyColumns, answer, "KargolarVer");
        kargo.copyFrom(answer);
    });
    // When the call fails, the combo box keeps its earlier entries.
    if (!loaded)
        return;
    kargocombo->clear();
    // A blank first entry comes before one entry per company, so combo index i stands for `kargo`
    // row i-1. Index -1 shows no choice, and Button1Click refuses index 0 and -1 alike.
    kargocombo->addItem(QStringLiteral(" "));
    for (std::size_t row = 0; row < kargo.rowCount(); ++row)
        kargocombo->addItem(textOf(kargo, row, "ADI"));
    kargocombo->setCurrentIndex(-1);
}

void OrderForm::kargocomboChange()
{
    // The lookup is by name, so the blank entry finds no row and only clears the warning.
    const std::size_t row = companyRow(kargo, kargocombo->currentText());
    if (row == LocalTable::NoRow) {
        uyarikargo->clear();
        return;
    }
    // The server separates the warning's lines with "\r\n"; the box wants plain line feeds.
    uyarikargo->setPlainText(textOf(kargo, row, "UYARI").replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

QString OrderForm::mesaj() const
{
    // The reverse of the warning's conversion: line feeds go out as "\r\n".
    return aciklamagir->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void OrderForm::uyar(const char* text)
{
    MesajGoster(QString::fromUtf8(text), mtWarning, mbOKOnly, mbOK);
}

void OrderForm::Button1Click()
{
    // Checked in this order: marked lines, delivery, cargo type, company. The first one missing is
    // warned about and nothing is sent.
    if (!SeciliVarMi(basket_.sepet))
        return uyar("Gönderilecek Parça Yok ");
    const int delivery = teslimbox->itemIndex();
    if (delivery < 0)
        return uyar("Lütfen Teslim Durumu Seçiniz !");
    const int cargoType = boxkargo->itemIndex();
    if (cargoType < 0)
        return uyar("Lütfen Kargo Türünü Seçiniz !");
    const QString companyName = kargocombo->currentText();
    // With the entries " ", "A" and "B", index 0 or -1 gives NoRow and index 2 looks up "B".
    const std::size_t company = kargocombo->currentIndex() > 0 ? companyRow(kargo, companyName) : LocalTable::NoRow;
    if (company == LocalTable::NoRow) {
        uyar("Lütfen Kargo  Seçiniz !");
        kargocombo->setFocus();
        return;
    }
    const std::int32_t companyNumber = RowValues(kargo, company).whole("SIRANO");

    const QString summary = siparisOzetiMetni({
        QString::fromStdString(session_.sbilgi.ADI()),
        QString::fromStdString(session_.sbilgi.CariAdi()),
        teslimbox->itemText(delivery),
        boxkargo->itemText(cargoType),
        genelToplam_.text(),
        companyName,
        mesaj(),
    });
    TONAYSIP onay(Button1->window());
    onay.Label2->setText(summary);
    // Only an accepted dialog (result 1) sends the order.
    if (onay.exec() != 1)
        return;
    // Taken before sending, so that afterLostAnswer can compare these lines with the reloaded
    // basket.
    const std::vector<std::int32_t> sentLines = basket_.markedLines();
    // The arguments follow the parameter order: company number, cargo type number, delivery
    // number.
    OrderSent outcome = SiparisGonder(companyNumber, boxkargo->itemNumber(cargoType), teslimbox->itemNumber(delivery));
    // After a lost answer the basket has just been reloaded to find out what happened.
    const bool reloaded = outcome == OrderSent::AnswerLost;
    if (reloaded)
        outcome = afterLostAnswer(sentLines);
    switch (outcome) {
    case OrderSent::Stored:
        MesajGoster(QStringLiteral("Siparişiniz Gönderildi !"), mtInformation, mbOKOnly, mbOK);
        // A basket already reloaded by afterLostAnswer is not reloaded again.
        if (!reloaded)
            basket_.SepetGetir();
        aciklamagir->clear();
        return;
    case OrderSent::NotStored:
        MesajGoster(QStringLiteral("Sipariş Göndermede Hata"), mtError, mbOKOnly, mbOK);
        return;
    case OrderSent::Unknown:
        MesajGoster(QStringLiteral("Siparişin kaydedilip kaydedilmediği öğrenilemedi. Tekrar göndermeden önce "
                                   "sepetinizi ve önceki siparişlerinizi kontrol ediniz."),
                    mtError, mbOKOnly, mbOK);
        return;
    // Nothing is shown for an ended session. AnswerLost cannot arrive here, because it was
    // replaced above.
    case OrderSent::SessionEnded:
    case OrderSent::AnswerLost:
        return;
    }
}

OrderSent OrderForm::SiparisGonder(std::int32_t kargoyeni, std::int32_t kargoTuru, std::int32_t teslim)
{
    // Stays false unless the server answers, so a false answer reads as NotStored.
    bool recorded = false;
    // The handlers are tried in this order, so an error that matches an earlier type is never
    // classed by a later one.
    try {
        const std::string message = mesaj().toStdString();
        callChecked(session_.bagc, [&](TServerMethods1Client& proxy) {
            recorded = proxy.SiparisKaydet(copyOf(session_.sbilgi), session_.sbilgi.CARINO(), teslim, kargoTuru, message,
                                           session_.sbilgi.Sirano(), kargoyeni);
        });
    } catch (const SessionEndedError&) {
        return OrderSent::SessionEnded;
    } catch (const RemoteError&) {
        return OrderSent::NotStored;
    } catch (const std::exception&) {
        // The exchange broke after the order may have been sent.
        return OrderSent::AnswerLost;
    }
    return recorded ? OrderSent::Stored : OrderSent::NotStored;
}

OrderSent OrderForm::afterLostAnswer(const std::vector<std::int32_t>& sentLines)
{
    // The server stores an order and removes its lines from the basket in one transaction.
    if (!basket_.SepetGetir())
        return OrderSent::Unknown;
    return basket_.holdsAnyOf(sentLines) ? OrderSent::NotStored : OrderSent::Stored;
}

} // namespace zelvan
