#pragma once
#include "remote/LocalTable.h"

#include <QObject>

#include <cstdint>
#include <vector>

class QBoxLayout;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace zelvan {

class BasketModel;
class ClientSession;
class RadioGroup;

// What became of an order sent to the server.
enum class OrderSent {
    Stored,       // the server stored it
    NotStored,    // refused, not reached, or nothing to send: the basket is as it was
    SessionEnded, // the session is over: nothing was stored, the new login tells the user
    AnswerLost,   // sent, but the answer never arrived: the basket tells whether it was stored
    Unknown,      // the answer was lost and the basket could not be read either
};

// The order form below the basket: delivery type, cargo type and company, message, and "Gönder",
// which turns the marked basket lines into an order after the user confirmed its summary.
class OrderForm : public QObject {
    Q_OBJECT
public:
    // Builds the controls into `row` of `panel`, left to right; "Gönder" is left for the caller to
    // place. `genelToplam` is the value of "Genel Toplam:" that the summary quotes.
    OrderForm(ClientSession& session, BasketModel& basket, const QLabel& genelToplam, QWidget* panel,
              QBoxLayout* row);

    // Loads the delivery and the cargo types into their groups.
    void TeslimKargoGetir();
    // A cargo type was clicked: its companies are listed and the warning cleared.
    void boxkargoClick();
    void KargolariGetir(std::int32_t gn);
    // A company was chosen: its warning is shown.
    void kargocomboChange();
    // "Gönder": validates, asks for confirmation and sends.
    void Button1Click();
    OrderSent SiparisGonder(std::int32_t kargoyeni, std::int32_t kargoTuru, std::int32_t teslim);

    // The message as sent: its line breaks as the server keeps them ("\r\n").
    QString mesaj() const;

    RadioGroup* teslimbox = nullptr;
    RadioGroup* boxkargo = nullptr;
    QGroupBox* kargoKutusu = nullptr;
    QComboBox* kargocombo = nullptr;
    QPlainTextEdit* uyarikargo = nullptr;
    QGroupBox* mesajKutusu = nullptr;
    QPlainTextEdit* aciklamagir = nullptr;
    QPushButton* Button1 = nullptr;
    // The cargo companies of the chosen cargo type.
    LocalTable kargo;

private:
    void uyar(const char* text);
    // After a lost answer: reloads the basket; the order was stored when none of `sentLines` is left.
    OrderSent afterLostAnswer(const std::vector<std::int32_t>& sentLines);

    ClientSession& session_;
    BasketModel& basket_;
    const QLabel& genelToplam_;
};

} // namespace zelvan
