#pragma once
#include "app/AddressLookup.h"
#include "ui/widgets/BusyIndicator.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <string>

namespace zelvan {

class Connection;
class TSonucBilgisi;

// The login window: finds the server through the address look-up service, asks it for this
// workstation's identity record and lets the user in when name, password and the active flag match;
// a sales representative then chooses the customer he works for on the desk. Closes with
// QDialog::Accepted only after a complete login; the other ways out keep it open or end the process.
class Tgirisform : public QDialog {
    Q_OBJECT
public:
    Tgirisform(QWidget* owner, Connection& bagim, TSonucBilgisi& Bilgim);
    ~Tgirisform() override;

    void Button1Click();
    // Only `name` may log in: the name field shows it and cannot be changed (a new login for a session
    // the server ended). A remembered password is kept only when it is this name's.
    void keepName(const QString& name);

    QLineEdit* adi = nullptr;
    QLineEdit* sifre = nullptr;
    QCheckBox* benihatirla = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    BusyIndicator* RxGIFAnimator1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Answer; // what BilgiGetir brings back to the user-interface thread

    void AyarOku();
    void Devamet(const std::string& externalAddress);
    void withServerAddress(const std::string& externalAddress, const std::string& serverAddress);
    void LoginDecision(const Answer& answer);
    void refuse(const QString& text, int kind);
    // Refuses and hands the name field back to the user, its text selected.
    void refuseLogin(const QString& text, int kind);
    bool enterInField(QLineEdit* field, const QString& warning);

    Connection& bagim;
    TSonucBilgisi& Bilgim;
    std::string idsi;
    std::shared_ptr<AddressLookup> lookup_;
    bool nameKept_ = false;
};

} // namespace zelvan
