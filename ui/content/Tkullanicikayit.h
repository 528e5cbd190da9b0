#pragma once
#include "records/TSonucBilgisi.h"
#include "remote/Connection.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace zelvan {

// Which request the window sends.
enum TIstek { tyeni, teski };

// The request window: a new user's request ("B2B İstek Formu") or a password change request
// ("Şifre Değiştirme İsteği"), handed to the server as a mail. Works on its own clone of the caller's
// connection and a copy of the caller's identity record, so the caller's objects never change.
// The caller shows it modally and frees it; "Kapat" (and closing the window) end it with result 2.
class Tkullanicikayit : public QDialog {
    Q_OBJECT
public:
    // New user request: all fields empty.
    static std::unique_ptr<Tkullanicikayit> Yeni(QWidget* owner, const Connection& connection,
                                                 const TSonucBilgisi& bilgi);
    // Password change request: user name and firm from the identity record, the address and tax
    // fields from the server's record of the account.
    static std::unique_ptr<Tkullanicikayit> Ac(QWidget* owner, const Connection& connection,
                                               const TSonucBilgisi& bilgi);
    ~Tkullanicikayit() override;

    // "Gönder": checks the required fields in order, then sends the request.
    void Button2Click();
    void reject() override;

    TIstek durum = tyeni;
    std::unique_ptr<Connection> con;
    TSonucBilgisi Bilgim;

    QLabel* lblid = nullptr;
    QLineEdit* firmaadi = nullptr;
    QLineEdit* adres1 = nullptr;
    QLineEdit* adres2 = nullptr;
    QLineEdit* ilce = nullptr;
    QLineEdit* sehir = nullptr;
    QLineEdit* telefon = nullptr;
    QLineEdit* fax = nullptr;
    QLineEdit* vd = nullptr;
    QLineEdit* vn = nullptr;
    QLineEdit* yetkili = nullptr;
    QLineEdit* kullaniciadi = nullptr;
    QLineEdit* sifre = nullptr;
    QLineEdit* mail = nullptr;
    QLineEdit* kargoambar = nullptr;
    QPushButton* Button1 = nullptr; // "Kapat"
    QPushButton* Button2 = nullptr; // "Gönder"

private:
    Tkullanicikayit(QWidget* owner, const Connection& connection, const TSonucBilgisi& bilgi);
    void MusteriBilgisiDoldur();

    std::string idsi; // the computer ID shown in lblid
};

} // namespace zelvan
